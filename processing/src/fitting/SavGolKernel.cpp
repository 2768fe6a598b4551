/*
 * Finds smoothing weights by least squares, fitting a polynomial to an impulse placed at the key
 * point. The constructor reduces the design matrix to an upper triangle and keeps the rotations it
 * used. recalcForKeyPoint, called by the constructor and by setKeyPoint, replays them on the
 * impulse, solves for the coefficients and evaluates the polynomial over the window into m_kernel.
 * applyAt then only reads m_kernel.
 */
#include "SavGolKernel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace imageproc {

SavGolKernel::SavGolKernel(const QSize& size, const QPoint& keyPoint, int horDegree, int vertDegree)
    : m_horDegree(horDegree),
      m_vertDegree(vertDegree),
      m_width(size.width()),
      m_height(size.height()),
      m_numTerms(0),
      m_numDataPoints(0) {
  if (m_width < 1 || m_height < 1) throw std::invalid_argument("SavGolKernel: invalid size");
  if (horDegree < 0) throw std::invalid_argument("SavGolKernel: invalid hor_degree");
  if (vertDegree < 0) throw std::invalid_argument("SavGolKernel: invalid vert_degree");
  const long long terms = (horDegree + 1LL) * (vertDegree + 1LL);
  const long long points = static_cast<long long>(m_width) * m_height;
  // Fewer distinct columns or rows than the degree needs makes the design
  // matrix rank deficient even when there are enough points.
  if (points < terms || m_width < horDegree + 1LL || m_height < vertDegree + 1LL) {
    throw std::invalid_argument("SavGolKernel: too high degree for this amount of data");
  }
  m_numTerms = static_cast<int>(terms);
  m_numDataPoints = static_cast<int>(points);

  const size_t T = static_cast<size_t>(m_numTerms);
  const size_t N = static_cast<size_t>(m_numDataPoints);
  m_equations.resize(N * T);
  m_dataPoints.resize(N);
  m_coefficients.resize(T);
  m_kernel.resize(N);

  // Design matrix: one row per window pixel (1-based), terms y^k x^l.
  double* row = m_equations.data();
  for (int y = 1; y <= m_height; ++y) {
    for (int x = 1; x <= m_width; ++x) {
      double yk = 1.0;
      for (int k = 0; k <= m_vertDegree; ++k) {
        double term = yk;
        for (int l = 0; l <= m_horDegree; ++l) {
          *row++ = term;
          term *= x;
        }
        yk *= y;
      }
    }
  }

  // QR by Givens rotations, recorded for later key points.
  m_rotations.reserve((N - T) * T + T * (T - 1) / 2);
  // Column c takes N - 1 - c rotations, which adds up to the reserved size: a 5x5 window with both
  // degrees 2 has N = 25, T = 9 and 24 + 23 + ... + 16 = 180.
  for (int c = 0; c < m_numTerms; ++c) {
    for (int r = c + 1; r < m_numDataPoints; ++r) {
      const double p = eq(c, c);
      const double t = eq(r, c);
      double sine, cosine;
      // An entry that is already zero still records an identity rotation, because the replay takes
      // exactly one rotation for each (c, r) pair.
      if (t == 0.0) {
        m_rotations.emplace_back(0.0, 1.0);
        continue;
      }
      if (p == 0.0) {
        sine = t < 0.0 ? -1.0 : 1.0;
        cosine = 0.0;
        eq(c, c) = std::fabs(t);
      } else if (std::fabs(t) > std::fabs(p)) {
        // Dividing the smaller magnitude by the larger keeps |q| below 1. With p = 3 and t = 4, q
        // is 0.75, f 1.25, sine 0.8, cosine 0.6 and the pivot becomes 5; giving f the sign of t
        // keeps the pivot positive.
        const double q = p / t;
        double f = std::sqrt(1.0 + q * q);
        if (t < 0.0) f = -f;
        sine = 1.0 / f;
        cosine = q / f;
        eq(c, c) = t * f;
      } else {
        const double q = t / p;
        double f = std::sqrt(1.0 + q * q);
        if (p < 0.0) f = -f;
        cosine = 1.0 / f;
        sine = q / f;
        eq(c, c) = p * f;
      }
      eq(r, c) = 0.0;
      for (int j = c + 1; j < m_numTerms; ++j) {
        const double a = eq(r, j);
        const double b = eq(c, j);
        eq(r, j) = a * cosine - b * sine;
        eq(c, j) = a * sine + b * cosine;
      }
      m_rotations.emplace_back(sine, cosine);
    }
  }

  recalcForKeyPoint(keyPoint);
}

