#ifndef IMAGEPROC_TRANSFORM_H_
#define IMAGEPROC_TRANSFORM_H_

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QTransform>

#include "imageproc/GreyPlane.h"

namespace imageproc {

// What the resamplers assume outside the source image.
struct OutsideFill {
  enum Flag {
    UseColour = 1,      // wholly outside pixels take the colour
    UseNearest = 2,     // wholly outside pixels copy the nearest source pixel
    IgnoreOutside = 4,  // the outside part of a footprint does not count
  };

  OutsideFill(int flags, QRgb colour) : flags(flags), colour(colour) {}

  int flags;
  QRgb colour;
};

// Maps every pixel of dstRect (in the coordinates xform maps the source
// into) back into the source and averages the source pixels under its
// footprint, weighted by area in 1/32 pixel units. Grey Indexed8 sources give
// a grey image, sources with alpha (or a translucent outside colour) ARGB32,
// everything else RGB32.
QImage transform(const QImage& src, const QTransform& xform, const QRect& dstRect,
                 OutsideFill outside, const QSizeF& minMappingArea = QSizeF(0.9, 0.9));

// The same on the grey version of the source.
GreyPlane transformToGray(const QImage& src, const QTransform& xform, const QRect& dstRect,
                          OutsideFill outside, const QSizeF& minMappingArea = QSizeF(0.9, 0.9));

}  // namespace imageproc

#endif
