#ifndef IMAGEPROC_GRAYRASTEROPLOOPS_H_
#define IMAGEPROC_GRAYRASTEROPLOOPS_H_

#include <cstddef>
#include <cstdint>

namespace imageproc {

// dst = dst - src modulo 256.
struct GRopSubtract {
  static uint8_t transform(uint8_t src, uint8_t dst) { return static_cast<uint8_t>(dst - src); }
};

// dst = |dst - src|.
struct GRopAbsDifference {
  static uint8_t transform(uint8_t src, uint8_t dst) {
    return static_cast<uint8_t>(dst > src ? dst - src : src - dst);
  }
};

// Raw byte loop over width x height pixels; each row is addressed through
// its own stride. Nothing happens for a width or height of 0 or less.
template <typename Op>
void grayRasterOp(uint8_t* dst, int dstStride, int width, int height, const uint8_t* src,
                  int srcStride) {
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride;
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
    for (int x = 0; x < width; ++x) d[x] = Op::transform(s[x], d[x]);
  }
}

}  // namespace imageproc

#endif
