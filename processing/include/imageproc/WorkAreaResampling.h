// Resampling of a page into its work area with a plain copy for the common
// case of a whole-pixel shift (the usual identity geometry): every output
// pixel then covers exactly one source pixel, so the area-weighted
// resamplers would give the same bytes.
#ifndef IMAGEPROC_WORKAREARESAMPLING_H_
#define IMAGEPROC_WORKAREARESAMPLING_H_

#include <QImage>
#include <QRect>
#include <QTransform>

#include "imageproc/GreyPlane.h"
#include "imageproc/Transform.h"

namespace imageproc {

// True when xform is a translation by whole pixels and dstRect maps back
// inside src.
bool isWholePixelCopy(const QSize& srcSize, const QTransform& xform, const QRect& dstRect);

// transform(src, xform, dstRect, outside, 0.9 x 0.9), copying for RGB32 and
// grey sources when isWholePixelCopy.
QImage resampleToWorkArea(const QImage& src, const QTransform& xform, const QRect& dstRect,
                          OutsideFill outside);
// transformToGray(...) likewise, copying for 8-bit grey sources.
GreyPlane resampleGreyToWorkArea(const QImage& src, const QTransform& xform, const QRect& dstRect,
                                 OutsideFill outside);

}  // namespace imageproc

#endif
