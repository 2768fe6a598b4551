/*
 * Grey dilation, erosion, opening and closing with rectangular bricks, plus sliding minima and
 * maxima along rows or columns between two aligned planes. Dark counts as the foreground, so
 * dilation takes the minimum and erosion the maximum. Brick operations check their arguments,
 * collect the source pixels they need with a fill value for positions outside, then run a row
 * pass, a column pass or both. The row and column functions use the same passes, but write into
 * the caller's plane and refuse windows that leave the source.
 */
#include "imageproc/GrayMorphology.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace imageproc {

namespace {

struct MinOp {
  static uint8_t apply(uint8_t a, uint8_t b) { return a < b ? a : b; }
};
struct MaxOp {
  static uint8_t apply(uint8_t a, uint8_t b) { return a > b ? a : b; }
};

// Bytes of a region of positions, read from the source or from a copy in
// which positions beyond the source hold the outside value.
struct Region {
  // Points into the source plane or into copy below. The source must therefore outlive the region,
  // and a copied Region would still point at the first one's buffer.
  const uint8_t* bits = nullptr;
  ptrdiff_t stride = 0;
  std::vector<uint8_t> copy;
};

void readRegion(Region& r, const GreyPlane& src, const QRect& need, uint8_t outside) {
  // When everything needed lies inside the source, its rows are used in place and nothing is
  // copied.
  if (src.rect().contains(need)) {
    r.bits = src.scanLine(need.top()) + need.left();
    r.stride = src.stride();
    return;
  }
  const size_t w = static_cast<size_t>(need.width());
  // The copy starts out filled with the outside value and the overlapping part is laid over it. If
  // need starts at column -2, source column 0 lands in column 2 of the copy.
  r.copy.assign(w * static_cast<size_t>(need.height()), outside);
  const QRect in = need.intersected(src.rect());
  if (!in.isEmpty()) {
    for (int y = in.top(); y <= in.bottom(); ++y) {
      std::memcpy(r.copy.data() + static_cast<size_t>(y - need.top()) * w + (in.left() - need.left()),
                  src.scanLine(y) + in.left(), static_cast<size_t>(in.width()));
    }
  }
  r.bits = r.copy.data();
  r.stride = static_cast<ptrdiff_t>(w);
}

// out[x] = op(in[x .. x + k - 1]) for x < count, in blocks of k outputs that
// share a middle input (van Herk / Gil-Werman). buf holds 2k - 1 values.
template <typename Op>
void windowLine(const uint8_t* in, uint8_t* out, int count, int k, uint8_t* buf) {
  if (k == 1) {
    std::memcpy(out, in, static_cast<size_t>(count));
    return;
  }
  for (int x0 = 0; x0 < count; x0 += k) {
    const int x1 = std::min(x0 + k - 1, count - 1);
    const int a = x0, b = x1 + k - 1;
    // Every window that starts in x0..x1 contains mid, because a block has at most k outputs. This
    // also holds for a shorter last block: count 5 and k 3 leave outputs 3 and 4, inputs 3 to 6
    // and mid 4.
    const int mid = (a + b) >> 1;
    // Puts c[mid] at buf[k - 1], so inputs a to b fit into the 2k - 1 values.
    uint8_t* c = buf + (k - 1) - mid;  // c[i] stands for input i
    c[mid] = in[mid];
    // Left of mid, c[i] covers inputs i..mid; right of it, mid..i. Joining c[x] and c[x + k - 1]
    // thus covers the whole window, at about three operations per output for any k. For k = 3,
    // out[1] joins inputs 1..2 with 2..3. Input 2 is used twice, which is harmless for a minimum
    // or maximum but would spoil an operation such as a sum.
    for (int i = mid - 1; i >= a; --i) c[i] = Op::apply(in[i], c[i + 1]);
    for (int i = mid + 1; i <= b; ++i) c[i] = Op::apply(in[i], c[i - 1]);
    for (int x = x0; x <= x1; ++x) out[x] = Op::apply(c[x], c[x + k - 1]);
  }
}

// Row pass: out row y, column x = op over in row y, columns x .. x + k - 1.
template <typename Op>
void rowPass(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride, int width,
             int height, int k) {
  // Each input row must hold width + k - 1 bytes. The buffer is rewritten for each block, so one
  // serves all rows.
  std::vector<uint8_t> buf(static_cast<size_t>(2 * k - 1));
  for (int y = 0; y < height; ++y) {
    windowLine<Op>(in + y * inStride, out + y * outStride, width, k, buf.data());
  }
}

// Column pass: out row y = op over in rows y .. y + k - 1, done a row at a
// time over blocks of k output rows.
template <typename Op>
void columnPass(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride,
                int width, int height, int k) {
  const size_t w = static_cast<size_t>(width);
  if (k == 1) {
    for (int y = 0; y < height; ++y) std::memcpy(out + y * outStride, in + y * inStride, w);
    return;
  }
  // Holds 2k - 1 whole rows, arranged as in windowLine() with a row in place of each byte. The
  // input must have height + k - 1 rows.
  std::vector<uint8_t> buf(static_cast<size_t>(2 * k - 1) * w);
  for (int y0 = 0; y0 < height; y0 += k) {
    const int y1 = std::min(y0 + k - 1, height - 1);
    const int a = y0, b = y1 + k - 1;
    const int mid = (a + b) >> 1;
    auto row = [&](int i) { return buf.data() + static_cast<size_t>(i - mid + k - 1) * w; };
    std::memcpy(row(mid), in + mid * inStride, w);
    for (int i = mid - 1; i >= a; --i) {
      const uint8_t* s = in + i * inStride;
      const uint8_t* n = row(i + 1);
      uint8_t* d = row(i);
      for (size_t x = 0; x < w; ++x) d[x] = Op::apply(s[x], n[x]);
    }
    for (int i = mid + 1; i <= b; ++i) {
      const uint8_t* s = in + i * inStride;
      const uint8_t* p = row(i - 1);
      uint8_t* d = row(i);
      for (size_t x = 0; x < w; ++x) d[x] = Op::apply(s[x], p[x]);
    }
    for (int y = y0; y <= y1; ++y) {
      const uint8_t* lo = row(y);
      const uint8_t* hi = row(y + k - 1);
      uint8_t* d = out + y * outStride;
      for (size_t x = 0; x < w; ++x) d[x] = Op::apply(lo[x], hi[x]);
    }
  }
}

// The area is in source coordinates and may lie partly or fully outside the source; pixel (0, 0)
// of the result is its top left corner. The name only serves the exception texts.
template <typename Op>
GreyPlane greyBrickOp(const char* name, const GreyPlane& src, const Brick& brick,
                      const QRect& area, uint8_t outside) {
  const std::string prefix(name);
  if (src.isNull()) throw std::invalid_argument(prefix + ": src image is null");
  if (brick.isEmpty()) throw std::invalid_argument(prefix + ": brick is empty");
  if (area.isEmpty()) throw std::invalid_argument(prefix + ": dst_area is empty");

  GreyPlane dst(area.size());
  // Positions that at least one source pixel can reach through the brick. An area that misses them
  // sees nothing but the outside value, so no pass is needed.
  const QRect grown =
      src.rect().adjusted(brick.minX(), brick.minY(), brick.maxX(), brick.maxY());
  if (!grown.intersects(area)) {
    dst.fill(outside);
    return dst;
  }
  // Source positions read by the result: the area grown by the flipped brick.
  const QRect need =
      area.adjusted(-brick.maxX(), -brick.maxY(), -brick.minX(), -brick.minY());
  Region in;
  readRegion(in, src, need, outside);
  const int bw = brick.width(), bh = brick.height();
  const int w = area.width(), h = area.height();
  if (bh == 1) {
    rowPass<Op>(in.bits, in.stride, dst.bits(), dst.stride(), w, h, bw);
  } else if (bw == 1) {
    columnPass<Op>(in.bits, in.stride, dst.bits(), dst.stride(), w, h, bh);
  } else {
    // The row pass covers all rows of need, not just h, because the column pass looks bh - 1 rows
    // further down.
    std::vector<uint8_t> tmp(static_cast<size_t>(w) * static_cast<size_t>(need.height()));
    rowPass<Op>(in.bits, in.stride, tmp.data(), w, w, need.height(), bw);
    columnPass<Op>(tmp.data(), w, dst.bits(), dst.stride(), w, h, bh);
  }
  return dst;
}

// Runs the two basic operations in the order set by Open. Arguments are checked here first so that
// errors carry the name of the opening or closing and not that of an inner step.
template <bool Open>
GreyPlane greyOpenClose(const char* name, const GreyPlane& src, const QSize& size,
                        const QRect& area, uint8_t outside) {
  const std::string prefix(name);
  if (src.isNull()) throw std::invalid_argument(prefix + ": src image is null");
  if (size.width() <= 0 || size.height() <= 0) {
    throw std::invalid_argument(prefix + ": brick is empty");
  }
  if (area.isEmpty()) throw std::invalid_argument(prefix + ": dst_area is empty");
  const Brick brick(size);
  // The intermediate covers all that the second step reads for the area, so the outside value
  // enters only through the first step.
  const QRect inter = area.adjusted(brick.minX(), brick.minY(), brick.maxX(), brick.maxY());
  // The first result has its own origin at inter's top left corner, so the area must be shifted to
  // match. With the area at (0, 0) and a brick starting at (-1, -1), second starts at (1, 1).
  const QRect second = area.translated(-inter.topLeft());
  if (Open) {
    // Flipping the brick cancels the shift that an off-centre one causes in the first step.
    return dilateGray(erodeGray(src, brick, inter, outside), brick.flipped(), second, outside);
  }
  return erodeGray(dilateGray(src, brick, inter, outside), brick.flipped(), second, outside);
}

// Origins place the top left corners of both planes in one common coordinate system, and s0..s1 is
// an inclusive window around the matching source pixel. With dstOrigin.x 5, srcOrigin.x 2 and
// window -1..1, dst column 0 reads source columns 2..4.
template <typename Op, bool Rows>
void originPass(const char* name, GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
                const QPoint& srcOrigin, int s0, int s1) {
  const std::string prefix(name);
  if (dst.isNull() || src.isNull()) throw std::invalid_argument(prefix + ": image is null");
  if (s1 < s0) throw std::invalid_argument(prefix + ": window is empty");
  const QPoint off = dstOrigin - srcOrigin;  // src pixel of dst pixel (0, 0)
  const QRect need = Rows ? QRect(off.x() + s0, off.y(), dst.width() + s1 - s0, dst.height())
                          : QRect(off.x(), off.y() + s0, dst.width(), dst.height() + s1 - s0);
  // There is no outside value here, so a window that would leave the source is rejected before dst
  // is written.
  if (!src.rect().contains(need)) throw std::invalid_argument(prefix + ": window leaves the source");
  const uint8_t* in = src.scanLine(need.top()) + need.left();
  if (Rows) {
    rowPass<Op>(in, src.stride(), dst.bits(), dst.stride(), dst.width(), dst.height(), s1 - s0 + 1);
  } else {
    columnPass<Op>(in, src.stride(), dst.bits(), dst.stride(), dst.width(), dst.height(),
                   s1 - s0 + 1);
  }
}

}  // namespace

