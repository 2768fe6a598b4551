/*
 * Resizes 8-bit grey images by one of four methods, chosen in scaleToGray. Whole-number shrinking
 * averages equal boxes, whole-number enlarging repeats pixels, enlarging both sides by other
 * ratios interpolates, and the remaining cases take area-weighted averages. The last two measure
 * source positions in 1/32 pixel. The helpers rely on scaleToGray for a non-null source and
 * positive sizes, and the two whole-number ones also for sizes that divide exactly.
 */
#include "imageproc/GreyScaling.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace imageproc {

namespace {

// Exact (n + d / 2) / d for a fixed divisor.
class RoundingDivider {
 public:
  // m_m is 2^64 / d rounded up, so the high half of m_m * n is exactly n / d for n below 2^32.
  // Larger n use plain division, as does d = 1, whose factor would not fit 64 bits. For d = 6 and
  // a sum of 27, n = 30 gives 5.
  explicit RoundingDivider(uint64_t d) : m_d(d), m_m(d > 1 && d < (uint64_t(1) << 32) ? ~uint64_t(0) / d + 1 : 0) {}
  uint8_t operator()(uint64_t sum) const {
    const uint64_t n = sum + m_d / 2;
    if (m_m != 0 && n < (uint64_t(1) << 32)) {
      return static_cast<uint8_t>((static_cast<unsigned __int128>(m_m) * n) >> 64);
    }
    return static_cast<uint8_t>(n / m_d);
  }