void SavGolKernel::setKeyPoint(const QPoint& keyPoint) { recalcForKeyPoint(keyPoint); }

// The fit maps samples to fitted values through a symmetric matrix, so the value fitted at pixel i
// to an impulse at the key point is also the weight of pixel i for that key point. The range check
// comes first, so a throw from setKeyPoint leaves the old weights in place.
void SavGolKernel::recalcForKeyPoint(const QPoint& keyPoint) {
  if (keyPoint.x() < 0 || keyPoint.x() >= m_width || keyPoint.y() < 0 || keyPoint.y() >= m_height) {
    throw std::invalid_argument("SavGolKernel: key point is outside the window");
  }
  std::fill(m_dataPoints.begin(), m_dataPoints.end(), 0.0);
  m_dataPoints[static_cast<size_t>(keyPoint.y()) * m_width + keyPoint.x()] = 1.0;

  // These loops must visit (c, r) in the constructor's order, since the rotations carry no index.
  auto rot = m_rotations.cbegin();
  for (int c = 0; c < m_numTerms; ++c) {
    for (int r = c + 1; r < m_numDataPoints; ++r, ++rot) {
      const double sine = rot->first, cosine = rot->second;
      const double a = m_dataPoints[static_cast<size_t>(r)];
      const double b = m_dataPoints[static_cast<size_t>(c)];
      m_dataPoints[static_cast<size_t>(r)] = a * cosine - b * sine;
      m_dataPoints[static_cast<size_t>(c)] = a * sine + b * cosine;
    }
  }

  // Back substitution runs from the last row up, because row i needs the coefficients after it.
  for (int i = m_numTerms - 1; i >= 0; --i) {
    double sum = 0.0;
    for (int j = i + 1; j < m_numTerms; ++j) sum += eq(i, j) * m_coefficients[static_cast<size_t>(j)];
    m_coefficients[static_cast<size_t>(i)] = (m_dataPoints[static_cast<size_t>(i)] - sum) / eq(i, i);
  }

  float* out = m_kernel.data();
  for (int y = 1; y <= m_height; ++y) {
    for (int x = 1; x <= m_width; ++x) {
      double sum = 0.0;
      double yk = 1.0;
      size_t m = 0;
      for (int k = 0; k <= m_vertDegree; ++k) {
        double term = yk;
        for (int l = 0; l <= m_horDegree; ++l, ++m) {
          sum += m_coefficients[m] * term;
          term *= x;
        }
        yk *= y;
      }
      *out++ = static_cast<float>(sum);
    }
  }
}

void SavGolKernel::applyAt(uint8_t* dst, const uint8_t* srcTopLeft, int srcBpl) const {
  float sum = 0.5f;
  const float* w = m_kernel.data();
  const uint8_t* line = srcTopLeft;
  for (int y = 0; y < m_height; ++y, line += srcBpl) {
    for (int x = 0; x < m_width; ++x) sum += line[x] * *w++;
  }
  // NaN, infinities and sums from 256 up bypass the int conversion: NaN and -infinity give 0, the
  // others 255.
  const int v = std::isfinite(sum) && sum < 256.0f ? static_cast<int>(sum) : (sum > 0.0f ? 255 : 0);
  *dst = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace imageproc
