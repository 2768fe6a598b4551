/*
 * Stores debug pictures as temporary PNG files and hands them back with their labels in the order
 * they were kept.
 */
#include "imageproc/DebugImages.h"

#include <QDir>
#include <QImageWriter>
#include <QTemporaryFile>

namespace imageproc {

void DebugImages::keep(const QImage& image, const QString& label) {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/imageproc-dbg-XXXXXX.png"));
  if (!file.open()) return;
  // Takes charge of the file before auto-removal is switched off, so the early return below still
  // deletes it.
  TempFileHolder holder(file.fileName());
  file.setAutoRemove(false);

  QImageWriter writer(&file, "png");
  writer.setCompression(2);
  const bool written = writer.write(image);
  file.close();
  if (!written || file.error() != QFileDevice::NoError) return;  // the holder removes the file

  m_items.emplace_back(new Item(std::move(holder), label));
}

void DebugImages::keep(const BinaryImage& image, const QString& label) { keep(image.asQImage(), label); }

// An empty queue gives an empty holder and leaves label untouched.
TempFileHolder DebugImages::retrieveNext(QString* label) {
  if (m_items.empty()) return TempFileHolder();
  IntrusivePtr<Item> item = m_items.front();
  m_items.pop_front();
  if (label) *label = item->label();
  return std::move(item->file());
}

}  // namespace imageproc
