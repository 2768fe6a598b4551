/*
 * Per-pixel arithmetic on grey images: the operation is a template argument, and its results
 * overwrite the first image.
 */
#ifndef IMAGEPROC_GRAYRASTEROP_H_
#define IMAGEPROC_GRAYRASTEROP_H_

#include <QImage>
#include <cstdint>
#include <stdexcept>

namespace imageproc {

// dst = src * 255 / dst rounded, or 255 where src >= dst.
struct GRopDivide {
  static uint8_t transform(uint8_t src, uint8_t dst) {
    // Also keeps a zero dst away from the division below.
    if (src >= dst) return 255;
    // Adding half the divisor rounds to nearest: 100 over 200 gives 25600 / 200 = 128.
    return static_cast<uint8_t>((unsigned(src) * 255u + unsigned(dst) / 2u) / unsigned(dst));
  }
};

// Combines two 8-bit grey images byte by byte: dst = Op::transform(src, dst).
template <typename Op>
void grayRasterOp(QImage& dst, const QImage& src) {
  if (dst.isNull() || src.isNull()) {
    throw std::invalid_argument("grayRasterOp: can't operate on null images");
  }
  if (dst.size() != src.size()) {
    throw std::invalid_argument("grayRasterOp: images sizes are not the same");
  }
  if (dst.depth() != 8 || src.depth() != 8) {
    throw std::invalid_argument("grayRasterOp: images are not 8 bits per pixel");
  }
  const int w = dst.width(), h = dst.height();
  for (int y = 0; y < h; ++y) {
    // Non-const scanLine detaches shared pixel data, so a src that is an implicit copy of dst
    // stays unchanged.
    uint8_t* d = dst.scanLine(y);
    const uint8_t* s = src.constScanLine(y);
    for (int x = 0; x < w; ++x) d[x] = Op::transform(s[x], d[x]);
  }
}

}  // namespace imageproc

#endif
