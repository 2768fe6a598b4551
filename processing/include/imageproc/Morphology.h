#ifndef IMAGEPROC_MORPHOLOGY_H_
#define IMAGEPROC_MORPHOLOGY_H_

#include <QRect>
#include <QSize>

#include "imageproc/BinaryImage.h"
#include "imageproc/BitColour.h"
#include "imageproc/Brick.h"

namespace imageproc {

// Binary morphology by a brick. The destination area is in source
// coordinates: result pixel (x, y) stands for source position
// (area.left + x, area.top + y). Pixels beyond the source have the outside
// colour. Forms without an area use the whole source rectangle.

// Black where any source pixel at P - b (b a brick offset) is black.
BinaryImage dilateBrick(const BinaryImage& src, const Brick& brick, const QRect& dstArea,
                        BitColour outside);
BinaryImage dilateBrick(const BinaryImage& src, const Brick& brick, BitColour outside);

// Black where all source pixels at P - b are black.
BinaryImage erodeBrick(const BinaryImage& src, const Brick& brick, const QRect& dstArea,
                       BitColour outside);
BinaryImage erodeBrick(const BinaryImage& src, const Brick& brick, BitColour outside);

// Erosion by the centred brick of the size, then dilation by its flip.
BinaryImage openBrick(const BinaryImage& src, const QSize& brickSize, const QRect& dstArea,
                      BitColour outside);
BinaryImage openBrick(const BinaryImage& src, const QSize& brickSize, BitColour outside);

// Dilation by the centred brick of the size, then erosion by its flip.
BinaryImage closeBrick(const BinaryImage& src, const QSize& brickSize, const QRect& dstArea,
                       BitColour outside);
BinaryImage closeBrick(const BinaryImage& src, const QSize& brickSize, BitColour outside);

}  // namespace imageproc

#endif
