/*
 * Shears a binary image by sliding strips of columns or rows by whole pixels and filling the bared
 * pixels with a background colour. forEachRun splits the lines into strips of equal shift, and the
 * two-image functions copy each strip with rasterOp, then fill its gap. The value-returning and
 * in-place forms both end in those functions, which accept one object as both src and dst.
 */
#include "imageproc/Shear.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "imageproc/RasterOp.h"

namespace imageproc {

namespace {

void checkImages(const BinaryImage& src, const BinaryImage& dst) {
  if (src.isNull() || dst.isNull()) throw std::invalid_argument("Can't shear a null image");
  if (src.size() != dst.size()) throw std::invalid_argument("Can't shear when dst.size() != src.size()");
}

// Calls run(first, last, shift) for each run of lines with the same shift.
// Returns false (and calls nothing) when the first and last shifts agree.
template <typename Run>
bool forEachRun(int lines, double shear, double origin, Run run) {
  const int firstShift = static_cast<int>(std::floor((0.5 - origin) * shear + 0.5));
  const int lastShift = static_cast<int>(std::floor((lines - 0.5 - origin) * shear + 0.5));
  if (firstShift == lastShift) return false;
  double v = (0.5 - origin) * shear + 0.5;
  int start = 0;
  int shift = static_cast<int>(std::floor(v));
  for (int i = 1; i <= lines; ++i) {
    int next = 0;
    if (i < lines) {
      v += shear;
      next = static_cast<int>(std::floor(v));
      if (next == shift) continue;
    }
    run(start, i - 1, shift);
    start = i;
    shift = next;
  }
  return true;
}

}  // namespace

void shearVertically(const BinaryImage& src, BinaryImage& dst, double shear, double xOrigin,
                     BitColour background) {
  checkImages(src, dst);
  const int w = src.width(), h = src.height();
  const bool same = &src == &dst;
  const bool sheared = forEachRun(w, shear, xOrigin, [&](int x0, int x1, int k) {
    const int rw = x1 - x0 + 1;
    // A strip moved by the full height or more has no pixel left in view, and the copies below
    // would get a height of zero or less.
    if (std::abs(k) >= h) {
      dst.fill(QRect(x0, 0, rw, h), background);
    } else if (k < 0) {
      // Copy before fill: in place, the bottom rows are source data until the copy has read them.
      // With h = 100 and k = -3, rows 3 to 99 land on 0 to 96 and rows 97 to 99 become background.
      // In place the two rectangles can overlap, so rasterOp must cope with that.
      rasterOp<RopSrc>(dst, QRect(x0, 0, rw, h + k), src, QPoint(x0, -k));
      dst.fill(QRect(x0, h + k, rw, -k), background);
    } else if (k > 0) {
      rasterOp<RopSrc>(dst, QRect(x0, k, rw, h - k), src, QPoint(x0, 0));
      dst.fill(QRect(x0, 0, rw, k), background);
    } else if (!same) {
      rasterOp<RopSrc>(dst, QRect(x0, 0, rw, h), src, QPoint(x0, 0));
    }
  });
  if (!sheared && !same) dst = src;
}

void shearHorizontally(const BinaryImage& src, BinaryImage& dst, double shear, double yOrigin,
                       BitColour background) {
  checkImages(src, dst);
  const int w = src.width(), h = src.height();
  const bool same = &src == &dst;
  const bool sheared = forEachRun(h, shear, yOrigin, [&](int y0, int y1, int k) {
    const int rh = y1 - y0 + 1;
    if (std::abs(k) >= w) {
      dst.fill(QRect(0, y0, w, rh), background);
    } else if (k < 0) {
      rasterOp<RopSrc>(dst, QRect(0, y0, w + k, rh), src, QPoint(-k, y0));
      dst.fill(QRect(w + k, y0, -k, rh), background);
    } else if (k > 0) {
      rasterOp<RopSrc>(dst, QRect(k, y0, w - k, rh), src, QPoint(0, y0));
      dst.fill(QRect(0, y0, k, rh), background);
    } else if (!same) {
      rasterOp<RopSrc>(dst, QRect(0, y0, w, rh), src, QPoint(0, y0));
    }
  });
  if (!sheared && !same) dst = src;
}

BinaryImage shearVertically(const BinaryImage& src, double shear, double xOrigin, BitColour background) {
  if (src.isNull()) throw std::invalid_argument("Can't shear a null image");
  // dst needs no initial fill, because the runs cover all columns and the unsheared case assigns
  // the whole image.
  BinaryImage dst(src.width(), src.height());
  shearVertically(src, dst, shear, xOrigin, background);
  return dst;
}

void shearVerticallyInPlace(BinaryImage& image, double shear, double xOrigin, BitColour background) {
  shearVertically(image, image, shear, xOrigin, background);
}

BinaryImage shearHorizontally(const BinaryImage& src, double shear, double yOrigin, BitColour background) {
  if (src.isNull()) throw std::invalid_argument("Can't shear a null image");
  BinaryImage dst(src.width(), src.height());
  shearHorizontally(src, dst, shear, yOrigin, background);
  return dst;
}

void shearHorizontallyInPlace(BinaryImage& image, double shear, double yOrigin, BitColour background) {
  shearHorizontally(image, image, shear, yOrigin, background);
}

}  // namespace imageproc
