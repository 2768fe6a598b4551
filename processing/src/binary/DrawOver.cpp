/*
 * Copies a rectangle of pixels between two QImages of the same format, after checking that the
 * areas match in size and lie inside their images. Formats with whole bytes per pixel are copied
 * row by row in place; others go through BinaryImage and a raster operation, and the result
 * replaces dst.
 */
#include "imageproc/DrawOver.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "imageproc/BinaryImage.h"
#include "imageproc/RasterOp.h"

namespace imageproc {

void drawOver(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect) {
  if (dstRect.size() != srcRect.size()) {
    throw std::invalid_argument("drawOver: source and destination areas have different sizes");
  }
  if (dst.format() != src.format()) {
    throw std::invalid_argument("drawOver: source and destination have different formats");
  }
  if (dst.rect().intersected(dstRect) != dstRect) {
    throw std::invalid_argument("drawOver: destination area exceeds the image");
  }
  if (src.rect().intersected(srcRect) != srcRect) {
    throw std::invalid_argument("drawOver: source area exceeds the image");
  }
  // Holding the source keeps its pixels if dst is the same image.
  const QImage source = src;
  const int depth = dst.depth();
  if (depth % 8 == 0) {
    // Width and height are used as unsigned byte counts below, so empty areas leave first.
    if (dstRect.isEmpty()) return;
    const size_t bytes = static_cast<size_t>(dstRect.width()) * static_cast<size_t>(depth / 8);
    const size_t dx = static_cast<size_t>(dstRect.left()) * static_cast<size_t>(depth / 8);
    const size_t sx = static_cast<size_t>(srcRect.left()) * static_cast<size_t>(depth / 8);
    for (int i = 0; i < dstRect.height(); ++i) {
      uchar* d = dst.scanLine(dstRect.top() + i);
      const uchar* s = source.constScanLine(srcRect.top() + i);
      std::memmove(d + dx, s + sx, bytes);
    }
    return;
  }
  // The level 128 plays no part for 1-bit formats, which BinaryImage reads by colour table.
  BinaryImage target(dst, 128);
  const BinaryImage from(source, 128);
  rasterOp<RopSrc>(target, dstRect, from, srcRect.topLeft());
  const QImage result = target.asQImage().convertToFormat(dst.format());
  // A null result from a non-null target means the conversion could not allocate its image.
  if (result.isNull() && !target.isNull()) throw std::bad_alloc();
  dst = result;
}

}  // namespace imageproc
