#ifndef IMAGEPROC_POLYGONRASTERIZER_H_
#define IMAGEPROC_POLYGONRASTERIZER_H_

#include <QImage>
#include <QPolygonF>
#include <Qt>
#include <cstdint>

#include "imageproc/BinaryImage.h"
#include "imageproc/BitColour.h"

namespace imageproc {

// Paints a polygon in floating-point pixel coordinates: the pixels whose
// centres lie inside it, or every other pixel of the image. The polygon need
// not be closed, may leave the image and may cross itself; the fill rule
// decides what is inside. Vertices are first rounded to a 1/4096 grid.
class PolygonRasterizer {
 public:
  static void fill(BinaryImage& image, BitColour colour, const QPolygonF& poly,
                   Qt::FillRule fillRule);
  static void fillOutside(BinaryImage& image, BitColour colour, const QPolygonF& poly,
                          Qt::FillRule fillRule);
  // Grey targets: Format_Indexed8 with an all-grey colour table.
  static void grayFill(QImage& image, uint8_t value, const QPolygonF& poly, Qt::FillRule fillRule);
  static void grayFillOutside(QImage& image, uint8_t value, const QPolygonF& poly,
                              Qt::FillRule fillRule);
};

}  // namespace imageproc

#endif
