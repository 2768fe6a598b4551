/*
 * Fits a two-variable polynomial to the grey levels of an image, or to those under a mask's black
 * pixels, and renders it at a chosen size. fit() builds one equation per pixel and solves them by
 * least squares; render() evaluates the stored coefficients. Both rely on coordinates and levels
 * scaled to 0 to 1 and on the same coefficient order, so a change to one of these must be made in
 * both.
 */
#include "imageproc/PolynomialSurface.h"

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "LeastSquaresFit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"

namespace imageproc {

namespace {

void checkDegrees(int horDegree, int vertDegree) {
  if (horDegree < 0) throw std::invalid_argument("PolynomialSurface: horizontal degree is invalid");
  if (vertDegree < 0) throw std::invalid_argument("PolynomialSurface: vertical degree is invalid");
}

QImage eightBit(const QImage& image) {
  // A null image passes through, as fit() turns it into a constant surface.
  if (image.isNull() || image.depth() == 8) return image;
  return toGreyPlane(image).image();
}

// Powers 0..degree of v by repeated multiplication.
void powers(double v, int degree, double* out) {
  double p = 1.0;
  for (int i = 0; i <= degree; ++i) {
    out[i] = p;
    p *= v;
  }
}

}  // namespace

PolynomialSurface::PolynomialSurface(int horDegree, int vertDegree, const QImage& image)
    : m_horDegree(horDegree), m_vertDegree(vertDegree) {
  checkDegrees(horDegree, vertDegree);
  fit(eightBit(image), nullptr);
}

PolynomialSurface::PolynomialSurface(int horDegree, int vertDegree, const QImage& image,
                                     const BinaryImage& mask)
    : m_horDegree(horDegree), m_vertDegree(vertDegree) {
  checkDegrees(horDegree, vertDegree);
  if (image.size() != mask.size()) {
    throw std::invalid_argument("PolynomialSurface: image and mask have different sizes");
  }
  fit(eightBit(image), &mask);
}

void PolynomialSurface::fit(const QImage& image, const BinaryImage* mask) {
  const int w = image.width();
  const int h = image.height();
  size_t numPoints = 0;
  if (!image.isNull()) {
    numPoints = mask ? static_cast<size_t>(mask->blackPixelCount())
                     : static_cast<size_t>(w) * static_cast<size_t>(h);
  }
  // Without points the surface becomes the constant 0, which renders as level 0.
  if (numPoints == 0) {
    m_horDegree = 0;
    m_vertDegree = 0;
    m_coeffs.assign(1, 0.0);
    return;
  }
  // Lowers the higher degree, the vertical one on a tie, until there are enough points. With 5
  // points, degrees 3 and 3 go from 16 terms through 12, 9 and 6 and stop at 1 and 1 with 4.
  // Degrees 0 and 0 need one point, so neither goes negative.
  while (numPoints < static_cast<size_t>(m_horDegree + 1) * static_cast<size_t>(m_vertDegree + 1)) {
    if (m_vertDegree >= m_horDegree) {
      --m_vertDegree;
    } else {
      --m_horDegree;
    }
  }

  const int hd = m_horDegree, vd = m_vertDegree;
  const size_t terms = static_cast<size_t>(hd + 1) * static_cast<size_t>(vd + 1);
  std::vector<double> matrix(numPoints * terms);
  std::vector<double> rhs(numPoints);
  std::vector<double> xp(static_cast<size_t>(hd + 1)), yp(static_cast<size_t>(vd + 1));
  // A side of one pixel gets scale 0, which avoids a division by zero.
  const double xs = w > 1 ? 1.0 / (w - 1) : 0.0;
  const double ys = h > 1 ? 1.0 / (h - 1) : 0.0;

  double* row = matrix.data();
  size_t point = 0;
  // Writes the next matrix row and rhs entry; yp must already hold the powers for the current y.
  // Horizontal powers vary fastest, so coefficient m belongs to x power m % (hd + 1) and y power m
  // / (hd + 1).
  auto addPoint = [&](int x, uint8_t level) {
    powers(x * xs, hd, xp.data());
    for (int k = 0; k <= vd; ++k) {
      for (int l = 0; l <= hd; ++l) *row++ = yp[static_cast<size_t>(k)] * xp[static_cast<size_t>(l)];
    }
    rhs[point++] = level / 255.0;
  };

  const int wpl = mask ? mask->wordsPerLine() : 0;
  for (int y = 0; y < h; ++y) {
    powers(y * ys, vd, yp.data());
    const uint8_t* line = image.constScanLine(y);
    if (!mask) {
      for (int x = 0; x < w; ++x) addPoint(x, line[x]);
      continue;
    }
    const uint32_t* words = mask->data() + static_cast<size_t>(y) * static_cast<size_t>(wpl);
    for (int i = 0; i < wpl; ++i) {
      uint32_t word = words[i];
      // Padding bits past the image width must not become points: the matrix has rows only for the
      // counted black pixels.
      if (i == wpl - 1) word &= mask->lastWordMask();
      while (word) {
        // The leftmost pixel is the highest bit, so bit 3 of word 1 is x = 35. The loop condition
        // keeps zero from __builtin_clz, which is undefined for it.
        const int bit = __builtin_clz(word);
        const int x = i * 32 + bit;
        addPoint(x, line[x]);
        word &= ~(uint32_t(0x80000000u) >> bit);
      }
    }
  }

  m_coeffs.assign(terms, 0.0);
  m_valid = leastSquaresFit(QSize(static_cast<int>(terms), static_cast<int>(numPoints)), matrix.data(),
                            m_coeffs.data(), rhs.data());
}

QImage PolynomialSurface::render(const QSize& size) const {
  if (size.width() < 1 || size.height() < 1) return QImage();
  GreyPlane out(size);
  const int w = size.width(), h = size.height();
  const int hd = m_horDegree, vd = m_vertDegree;
  const size_t terms = static_cast<size_t>(hd + 1) * static_cast<size_t>(vd + 1);
  const double xs = w > 1 ? 1.0 / (w - 1) : 0.0;
  const double ys = h > 1 ? 1.0 / (h - 1) : 0.0;
  const size_t W = static_cast<size_t>(w);

  // Column table, term-major so that the pixel loop runs along x.
  std::vector<float> colTable(terms * W);
  std::vector<double> xp(static_cast<size_t>(hd + 1));
  for (int x = 0; x < w; ++x) {
    powers(x * xs, hd, xp.data());
    for (size_t m = 0; m < terms; ++m) colTable[m * W + static_cast<size_t>(x)] = static_cast<float>(xp[m % (hd + 1)]);
  }

  std::vector<float> rowTable(terms);
  std::vector<double> yp(static_cast<size_t>(vd + 1));
  std::vector<float> acc(W);
  // Half a grey level on the 0 to 1 scale, so that the truncation below rounds to nearest.
  const float half = 0.0019607844f;
  for (int y = 0; y < h; ++y) {
    powers(y * ys, vd, yp.data());
    for (size_t m = 0; m < terms; ++m) {
      rowTable[m] = static_cast<float>(m_coeffs[m] * yp[m / (hd + 1)]);
    }
    float* a = acc.data();
    for (size_t x = 0; x < W; ++x) a[x] = half;
    // Adding one term at a time across the whole row gives an inner loop that vectorises easily.
    for (size_t m = 0; m < terms; ++m) {
      const float r = rowTable[m];
      const float* c = &colTable[m * W];
      for (size_t x = 0; x < W; ++x) a[x] += r * c[x];
    }
    uint8_t* line = out.scanLine(y);
    for (size_t x = 0; x < W; ++x) {
      const float v = a[x] * 255.0f;
      int i = 0;
      // Casting a float outside the int range is undefined, so such values and NaN keep 0.
      if (v > -2147483648.0f && v < 2147483648.0f) i = static_cast<int>(v);
      line[x] = static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
    }
  }
  return out.image();
}

}  // namespace imageproc
