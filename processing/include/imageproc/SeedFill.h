#ifndef IMAGEPROC_SEEDFILL_H_
#define IMAGEPROC_SEEDFILL_H_

#include <QImage>

#include "imageproc/BinaryImage.h"
#include "imageproc/Connectivity.h"

namespace imageproc {

// The black mask pixels connected, through black mask pixels, to a pixel
// that is black in both seed and mask. Padding bits of the result are zero.
BinaryImage seedFill(const BinaryImage& seed, const BinaryImage& mask, Connectivity connectivity);

// Grey reconstruction by erosion on 8-bit grey images: every pixel ends at
// the darkest level that reaches it along a path on which the mask is
// nowhere brighter, but never below its own mask value. Changes seed.
void seedFillGrayInPlace(QImage& seed, const QImage& mask, Connectivity connectivity);

// The same on a copy of the seed.
QImage seedFillGray(const QImage& seed, const QImage& mask, Connectivity connectivity);

// The same by whole-image raster passes repeated until nothing changes.
QImage seedFillGraySlow(const QImage& seed, const QImage& mask, Connectivity connectivity);

}  // namespace imageproc

#endif
