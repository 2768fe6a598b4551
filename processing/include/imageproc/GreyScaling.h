#ifndef IMAGEPROC_GREYSCALING_H_
#define IMAGEPROC_GREYSCALING_H_

#include <QSize>

#include "imageproc/GreyPlane.h"

namespace imageproc {

// Scales a grey plane to dstSize: a copy, a box average for integer
// reductions, block replication for integer enlargements, bilinear
// interpolation for other enlargements, otherwise an area average in 1/32
// pixel units. A zero width or height gives a null plane.
GreyPlane scaleToGray(const GreyPlane& src, const QSize& dstSize);

}  // namespace imageproc

#endif
