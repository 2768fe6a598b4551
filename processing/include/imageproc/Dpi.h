#ifndef IMAGEPROC_DPI_H_
#define IMAGEPROC_DPI_H_

#include <QImage>
#include <QSize>

namespace imageproc {

// Nearest integer, halves upward (-2.5 -> -2, 2.5 -> 3); clamped to the int
// range, NaN gives 0.
int roundHalfUp(double x);

class DotsPerMetre;

// Horizontal and vertical dots per inch. Null when either value is below 2.
class DotsPerInch {
 public:
  DotsPerInch() : m_horizontal(0), m_vertical(0) {}
  DotsPerInch(int horizontal, int vertical) : m_horizontal(horizontal), m_vertical(vertical) {}
  explicit DotsPerInch(const DotsPerMetre& dpm);

  int horizontal() const { return m_horizontal; }
  int vertical() const { return m_vertical; }
  QSize toSize() const { return QSize(m_horizontal, m_vertical); }

  bool isNull() const { return m_horizontal < 2 || m_vertical < 2; }
  // Itself, or (-1, -1) when null.
  DotsPerInch validated() const { return isNull() ? DotsPerInch(-1, -1) : *this; }

  bool operator==(const DotsPerInch& o) const {
    return m_horizontal == o.m_horizontal && m_vertical == o.m_vertical;
  }
  bool operator!=(const DotsPerInch& o) const { return !(*this == o); }

 private:
  int m_horizontal;
  int m_vertical;
};

// Dots per metre, as stored in a QImage.
class DotsPerMetre {
 public:
  DotsPerMetre() : m_horizontal(0), m_vertical(0) {}
  DotsPerMetre(int horizontal, int vertical) : m_horizontal(horizontal), m_vertical(vertical) {}
  explicit DotsPerMetre(const QImage& image)
      : m_horizontal(image.dotsPerMeterX()), m_vertical(image.dotsPerMeterY()) {}
  explicit DotsPerMetre(const DotsPerInch& dpi);

  int horizontal() const { return m_horizontal; }
  int vertical() const { return m_vertical; }
  QSize toSize() const { return QSize(m_horizontal, m_vertical); }

  // Null when the dots per inch made from it are null.
  bool isNull() const { return DotsPerInch(*this).isNull(); }
  DotsPerMetre validated() const { return isNull() ? DotsPerMetre(-1, -1) : *this; }

  bool operator==(const DotsPerMetre& o) const {
    return m_horizontal == o.m_horizontal && m_vertical == o.m_vertical;
  }
  bool operator!=(const DotsPerMetre& o) const { return !(*this == o); }

 private:
  int m_horizontal;
  int m_vertical;
};

}  // namespace imageproc

#endif
