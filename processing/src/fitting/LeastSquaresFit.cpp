/*
 * Reduces the matrix to upper triangular form with plane rotations, applying each one to rhs as
 * well, then checks the diagonal and solves from the last unknown back to the first. It works in
 * place, and a failure at either stage ends in the same zeroed solution.
 */
#include "LeastSquaresFit.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace imageproc {

bool leastSquaresFit(const QSize& dims, double* matrix, double* solution, double* rhs) {
  const int width = dims.width();
  const int height = dims.height();
  if (width < 0 || height < 0 || height < width) {
    throw std::invalid_argument("leastSquaresFit: invalid dimensions");
  }
  if (width == 0) return true;

  const size_t w = static_cast<size_t>(width);
  auto at = [matrix, w](size_t r, size_t c) -> double& { return matrix[r * w + c]; };

  for (int j = 0; j < width; ++j) {
    for (int i = j + 1; i < height; ++i) {
      const double v = at(i, j);
      if (v == 0.0) continue;
      const double p = at(j, j);
      double c, s;
      if (p == 0.0) {
        c = 0.0;
        s = v < 0.0 ? -1.0 : 1.0;
        at(j, j) = std::fabs(v);
      } else if (std::fabs(v) > std::fabs(p)) {
        // Dividing by the larger of the two keeps t within one, so its square cannot overflow.
        // With p = 3 and v = 4, t = 0.75, u = 1.25, s = 0.8, c = 0.6 and the new diagonal is 5.
        const double t = p / v;
        double u = std::sqrt(t * t + 1.0);
        // The sign of u makes the new diagonal positive.
        if (v < 0.0) u = -u;
        s = 1.0 / u;
        c = t * s;
        at(j, j) = v * u;
      } else {
        const double t = v / p;
        double u = std::sqrt(t * t + 1.0);
        if (p < 0.0) u = -u;
        c = 1.0 / u;
        s = t * c;
        at(j, j) = p * u;
      }
      at(i, j) = 0.0;
      for (int k = j + 1; k < width; ++k) {
        const double h = at(i, k);
        const double l = at(j, k);
        at(i, k) = h * c - l * s;
        at(j, k) = h * s + l * c;
      }
      const double h = rhs[i];
      const double l = rhs[j];
      rhs[i] = h * c - l * s;
      rhs[j] = h * s + l * c;
    }
  }

  // Rank test on the triangular factor: a negligible pivot would turn the
  // back substitution into noise or infinities.
  double largest = 0.0;
  for (int j = 0; j < width; ++j) largest = std::fmax(largest, std::fabs(at(j, j)));
  const double tiny = largest * DBL_EPSILON * static_cast<double>(height);
  bool ok = largest > 0.0 && std::isfinite(largest);
  for (int j = 0; ok && j < width; ++j) {
    // Negated so that a NaN pivot fails too; fmax above skips NaN.
    if (!(std::fabs(at(j, j)) > tiny)) ok = false;
  }

  if (ok) {
    for (int j = width - 1; j >= 0; --j) {
      double sum = 0.0;
      for (int k = j + 1; k < width; ++k) sum += at(j, k) * solution[k];
      solution[j] = (rhs[j] - sum) / at(j, j);
      // The loop may run on after a failure because the zeroing below replaces the coefficients
      // anyway.
      if (!std::isfinite(solution[j])) ok = false;
    }
  }
  if (!ok) {
    for (int j = 0; j < width; ++j) solution[j] = 0.0;
  }
  return ok;
}

}  // namespace imageproc
