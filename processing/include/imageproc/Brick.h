#ifndef IMAGEPROC_BRICK_H_
#define IMAGEPROC_BRICK_H_

#include <QPoint>
#include <QSize>

namespace imageproc {

// Rectangular structuring element, given by the offsets of its cells from
// its origin (inclusive on both ends).
class Brick {
 public:
  // Origin at the centre; an even side puts it right of / below the middle.
  explicit Brick(const QSize& size)
      : m_minX(-(size.width() / 2)),
        m_maxX(size.width() - size.width() / 2 - 1),
        m_minY(-(size.height() / 2)),
        m_maxY(size.height() - size.height() / 2 - 1) {}

  Brick(const QSize& size, const QPoint& origin)
      : m_minX(-origin.x()),
        m_maxX(size.width() - origin.x() - 1),
        m_minY(-origin.y()),
        m_maxY(size.height() - origin.y() - 1) {}

  Brick(int minX, int minY, int maxX, int maxY)
      : m_minX(minX), m_maxX(maxX), m_minY(minY), m_maxY(maxY) {}

  int minX() const { return m_minX; }
  int maxX() const { return m_maxX; }
  int minY() const { return m_minY; }
  int maxY() const { return m_maxY; }
  int width() const { return m_maxX - m_minX + 1; }
  int height() const { return m_maxY - m_minY + 1; }
  bool isEmpty() const { return m_maxX < m_minX || m_maxY < m_minY; }

  void flip() {
    const int minX = m_minX, minY = m_minY;
    m_minX = -m_maxX;
    m_maxX = -minX;
    m_minY = -m_maxY;
    m_maxY = -minY;
  }

  Brick flipped() const {
    Brick b(*this);
    b.flip();
    return b;
  }

 private:
  int m_minX;
  int m_maxX;
  int m_minY;
  int m_maxY;
};

}  // namespace imageproc

#endif
