/*
 * Resamples an image to a work area, taking a shortcut when the transform merely shifts it by
 * whole pixels and the area lies inside the source. In that case RGB32 rows and plain grey rows
 * are copied directly. Everything else goes to transform() or transformToGray() with a minimum
 * footprint of 0.9 source pixels.
 */
#include "imageproc/WorkAreaResampling.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace imageproc {

namespace {

const QSizeF kMinMappingArea(0.9, 0.9);

// A full palette that equals greyPalette() entry by entry lets the stored bytes be copied as
// levels. Grey palettes in another order fail here and are resampled.
bool isIdentityGrey(const QImage& img) {
  if (img.format() != QImage::Format_Indexed8 || img.colorCount() != 256) return false;
  const QVector<QRgb>& table = greyPalette();
  for (int i = 0; i < 256; ++i) {
    if (img.color(i) != table[i]) return false;
  }
  return true;
}

// Valid only once isWholePixelCopy() has returned true, as the casts drop fractions. With dx = 5
// and left = 12 the copy starts at source column 7.
QPoint sourceOrigin(const QTransform& xform, const QRect& dstRect) {
  return QPoint(dstRect.left() - static_cast<int>(xform.dx()), dstRect.top() - static_cast<int>(xform.dy()));
}

}  // namespace

bool isWholePixelCopy(const QSize& srcSize, const QTransform& xform, const QRect& dstRect) {
  if (dstRect.isEmpty() || xform.type() > QTransform::TxTranslate) return false;
  const double dx = xform.dx(), dy = xform.dy();
  // NaN fails the floor comparison, and the 1e9 limit catches infinities and keeps the later casts
  // within int.
  if (dx != std::floor(dx) || dy != std::floor(dy) || std::fabs(dx) > 1e9 || std::fabs(dy) > 1e9) return false;
  const QRect from(QPoint(dstRect.left() - static_cast<int>(dx), dstRect.top() - static_cast<int>(dy)),
                   dstRect.size());
  return QRect(QPoint(0, 0), srcSize).contains(from);
}

QImage resampleToWorkArea(const QImage& src, const QTransform& xform, const QRect& dstRect,
                          OutsideFill outside) {
  if (src.isNull() || !isWholePixelCopy(src.size(), xform, dstRect)) {
    return transform(src, xform, dstRect, outside, kMinMappingArea);
  }
  const QPoint from = sourceOrigin(xform, dstRect);
  const int w = dstRect.width(), h = dstRect.height();
  if (src.format() == QImage::Format_RGB32) {
    QImage dst(w, h, QImage::Format_RGB32);
    if (dst.isNull()) throw std::bad_alloc();
    for (int y = 0; y < h; ++y) {
      const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(from.y() + y)) + from.x();
      auto* d = reinterpret_cast<uint32_t*>(dst.scanLine(y));
      // The top byte of an RGB32 pixel carries no meaning in the source, so it is set to opaque.
      for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
    }
    return dst;
  }
  if (isIdentityGrey(src)) return resampleGreyToWorkArea(src, xform, dstRect, outside).image();
  // Other formats take the general path even for a whole-pixel shift. The footprint is then
  // exactly one source pixel, so values are copied after the format conversion.
  return transform(src, xform, dstRect, outside, kMinMappingArea);
}

GreyPlane resampleGreyToWorkArea(const QImage& src, const QTransform& xform, const QRect& dstRect,
                                 OutsideFill outside) {
  if (src.isNull() || !isIdentityGrey(src) || !isWholePixelCopy(src.size(), xform, dstRect)) {
    return transformToGray(src, xform, dstRect, outside, kMinMappingArea);
  }
  const QPoint from = sourceOrigin(xform, dstRect);
  if (from == QPoint(0, 0) && dstRect.size() == src.size()) {
    GreyPlane whole;  // shares the source's pixels
    whole.image() = src;
    return whole;
  }
  GreyPlane dst(dstRect.size());
  if (dst.isNull()) throw std::bad_alloc();
  for (int y = 0; y < dstRect.height(); ++y) {
    std::memcpy(dst.scanLine(y), src.constScanLine(from.y() + y) + from.x(),
                static_cast<size_t>(dstRect.width()));
  }
  return dst;
}

}  // namespace imageproc
