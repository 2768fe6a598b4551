#ifndef IMAGEPROC_POLYNOMIALSURFACE_H_
#define IMAGEPROC_POLYNOMIALSURFACE_H_

#include <QImage>
#include <QSize>
#include <vector>

namespace imageproc {

class BinaryImage;

// Least-squares polynomial surface through the pixels of a grey image, with
// x and y normalised to 0..1 over the image (0 for a side of one pixel) and
// pixel values taken as level / 255. The coefficient of yn^k * xn^l is at
// k * (horizontal degree + 1) + l.
class PolynomialSurface {
 public:
  // Fits every pixel. Images that are not 8-bit are converted to grey first.
  // Throws std::invalid_argument for a negative degree.
  PolynomialSurface(int horDegree, int vertDegree, const QImage& image);
  // Fits the pixels under black mask pixels. Throws std::invalid_argument
  // for a negative degree or a mask of another size.
  PolynomialSurface(int horDegree, int vertDegree, const QImage& image, const BinaryImage& mask);

  // The surface over its whole span as an 8-bit grey image (grey palette);
  // a null image for a size below 1 x 1.
  QImage render(const QSize& size) const;

  // False when the data points did not determine the surface (for instance
  // all on one row with a vertical degree above 0). The coefficients are
  // then zero and render() gives black: callers must fall back on something
  // else. No data point at all is not a failure: the surface is constant 0.
  bool isValid() const { return m_valid; }
  const std::vector<double>& coefficients() const { return m_coeffs; }
  int horizontalDegree() const { return m_horDegree; }
  int verticalDegree() const { return m_vertDegree; }

 private:
  void fit(const QImage& image, const BinaryImage* mask);

  std::vector<double> m_coeffs;
  int m_horDegree;
  int m_vertDegree;
  bool m_valid = true;
};

}  // namespace imageproc

#endif
