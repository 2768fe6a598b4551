/*
 * Fits a polynomial to a run of bytes and evaluates it into another run. Both sides spread their
 * positions evenly from 1 to 2 whatever the count, so a curve fitted on one length can be output
 * at another. If the fit fails, the coefficients are zero and output writes zero clamped to the
 * bounds.
 */
#include "imageproc/PolynomialLine.h"

#include <QSize>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "LeastSquaresFit.h"

namespace imageproc {

PolynomialLine::PolynomialLine(int degree, const uint8_t* values, int numValues, int step) {
  if (degree < 0) throw std::invalid_argument("PolynomialLine: degree is invalid");
  if (numValues <= 0) throw std::invalid_argument("PolynomialLine: no data points");
  // The solver needs at least as many equations as unknowns: three values with degree 5 requested
  // get degree 2.
  if (numValues < degree + 1) degree = numValues - 1;

  const int terms = degree + 1;
  const size_t n = static_cast<size_t>(numValues);
  std::vector<double> matrix(n * static_cast<size_t>(terms));
  std::vector<double> rhs(n);
  const uint8_t* p = values;
  for (size_t i = 0; i < n; ++i, p += step) {
    const double x = numValues > 1 ? 1.0 + static_cast<double>(i) / (numValues - 1) : 1.0;
    double pow = 1.0;
    double* row = &matrix[i * static_cast<size_t>(terms)];
    for (int j = 0; j < terms; ++j) {
      row[j] = pow;
      pow *= x;
    }
    rhs[i] = *p;
  }
  m_coeffs.assign(static_cast<size_t>(terms), 0.0);
  m_valid = leastSquaresFit(QSize(terms, numValues), matrix.data(), m_coeffs.data(), rhs.data());
}

void PolynomialLine::output(uint8_t* values, int numValues, int step) const {
  output(values, numValues, step, packBounds(0, 255));
}

void PolynomialLine::output(uint8_t* values, int numValues, int step, uint16_t bounds) const {
  if (numValues <= 0) return;
  // The low byte is the lower limit, the high byte the upper one. The lower is tested first below,
  // so it wins if the two are crossed.
  const int lower = bounds & 0xFF;
  const int upper = bounds >> 8;
  uint8_t* p = values;
  for (int i = 0; i < numValues; ++i, p += step) {
    const double x = numValues > 1 ? 1.0 + static_cast<double>(i) / (numValues - 1) : 1.0;
    double sum = 0.0, pow = 1.0;
    for (double c : m_coeffs) {
      sum += c * pow;
      pow *= x;
    }
    const double v = std::floor(sum + 0.5);
    int out;
    // NaN fails both comparisons and must not reach the cast to int.
    if (std::isnan(v)) {
      out = lower;
    } else if (lower > v) {
      out = lower;
    } else if (v > upper) {
      out = upper;
    } else {
      out = static_cast<int>(v);
    }
    *p = static_cast<uint8_t>(out);
  }
}

}  // namespace imageproc
