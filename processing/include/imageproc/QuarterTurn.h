#ifndef IMAGEPROC_QUARTERTURN_H_
#define IMAGEPROC_QUARTERTURN_H_

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

namespace imageproc {

// Rotation of a page by 0, 90, 180 or 270 degrees.
class QuarterTurn {
 public:
  explicit QuarterTurn(int degrees = 0) : m_degrees(degrees) {}

  int toDegrees() const { return m_degrees; }

  // Rotates an image of the given (unrotated) size and moves it back into
  // the positive quadrant. Angles other than the four give the identity.
  QTransform mapping(const QSizeF& size) const;

  QuarterTurn next() const;
  QuarterTurn previous() const;

  QPointF mapPoint(const QPointF& p, const QSizeF& size) const;
  QPointF unmapPoint(const QPointF& p, const QSizeF& size) const;
  QSize mapSize(const QSize& size) const;
  QSizeF mapSize(const QSizeF& size) const;

  bool operator==(const QuarterTurn& o) const { return m_degrees == o.m_degrees; }
  bool operator!=(const QuarterTurn& o) const { return m_degrees != o.m_degrees; }

 private:
  int m_degrees;
};

// scale(to width / from width, to height / from height).
QTransform sizeScaling(const QSizeF& from, const QSizeF& to);

}  // namespace imageproc

#endif
