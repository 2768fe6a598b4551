#ifndef IMAGEPROC_BINARYIMAGE_H_
#define IMAGEPROC_BINARYIMAGE_H_

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "imageproc/BitColour.h"
#include "imageproc/ThresholdLevel.h"

namespace imageproc {

// One-bit image, 32 pixels a word, leftmost pixel in the most significant
// bit, set bit = black. Rows are wordsPerLine() words apart with no gap;
// bits of the last word beyond the width are padding and carry no pixel.
// Copies share their pixels until one of them is written.
class BinaryImage {
 public:
  BinaryImage();
  BinaryImage(int width, int height);
  explicit BinaryImage(QSize size);
  BinaryImage(int width, int height, BitColour colour);
  BinaryImage(QSize size, BitColour colour);
  BinaryImage(const QImage& image, ThresholdLevel threshold);
  BinaryImage(const QImage& image, const QRect& rect, ThresholdLevel threshold);
  BinaryImage(const BinaryImage& other);
  BinaryImage(BinaryImage&& other) noexcept;
  ~BinaryImage();

  BinaryImage& operator=(const BinaryImage& other);
  BinaryImage& operator=(BinaryImage&& other) noexcept;
  void swap(BinaryImage& other) noexcept;

  bool isNull() const { return m_buffer == nullptr; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int wordsPerLine() const { return m_wpl; }
  QSize size() const { return QSize(m_width, m_height); }
  QRect rect() const { return QRect(0, 0, m_width, m_height); }

  // Writable pixels: detaches a shared image first. Null for a null image.
  uint32_t* data();
  // Read-only pixels, never detaches.
  const uint32_t* data() const;
  const uint32_t* constData() const { return data(); }

  // Mask of the pixel bits of a row's last word (0 for a null image).
  uint32_t lastWordMask() const;

  void fill(BitColour colour);
  void fill(const QRect& rect, BitColour colour);
  void fillOutside(const QRect& rect, BitColour colour);
  void fillBetween(const QRect& outer, const QRect& inner, BitColour colour);

  int blackPixelCount() const;
  int blackPixelCount(const QRect& rect) const;
  int whitePixelCount() const;
  int whitePixelCount(const QRect& rect) const;

  QRect boundingBoxOf(BitColour colour) const;

  BinaryImage inverted() const;
  void invertInPlace();

  QImage asQImage() const;
  QImage asMaskImage(const QColor& colour) const;

  bool operator==(const BinaryImage& other) const;
  bool operator!=(const BinaryImage& other) const { return !(*this == other); }

 private:
  struct Shared;

  static Shared* allocate(int wpl, int height);
  static void release(Shared* shared);
  void init(int width, int height);
  void fillRectClipped(const QRect& rect, uint32_t pattern);
  void fillAll(uint32_t pattern);
  void fromMono(const QImage& image, const QRect& rect);
  void fromThresholded(const QImage& image, const QRect& rect, int threshold);

  Shared* m_buffer;
  int m_width;
  int m_height;
  int m_wpl;
};

inline void swap(BinaryImage& a, BinaryImage& b) noexcept { a.swap(b); }

}  // namespace imageproc

#endif
