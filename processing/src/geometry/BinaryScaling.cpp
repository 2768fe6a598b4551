/*
 * Scales one-bit images stored 32 pixels to a word, leftmost pixel in the top bit.
 * ReduceThreshold::reduce halves the image a word at a time: a combine function leaves each pair's
 * answer at the pair's left bit, and packRow squeezes two such words into one. Both
 * upscaleIntegerTimes overloads settle the factors, then let expandInto draw each set pixel as a
 * run of bits and repeat the finished row.
 */
#include "imageproc/BinaryScaling.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace imageproc {

namespace {

// The bits at the left pixel of every horizontal pair (bits 31, 29, ..., 1),
// gathered into 16 bits, leftmost pair highest.
inline uint32_t gatherPairs(uint32_t v) {
  // Each step closes the gaps between neighbouring groups and so doubles the group size, from 1
  // bit up to 16; 0x80000000 ends as 0x8000.
  uint32_t y = (v >> 1) & 0x55555555u;
  y = (y | (y >> 1)) & 0x33333333u;
  y = (y | (y >> 2)) & 0x0F0F0F0Fu;
  y = (y | (y >> 4)) & 0x00FF00FFu;
  y = (y | (y >> 8)) & 0x0000FFFFu;
  return y;
}

// Tells at the left bit of each pair whether at least t of the four pixels are set; the shift
// brings the right pixel there. a marks columns with both pixels set, o those with at least one,
// so three or more means both columns in o and one in a. With u = 10 and d = 11, o = 11 and a =
// 10: t = 3 passes, t = 4 does not.
inline uint32_t combine2x2(uint32_t u, uint32_t d, int t) {
  const uint32_t a = u & d, o = u | d;
  switch (t) {
    case 1:
      return o | (o << 1);
    case 2:
      return a | (a << 1) | (o & (o << 1));
    case 3:
      return (o & (o << 1)) & (a | (a << 1));
    default:
      return a & (a << 1);
  }
}

// Agrees with combine2x2 when the single row is taken twice: the count is then 0, 2 or 4, so t up
// to 2 needs one pixel and a higher t both.
inline uint32_t combineRow(uint32_t w, int t) { return t <= 2 ? w | (w << 1) : w & (w << 1); }

// Packs the pair results of a row: src words 2k and 2k + 1 give word k.
template <typename PairBits>
void packRow(uint32_t* out, int outWords, int srcWords, PairBits pairBits) {
  for (int k = 0; k < outWords; ++k) {
    const uint32_t hi = gatherPairs(pairBits(2 * k));
    const uint32_t lo = 2 * k + 1 < srcWords ? gatherPairs(pairBits(2 * k + 1)) : 0;
    out[k] = (hi << 16) | lo;
  }
}

inline int checkedProduct(int a, int b) {
  const int64_t p = int64_t(a) * int64_t(b);
  if (p > INT_MAX) throw std::bad_alloc();
  return static_cast<int>(p);
}

// Each source row expanded once, then copied fy - 1 times.
void expandInto(BinaryImage& dst, const BinaryImage& src, int fx, int fy) {
  const int sw = src.width(), sh = src.height();
  const int swpl = src.wordsPerLine(), dwpl = dst.wordsPerLine();
  const uint32_t* s = src.data();
  uint32_t* d = dst.data();
  for (int y = 0; y < sh; ++y) {
    const uint32_t* sl = s + size_t(y) * swpl;
    uint32_t* row = d + size_t(y) * fy * dwpl;
    std::fill(row, row + dwpl, 0u);
    for (int x = 0; x < sw; ++x) {
      if (!(sl[x >> 5] & (uint32_t(0x80000000) >> (x & 31)))) continue;
      // Set result bits [x * fx, (x + 1) * fx).
      int64_t from = int64_t(x) * fx;
      const int64_t to = from + fx;
      while (from < to) {
        const int64_t word = from >> 5;
        const int bit = static_cast<int>(from & 31);
        const int64_t n = std::min<int64_t>(32 - bit, to - from);
        // A run may cross words: x = 10 with fx = 3 covers bits 30 to 32, giving mask 0x3 in word
        // 0 and 0x80000000 in word 1. A full word is a separate case because shifting by 32 is
        // undefined.
        const uint32_t mask = (n == 32 ? ~uint32_t(0) : ((uint32_t(1) << n) - 1) << (32 - bit - n));
        row[word] |= mask;
        from += n;
      }
    }
    for (int j = 1; j < fy; ++j) std::memcpy(row + size_t(j) * dwpl, row, size_t(dwpl) * sizeof(uint32_t));
  }
}

}  // namespace

