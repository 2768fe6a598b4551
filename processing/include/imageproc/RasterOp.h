#ifndef IMAGEPROC_RASTEROP_H_
#define IMAGEPROC_RASTEROP_H_

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <stdexcept>

#include "imageproc/BinaryImage.h"

namespace imageproc {

// Word operations: transform(src, dst) gives the new destination word.
struct RopSrc {
  static uint32_t transform(uint32_t src, uint32_t) { return src; }
};

struct RopDst {
  static uint32_t transform(uint32_t, uint32_t dst) { return dst; }
};

template <typename A>
struct RopNot {
  static uint32_t transform(uint32_t src, uint32_t dst) { return ~A::transform(src, dst); }
};

template <typename A, typename B>
struct RopAnd {
  static uint32_t transform(uint32_t src, uint32_t dst) {
    return A::transform(src, dst) & B::transform(src, dst);
  }
};

template <typename A, typename B>
struct RopOr {
  static uint32_t transform(uint32_t src, uint32_t dst) {
    return A::transform(src, dst) | B::transform(src, dst);
  }
};

template <typename A, typename B>
struct RopXor {
  static uint32_t transform(uint32_t src, uint32_t dst) {
    return A::transform(src, dst) ^ B::transform(src, dst);
  }
};

namespace rop_detail {

// Source word for an edge destination word k; s[i] is source word i + k of
// the row. A half is read only when the mask keeps a bit that it supplies.
inline uint32_t edgeSource(const uint32_t* row, int i, int shift, uint32_t mask) {
  if (shift == 0) return row[i];
  uint32_t v = 0;
  if (mask & (~uint32_t(0) << shift)) v |= row[i] << shift;
  if (mask & (~uint32_t(0) >> (32 - shift))) v |= row[i + 1] >> (32 - shift);
  return v;
}

template <typename Rop>
inline void combineMasked(uint32_t& d, uint32_t s, uint32_t mask) {
  d = (Rop::transform(s, d) & mask) | (d & ~mask);
}

// d points at the first destination word; source word k of the span is
// srow[s0 + k] (s0 may be -1: that word is then never read).
template <typename Rop>
void rowLeftToRight(uint32_t* d, const uint32_t* srow, int s0, int words, int shift,
                    uint32_t firstMask, uint32_t lastMask) {
  combineMasked<Rop>(d[0], edgeSource(srow, s0, shift, firstMask), firstMask);
  if (words == 1) return;
  const int last = words - 1;
  if (shift == 0) {
    const uint32_t* s = srow + s0;
    for (int k = 1; k < last; ++k) d[k] = Rop::transform(s[k], d[k]);
  } else {
    const int back = 32 - shift;
    for (int k = 1; k < last; ++k) {
      d[k] = Rop::transform((srow[s0 + k] << shift) | (srow[s0 + k + 1] >> back), d[k]);
    }
  }
  combineMasked<Rop>(d[last], edgeSource(srow, s0 + last, shift, lastMask), lastMask);
}

template <typename Rop>
void rowRightToLeft(uint32_t* d, const uint32_t* srow, int s0, int words, int shift,
                    uint32_t firstMask, uint32_t lastMask) {
  if (words == 1) {
    combineMasked<Rop>(d[0], edgeSource(srow, s0, shift, firstMask), firstMask);
    return;
  }
  const int last = words - 1;
  combineMasked<Rop>(d[last], edgeSource(srow, s0 + last, shift, lastMask), lastMask);
  if (shift == 0) {
    for (int k = last - 1; k > 0; --k) d[k] = Rop::transform(srow[s0 + k], d[k]);
  } else {
    const int back = 32 - shift;
    for (int k = last - 1; k > 0; --k) {
      d[k] = Rop::transform((srow[s0 + k] << shift) | (srow[s0 + k + 1] >> back), d[k]);
    }
  }
  combineMasked<Rop>(d[0], edgeSource(srow, s0, shift, firstMask), firstMask);
}

// Runs the word loop; the rectangles are already checked.
template <typename Rop>
void run(BinaryImage& dst, const QRect& dr, const BinaryImage& src, const QPoint& sp) {
  const bool same = &dst == &src;
  // Writable first: a destination sharing its buffer detaches before the
  // source is read.
  uint32_t* dbase = dst.data();
  const uint32_t* sbase = src.data();
  const size_t dwpl = static_cast<size_t>(dst.wordsPerLine());
  const size_t swpl = static_cast<size_t>(src.wordsPerLine());

  const int L = dr.left(), R = dr.right();
  const int firstWord = L >> 5;
  const int words = (R >> 5) - firstWord + 1;
  uint32_t firstMask = ~uint32_t(0) >> (L & 31);
  const uint32_t lastMask = ~uint32_t(0) << (31 - (R & 31));
  if (words == 1) firstMask &= lastMask;

  const int sb = sp.x() & 31, db = L & 31;
  int s0 = sp.x() >> 5;
  int shift = 0;
  if (sb > db) {
    shift = sb - db;
  } else if (sb < db) {
    --s0;
    shift = sb - db + 32;
  }

  const bool bottomUp = same && sp.y() < dr.top();
  const bool rightToLeft = same && !bottomUp && sp.y() == dr.top() && sp.x() < L;
  const int rows = dr.height();
  for (int j = 0; j < rows; ++j) {
    const int i = bottomUp ? rows - 1 - j : j;
    uint32_t* d = dbase + static_cast<size_t>(dr.top() + i) * dwpl + firstWord;
    const uint32_t* srow = sbase + static_cast<size_t>(sp.y() + i) * swpl;
    if (rightToLeft) {
      rowRightToLeft<Rop>(d, srow, s0, words, shift, firstMask, lastMask);
    } else {
      rowLeftToRight<Rop>(d, srow, s0, words, shift, firstMask, lastMask);
    }
  }
}

}  // namespace rop_detail

// Combines src into dst over the whole image.
template <typename Rop>
void rasterOp(BinaryImage& dst, const BinaryImage& src) {
  if (dst.isNull() || src.isNull()) {
    throw std::invalid_argument("rasterOp: can't operate on null images");
  }
  if (dst.size() != src.size()) throw std::invalid_argument("rasterOp: images have different sizes");
  rop_detail::run<Rop>(dst, dst.rect(), src, QPoint(0, 0));
}

// Combines the source rectangle of dr's size at sp into dr of dst.
template <typename Rop>
void rasterOp(BinaryImage& dst, const QRect& dr, const BinaryImage& src, const QPoint& sp) {
  if (dr.isEmpty()) return;
  if (dst.isNull() || src.isNull()) {
    throw std::invalid_argument("rasterOp: can't operate on null images");
  }
  if (!dst.rect().contains(dr)) {
    throw std::invalid_argument("rasterOp: raster area exceedes the dst image");
  }
  if (!src.rect().contains(QRect(sp, dr.size()))) {
    throw std::invalid_argument("rasterOp: raster area exceedes the src image");
  }
  rop_detail::run<Rop>(dst, dr, src, sp);
}

// Run-time choice of a raster operation.
class AbstractRasterOp {
 public:
  virtual ~AbstractRasterOp() = default;
  virtual void operator()(BinaryImage& dst, const QRect& dr, const BinaryImage& src,
                          const QPoint& sp) const = 0;
};

template <typename Rop>
class TemplateRasterOp : public AbstractRasterOp {
 public:
  void operator()(BinaryImage& dst, const QRect& dr, const BinaryImage& src,
                  const QPoint& sp) const override {
    rasterOp<Rop>(dst, dr, src, sp);
  }
};

}  // namespace imageproc

#endif