 private:
  uint64_t m_d;
  uint64_t m_m;
};

// One destination column or row of the area path: covered source indexes
// first..last with their weights (in 1/32 units).
struct Span {
  int first, last;
  uint32_t wFirst, wLast;  // wFirst is the whole span when first == last
  uint32_t extent;         // x1 - x0
};

// Step in 1/32 source units that keeps the far edge of the last destination
// pixel inside the source.
double areaStep(int s, int d) {
  int n = 32 * s;
  double step = double(n) / d;
  while (n > 1 && ((static_cast<int64_t>(d * step) - 1) >> 5) >= s) {
    --n;
    step = double(n) / d;
  }
  return step;
}

// Shrinking 3 pixels to 2 gives step 48: the first span is 0..48 with weights 32 and 16 on pixels
// 0 and 1, the second 48..96 with weights 16 and 32 on pixels 1 and 2.
std::vector<Span> areaSpans(int s, int d) {
  const double step = areaStep(s, d);
  std::vector<Span> spans(static_cast<size_t>(d));
  int x0 = 0;
  for (int i = 0; i < d; ++i) {
    int x1 = static_cast<int>((i + 1) * step);
    if (x1 <= x0) {
      // Beyond 32x enlargement a pixel may get no width at all: give it one
      // unit, which samples the pixel it starts in.
      if (x0 >= 32 * s) x0 = 32 * s - 1;
      x1 = x0 + 1;
    }
    Span& sp = spans[i];
    sp.first = x0 >> 5;
    // x1 is exclusive: without the - 1, a span ending at the source edge would name a pixel past
    // it.
    sp.last = (x1 - 1) >> 5;
    sp.extent = static_cast<uint32_t>(x1 - x0);
    if (sp.first == sp.last) {
      sp.wFirst = sp.wLast = sp.extent;
    } else {
      sp.wFirst = 32 - (x0 & 31);
      sp.wLast = static_cast<uint32_t>(x1 - 32 * sp.last);
    }
    x0 = x1;
  }
  return spans;
}

inline uint32_t spanWeight(const Span& sp, int i) {
  return i == sp.first ? sp.wFirst : i == sp.last ? sp.wLast : 32;
}

GreyPlane areaAverage(const GreyPlane& src, int dw, int dh) {
  const int sw = src.width();
  const std::vector<Span> xs = areaSpans(sw, dw);
  const std::vector<Span> ys = areaSpans(src.height(), dh);
  GreyPlane dst(QSize(dw, dh));
  // 64 bits are needed: an area of 200x200 source pixels can sum to 200 * 200 * 1024 * 255, about
  // 10^10.
  std::vector<uint64_t> columns(static_cast<size_t>(sw));
  for (int y = 0; y < dh; ++y) {
    const Span& ry = ys[y];
    // Weighted column sums over the rows of this destination row.
    std::fill(columns.begin(), columns.end(), 0);
    for (int py = ry.first; py <= ry.last; ++py) {
      const uint32_t wy = spanWeight(ry, py);
      const uchar* line = src.scanLine(py);
      const int from = xs.front().first, to = xs.back().last;
      for (int px = from; px <= to; ++px) columns[px] += uint64_t(wy) * line[px];
    }
    uchar* out = dst.scanLine(y);
    for (int x = 0; x < dw; ++x) {
      const Span& rx = xs[x];
      if (rx.first == rx.last && ry.first == ry.last) {
        // A destination pixel that lies wholly inside one source pixel has that pixel's value as
        // its average.
        out[x] = src.scanLine(ry.first)[rx.first];
        continue;
      }
      uint64_t sum = uint64_t(rx.wFirst) * columns[rx.first];
      for (int px = rx.first + 1; px < rx.last; ++px) sum += 32 * columns[px];
      if (rx.last > rx.first) sum += uint64_t(rx.wLast) * columns[rx.last];
      // The weights in sum add up to k, so the quotient cannot exceed 255; adding k / 2 rounds it
      // to nearest.
      const uint64_t k = uint64_t(rx.extent) * ry.extent;
      out[x] = static_cast<uchar>((sum + k / 2) / k);
    }
  }
  return dst;
}

GreyPlane boxReduce(const GreyPlane& src, int dw, int dh) {
  const int bw = src.width() / dw, bh = src.height() / dh;
  GreyPlane dst(QSize(dw, dh));
  const RoundingDivider divide(uint64_t(bw) * uint64_t(bh));
  std::vector<uint64_t> columns(static_cast<size_t>(src.width()));
  for (int y = 0; y < dh; ++y) {
    std::fill(columns.begin(), columns.end(), 0);
    for (int j = 0; j < bh; ++j) {
      const uchar* line = src.scanLine(y * bh + j);
      for (int px = 0; px < src.width(); ++px) columns[px] += line[px];
    }
    uchar* out = dst.scanLine(y);
    for (int x = 0; x < dw; ++x) {
      uint64_t s = 0;
      for (int i = 0; i < bw; ++i) s += columns[size_t(x) * bw + i];
      out[x] = divide(s);
    }
  }
  return dst;
}

GreyPlane blockEnlarge(const GreyPlane& src, int dw, int dh) {
  const int sw = src.width(), sh = src.height();
  const int fx = dw / sw, fy = dh / sh;
  GreyPlane dst(QSize(dw, dh));
  for (int y = 0; y < sh; ++y) {
    const uchar* line = src.scanLine(y);
    uchar* first = dst.scanLine(y * fy);
    for (int x = 0; x < sw; ++x) std::memset(first + size_t(x) * fx, line[x], size_t(fx));
    for (int j = 1; j < fy; ++j) std::memcpy(dst.scanLine(y * fy + j), first, size_t(dw));
  }
  return dst;
}

// Step in 1/32 units that keeps the right neighbour of the last sample
// inside the source; a one-pixel source has no neighbour and gets step 0.
double bilinearStep(int s, int d) {
  if (s < 2) return 0.0;
  int n = 32 * s;
  double step = double(n) / d;
  // With s = 2 and d = 4 the plain step of 16 puts the last sample at 48, inside pixel 1, which
  // has no right neighbour. n therefore falls from 64 to 42, the step to 10.5, and the samples lie
  // at 0, 10, 21 and 31.
  while (n > 0 && ((static_cast<int>((d - 1) * step) >> 5) + 1) >= s) {
    --n;
    step = double(n) / d;
  }
  return step;
}

GreyPlane bilinear(const GreyPlane& src, int dw, int dh) {
  const int sw = src.width(), sh = src.height();
  const double stepX = bilinearStep(sw, dw), stepY = bilinearStep(sh, dh);
  std::vector<int> px(static_cast<size_t>(dw)), px1(static_cast<size_t>(dw));
  std::vector<uint32_t> ax(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x) {
    const int s = static_cast<int>(x * stepX);
    px[x] = s >> 5;
    ax[x] = static_cast<uint32_t>(s & 31);
    px1[x] = std::min(px[x] + 1, sw - 1);  // edge replicated
  }
  GreyPlane dst(QSize(dw, dh));
  for (int y = 0; y < dh; ++y) {
    const int s = static_cast<int>(y * stepY);
    const int py = s >> 5;
    const uint32_t ay = static_cast<uint32_t>(s & 31);
    const uchar* r0 = src.scanLine(py);
    const uchar* r1 = src.scanLine(std::min(py + 1, sh - 1));
    uchar* out = dst.scanLine(y);
    for (int x = 0; x < dw; ++x) {
      const uint32_t a = ax[x];
      const uint32_t top = r0[px[x]] * (32 - a) + r0[px1[x]] * a;
      const uint32_t bottom = r1[px[x]] * (32 - a) + r1[px1[x]] * a;
      // The four weights add up to 32 * 32 = 1024, hence the shift by 10 and the 512 for rounding.
      // Between grey 0 and 100 with a = 10 and ay = 0 this is 32512 >> 10 = 31.
      out[x] = static_cast<uchar>((ay * bottom + (32 - ay) * top + 512) >> 10);
    }
  }
  return dst;
}

}  // namespace

GreyPlane scaleToGray(const GreyPlane& src, const QSize& dstSize) {
  if (src.isNull()) return src;
  const int dw = dstSize.width(), dh = dstSize.height();
  if (dw < 0 || dh < 0) throw std::invalid_argument("scaleToGray: dst_size is invalid");
  if (dw == 0 || dh == 0) return GreyPlane();
  const int sw = src.width(), sh = src.height();
  if (dw == sw && dh == sh) return src;
  // Exact ratios are tested first, since 10x10 to 20x20 would also satisfy the bilinear test. A
  // mixed case such as 10x10 to 20x5 passes none of the three tests and is averaged by area.
  if (sw % dw == 0 && sh % dh == 0) return boxReduce(src, dw, dh);
  if (dw % sw == 0 && dh % sh == 0) return blockEnlarge(src, dw, dh);
  if (dw > sw && dh > sh) return bilinear(src, dw, dh);
  return areaAverage(src, dw, dh);
}

}  // namespace imageproc