ReduceThreshold& ReduceThreshold::reduce(int t) {
  if (t < 1 || t > 4) throw std::invalid_argument("ReduceThreshold: invalid threshold");
  if (m_image.isNull()) return *this;
  const int w = m_image.width(), h = m_image.height();
  if (w == 1 && h == 1) return *this;
  const BinaryImage& src = m_image;
  const uint32_t* s = src.data();
  const int swpl = src.wordsPerLine();

  if (h == 1) {
    BinaryImage out(w / 2, 1);
    packRow(out.data(), out.wordsPerLine(), swpl, [&](int i) { return combineRow(s[i], t); });
    out.data()[out.wordsPerLine() - 1] &= out.lastWordMask();
    m_image = out;
    return *this;
  }
  if (w == 1) {
    BinaryImage out(1, h / 2);
    uint32_t* d = out.data();
    for (int y = 0; y < h / 2; ++y) {
      const uint32_t u = s[size_t(2 * y) * swpl], dn = s[size_t(2 * y + 1) * swpl];
      d[y] = (t <= 2 ? (u | dn) : (u & dn)) & 0x80000000u;
    }
    m_image = out;
    return *this;
  }
  BinaryImage out(w / 2, h / 2);
  uint32_t* d = out.data();
  const int dwpl = out.wordsPerLine();
  const uint32_t last = out.lastWordMask();
  for (int y = 0; y < h / 2; ++y) {
    const uint32_t* up = s + size_t(2 * y) * swpl;
    const uint32_t* down = up + swpl;
    uint32_t* row = d + size_t(y) * dwpl;
    packRow(row, dwpl, swpl, [&](int i) { return combine2x2(up[i], down[i], t); });
    // With an odd source width, packRow can turn the last, unpaired pixel into a bit past the
    // halved width; the mask clears it.
    row[dwpl - 1] &= last;
  }
  m_image = out;
  return *this;
}

BinaryImage upscaleIntegerTimes(const BinaryImage& src, const QSize& dstSize, BitColour padding) {
  if (src.isNull()) return BinaryImage(dstSize, padding);
  const int fx = dstSize.width() / src.width();
  const int fy = dstSize.height() / src.height();
  if (fx <= 0 || fy <= 0) throw std::invalid_argument("upscaleIntegerTimes: bad dst_size");
  BinaryImage dst(dstSize);
  expandInto(dst, src, fx, fy);
  // This must follow expandInto, which zeroes its rows to their full width and would wipe the
  // padding. A 3-wide source in a 10-wide target has fx = 3, leaving column 9 to pad.
  dst.fillOutside(QRect(0, 0, fx * src.width(), fy * src.height()), padding);
  return dst;
}

BinaryImage upscaleIntegerTimes(const BinaryImage& src, int xscale, int yscale) {
  if (src.isNull() || (xscale == 1 && yscale == 1)) return src;
  if (xscale < 0 || yscale < 0) {
    throw std::runtime_error("upscaleIntegerTimes: scaling factors can't be negative");
  }
  BinaryImage dst(checkedProduct(src.width(), xscale), checkedProduct(src.height(), yscale));
  expandInto(dst, src, xscale, yscale);
  return dst;
}

}  // namespace imageproc
