/*
 * Maps points and sizes through turns by multiples of 90 degrees, keeping the turned picture's
 * top-left corner at the origin.
 */
#include "imageproc/QuarterTurn.h"

namespace imageproc {

// QTransform applies the call made last first, so points are rotated and then shifted back into
// view. At 90 degrees (x, y) becomes (height - y, x): in a 100 by 200 picture, (0, 0) goes to
// (200, 0).
QTransform QuarterTurn::mapping(const QSizeF& size) const {
  QTransform t;
  switch (m_degrees) {
    case 90:
      t.translate(size.height(), 0);
      t.rotate(90);
      break;
    case 180:
      t.translate(size.width(), size.height());
      t.rotate(180);
      break;
    case 270:
      t.translate(0, size.width());
      t.rotate(270);
      break;
    default:
      break;
  }
  return t;
}

QuarterTurn QuarterTurn::next() const { return QuarterTurn(m_degrees == 270 ? 0 : m_degrees + 90); }

QuarterTurn QuarterTurn::previous() const { return QuarterTurn(m_degrees == 0 ? 270 : m_degrees - 90); }

QPointF QuarterTurn::mapPoint(const QPointF& p, const QSizeF& size) const { return mapping(size).map(p); }

QPointF QuarterTurn::unmapPoint(const QPointF& p, const QSizeF& size) const {
  return mapping(size).inverted().map(p);
}

QSize QuarterTurn::mapSize(const QSize& size) const {
  return (m_degrees == 90 || m_degrees == 270) ? size.transposed() : size;
}

QSizeF QuarterTurn::mapSize(const QSizeF& size) const {
  return (m_degrees == 90 || m_degrees == 270) ? size.transposed() : size;
}

// Divides by both dimensions of from, so neither may be zero.
QTransform sizeScaling(const QSizeF& from, const QSizeF& to) {
  return QTransform::fromScale(to.width() / from.width(), to.height() / from.height());
}

}  // namespace imageproc