// Takes the minimum, so dark shapes grow by the brick. The result has the size of dstArea.
GreyPlane dilateGray(const GreyPlane& src, const Brick& brick, const QRect& dstArea,
                     uint8_t outside) {
  return greyBrickOp<MinOp>("dilateGray", src, brick, dstArea, outside);
}

GreyPlane dilateGray(const GreyPlane& src, const Brick& brick, uint8_t outside) {
  return greyBrickOp<MinOp>("dilateGray", src, brick, src.rect(), outside);
}

// Takes the maximum, so dark shapes shrink and light ones grow.
GreyPlane erodeGray(const GreyPlane& src, const Brick& brick, const QRect& dstArea,
                    uint8_t outside) {
  return greyBrickOp<MaxOp>("erodeGray", src, brick, dstArea, outside);
}

GreyPlane erodeGray(const GreyPlane& src, const Brick& brick, uint8_t outside) {
  return greyBrickOp<MaxOp>("erodeGray", src, brick, src.rect(), outside);
}

// Erodes, then dilates: dark details that the brick does not fit into vanish, while larger dark
// shapes keep roughly their extent.
GreyPlane openGray(const GreyPlane& src, const QSize& brickSize, const QRect& dstArea,
                   uint8_t outside) {
  return greyOpenClose<true>("openGray", src, brickSize, dstArea, outside);
}

