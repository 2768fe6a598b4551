/*
 * Owns a temporary file by its path and deletes it on destruction, while an empty path owns
 * nothing. Moving empties the source, so one holder deletes the file.
 */
#include "imageproc/TempFileHolder.h"

#include <QFile>
#include <utility>

namespace imageproc {

TempFileHolder::TempFileHolder(TempFileHolder&& other) noexcept : m_path(std::exchange(other.m_path, QString())) {}

TempFileHolder& TempFileHolder::operator=(TempFileHolder&& other) noexcept {
  if (this != &other) {
    QString taken = std::exchange(other.m_path, QString());
    reset(taken);
  }
  return *this;
}

TempFileHolder::~TempFileHolder() {
  if (!m_path.isEmpty()) QFile::remove(m_path);
}

QString TempFileHolder::release() { return std::exchange(m_path, QString()); }

void TempFileHolder::reset(const QString& path) {
  // Setting the same path again must not delete the file.
  if (!m_path.isEmpty() && m_path != path) QFile::remove(m_path);
  m_path = path;
}

}  // namespace imageproc
