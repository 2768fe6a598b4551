#ifndef IMAGEPROC_GREYPLANE_H_
#define IMAGEPROC_GREYPLANE_H_

#include <QImage>
#include <QSize>
#include <QVector>

namespace imageproc {

// 256 opaque greys: entry i = 0xFF000000 + i * 0x010101.
const QVector<QRgb>& greyPalette();

// Grey of a colour: (11 R + 16 G + 5 B) / 32.
inline int greyLevel(QRgb c) { return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) >> 5; }

// An Indexed8 QImage with greyPalette(): each byte is its grey level.
class GreyPlane {
 public:
  GreyPlane() = default;
  // Uninitialised bytes; null unless both sides are at least 1.
  explicit GreyPlane(QSize size);
  // toGreyPlane(image).
  explicit GreyPlane(const QImage& image);

  bool isNull() const { return m_image.isNull(); }
  int width() const { return m_image.width(); }
  int height() const { return m_image.height(); }
  QSize size() const { return m_image.size(); }
  QRect rect() const { return m_image.rect(); }
  int stride() const { return m_image.bytesPerLine(); }
  uchar* bits() { return m_image.bits(); }
  const uchar* bits() const { return m_image.constBits(); }
  uchar* scanLine(int y) { return m_image.scanLine(y); }
  const uchar* scanLine(int y) const { return m_image.constScanLine(y); }

  void fill(uchar level);

  QImage& image() { return m_image; }
  const QImage& image() const { return m_image; }
  operator const QImage&() const { return m_image; }  // NOLINT: implicit on purpose

 private:
  friend GreyPlane toGreyPlane(const QImage& image);
  QImage m_image;
};

GreyPlane toGreyPlane(const QImage& image);

// Every byte is inner except the outermost rows and columns, which are border.
// A size below 1 x 1 gives a null plane.
GreyPlane createFramedGreyPlane(QSize size, uchar inner, uchar border);

// Smallest grey level of the image; 255 when it has no pixels.
uchar darkestLevel(const QImage& image);

// Stretches levels so that the darkest and lightest fractions of pixels go to
// 0 and 255, linear in between.
GreyPlane stretchGreyRange(const QImage& image, double darkFraction, double lightFraction);

}  // namespace imageproc

#endif
