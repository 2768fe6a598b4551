#ifndef IMAGEPROC_TEMPFILEHOLDER_H_
#define IMAGEPROC_TEMPFILEHOLDER_H_

#include <QString>

namespace imageproc {

// Sole owner of a temporary file: removes it on destruction unless released.
// Moving hands the file over and leaves the source empty.
class TempFileHolder {
 public:
  TempFileHolder() = default;
  explicit TempFileHolder(const QString& path) : m_path(path) {}
  TempFileHolder(TempFileHolder&& other) noexcept;
  TempFileHolder& operator=(TempFileHolder&& other) noexcept;
  TempFileHolder(const TempFileHolder&) = delete;
  TempFileHolder& operator=(const TempFileHolder&) = delete;
  ~TempFileHolder();

  const QString& path() const { return m_path; }
  bool isEmpty() const { return m_path.isEmpty(); }

  // Gives up ownership: the file stays on disk.
  QString release();
  // Removes the owned file and takes ownership of another.
  void reset(const QString& path = QString());

 private:
  QString m_path;
};

}  // namespace imageproc

#endif