GreyPlane openGray(const GreyPlane& src, const QSize& brickSize, uint8_t outside) {
  return greyOpenClose<true>("openGray", src, brickSize, src.rect(), outside);
}

// Dilates, then erodes: light gaps that the brick does not fit into are filled with darker levels.
GreyPlane closeGray(const GreyPlane& src, const QSize& brickSize, const QRect& dstArea,
                    uint8_t outside) {
  return greyOpenClose<false>("closeGray", src, brickSize, dstArea, outside);
}

GreyPlane closeGray(const GreyPlane& src, const QSize& brickSize, uint8_t outside) {
  return greyOpenClose<false>("closeGray", src, brickSize, src.rect(), outside);
}

// Overwrites all of dst with minima over source columns x + s0 to x + s1. Both offsets may have
// the same sign, so the window need not include the matching pixel itself.
void minRows(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
             const QPoint& srcOrigin, int s0, int s1) {
  originPass<MinOp, true>("minRows", dst, dstOrigin, src, srcOrigin, s0, s1);
}

void maxRows(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
             const QPoint& srcOrigin, int s0, int s1) {
  originPass<MaxOp, true>("maxRows", dst, dstOrigin, src, srcOrigin, s0, s1);
}

// As minRows(), but the window runs down the rows, from y + s0 to y + s1.
void minColumns(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
                const QPoint& srcOrigin, int s0, int s1) {
  originPass<MinOp, false>("minColumns", dst, dstOrigin, src, srcOrigin, s0, s1);
}

void maxColumns(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
                const QPoint& srcOrigin, int s0, int s1) {
  originPass<MaxOp, false>("maxColumns", dst, dstOrigin, src, srcOrigin, s0, s1);
}

}  // namespace imageproc
