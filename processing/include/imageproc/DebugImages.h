#ifndef IMAGEPROC_DEBUGIMAGES_H_
#define IMAGEPROC_DEBUGIMAGES_H_

#include <QImage>
#include <QString>
#include <deque>

#include "imageproc/BinaryImage.h"
#include "imageproc/RefCountable.h"
#include "imageproc/TempFileHolder.h"

namespace imageproc {

// First-in, first-out collection of labelled intermediate pictures, each
// kept as a PNG file in the temporary folder until it is retrieved or the
// collection goes away.
class DebugImages {
 public:
  class Item : public RefCountable {
   public:
    Item(TempFileHolder file, const QString& label) : m_file(std::move(file)), m_label(label) {}
    TempFileHolder& file() { return m_file; }
    const QString& label() const { return m_label; }

   private:
    TempFileHolder m_file;
    QString m_label;
  };

  // Writes the picture; gives up silently when the file cannot be written.
  void keep(const QImage& image, const QString& label);
  void keep(const BinaryImage& image, const QString& label);

  bool empty() const { return m_items.empty(); }
  size_t size() const { return m_items.size(); }

  // The oldest file (its holder now owned by the caller) and, when asked,
  // its label; an empty holder when nothing is left.
  TempFileHolder retrieveNext(QString* label = nullptr);

 private:
  std::deque<IntrusivePtr<Item>> m_items;
};

}  // namespace imageproc

#endif
