// Evening out the illumination of a photographed grey page: the bare paper
// is estimated by a smooth surface and the page divided by it.
#ifndef IMAGEPROC_BACKGROUNDESTIMATION_H_
#define IMAGEPROC_BACKGROUNDESTIMATION_H_

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QTransform>

#include "imageproc/GreyPlane.h"
#include "imageproc/PolynomialSurface.h"

namespace imageproc {

class DebugImages;
class TaskStatus;

// Resamples the grey source through xform into dstRect, fits the paper
// under the page area (source coordinates) and divides by it. The result
// has dstRect's size. When no paper surface can be fitted (page under 2 px
// a side, no paper pixel, a failed fit or a black surface) the resampled
// page is returned as it is and the background is white. background, when
// given, receives the estimate.
GreyPlane flattenIlluminationGrey(const TaskStatus& status, const QImage& src, const QPolygonF& area,
                                  const QTransform& xform, const QRect& dstRect,
                                  QImage* background = nullptr, DebugImages* dbg = nullptr);

// The paper surface of a grey picture, fitted on a copy scaled to fit
// 300 x 300, under the area polygon (empty = all of it); the caller renders
// it at the picture's size. The constant white surface when none can be
// fitted.
PolynomialSurface fitBackground(const QImage& image, const QPolygonF& area, const TaskStatus& status,
                                DebugImages* dbg = nullptr);

}  // namespace imageproc

#endif
