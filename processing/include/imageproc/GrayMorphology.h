#ifndef IMAGEPROC_GRAYMORPHOLOGY_H_
#define IMAGEPROC_GRAYMORPHOLOGY_H_

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "imageproc/Brick.h"
#include "imageproc/GreyPlane.h"

namespace imageproc {

// Grey morphology in which dark values spread like black ones: dilation
// takes the minimum of the source values at P - b, erosion the maximum.
// Areas and outside values work as for the binary operations.
GreyPlane dilateGray(const GreyPlane& src, const Brick& brick, const QRect& dstArea,
                     uint8_t outside);
GreyPlane dilateGray(const GreyPlane& src, const Brick& brick, uint8_t outside);
GreyPlane erodeGray(const GreyPlane& src, const Brick& brick, const QRect& dstArea,
                    uint8_t outside);
GreyPlane erodeGray(const GreyPlane& src, const Brick& brick, uint8_t outside);

// erodeGray by the centred brick, then dilateGray by its flip.
GreyPlane openGray(const GreyPlane& src, const QSize& brickSize, const QRect& dstArea,
                   uint8_t outside);
GreyPlane openGray(const GreyPlane& src, const QSize& brickSize, uint8_t outside);
// dilateGray by the centred brick, then erodeGray by its flip.
GreyPlane closeGray(const GreyPlane& src, const QSize& brickSize, const QRect& dstArea,
                    uint8_t outside);
GreyPlane closeGray(const GreyPlane& src, const QSize& brickSize, uint8_t outside);

// Single passes: out[x] = min (or max) of in[x + s0 .. x + s1] along rows
// (or columns), for every pixel of dst. The offsets come from the origins:
// dst pixel (x, y) stands for position dstOrigin + (x, y), src pixel (u, v)
// for srcOrigin + (u, v); s0..s1 is the window in positions relative to the
// dst pixel. All inputs must lie inside src.
void minRows(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
             const QPoint& srcOrigin, int s0, int s1);
void maxRows(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
             const QPoint& srcOrigin, int s0, int s1);
void minColumns(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
                const QPoint& srcOrigin, int s0, int s1);
void maxColumns(GreyPlane& dst, const QPoint& dstOrigin, const GreyPlane& src,
                const QPoint& srcOrigin, int s0, int s1);

}  // namespace imageproc

#endif
