#ifndef IMAGEPROC_POLYGONTOOLS_H_
#define IMAGEPROC_POLYGONTOOLS_H_

#include <QPointF>
#include <QPolygonF>
#include <QVector>

namespace imageproc {

class PolygonTools {
 public:
  // Grid step and comparison tolerance, in pixels.
  static constexpr double kGrid = 1.0 / 4096.0;

  // x and y rounded to the grid: floor(v * 4096 + 0.5) / 4096.
  static QPointF roundToGrid(const QPointF& p);
  static QPolygonF roundToGrid(const QPolygonF& poly);

  // Closed convex hull by the monotone chain; collinear points are dropped.
  static QPolygonF convexHull(QVector<QPointF> points);

  // Whether the two outlines consist of the same sides within the grid
  // tolerance, whatever their starting vertex and direction.
  static bool nearlyEqual(const QPolygonF& a, const QPolygonF& b);
};

}  // namespace imageproc

#endif
