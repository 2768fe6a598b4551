#ifndef IMAGEPROC_DRAWOVER_H_
#define IMAGEPROC_DRAWOVER_H_

#include <QImage>
#include <QRect>

namespace imageproc {

// Copies srcRect of src onto dstRect of dst (same size, same format). One-bit
// images go through black and white (threshold 128) and come back with an
// opaque white / opaque black colour table.
void drawOver(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect);

}  // namespace imageproc

#endif
