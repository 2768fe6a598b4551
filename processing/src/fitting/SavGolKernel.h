#ifndef IMAGEPROC_SAVGOLKERNEL_H_
#define IMAGEPROC_SAVGOLKERNEL_H_

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <utility>
#include <vector>

#include "AlignedFloats.h"

namespace imageproc {

// Weights of a two-dimensional Savitzky-Golay filter: applied to a window of
// pixels they give, at the key point, the value of the least-squares
// polynomial with terms y^k x^l (k <= vertDegree, l <= horDegree) through the
// window. The design matrix is factorised once; a new key point only
// replays the recorded rotations.
class SavGolKernel {
 public:
  // Throws std::invalid_argument: "SavGolKernel: invalid size",
  // "SavGolKernel: invalid hor_degree", "SavGolKernel: invalid vert_degree",
  // "SavGolKernel: too high degree for this amount of data" (also when the
  // window is narrower than horDegree + 1 or lower than vertDegree + 1),
  // "SavGolKernel: key point is outside the window".
  SavGolKernel(const QSize& size, const QPoint& keyPoint, int horDegree, int vertDegree);

  // Recomputes the weights for another 0-based key point inside the window.
  void setKeyPoint(const QPoint& keyPoint);

  // One filtered pixel: 0.5 + the weighted window sum, truncated and
  // clamped to 0..255. srcTopLeft is the pixel under the window's top-left
  // corner.
  void applyAt(uint8_t* dst, const uint8_t* srcTopLeft, int srcBpl) const;

  float operator[](size_t i) const { return m_kernel[i]; }
  const float* data() const { return m_kernel.data(); }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  double& eq(int row, int col) { return m_equations[static_cast<size_t>(row) * m_numTerms + col]; }
  void recalcForKeyPoint(const QPoint& keyPoint);

  std::vector<double> m_equations;
  std::vector<double> m_dataPoints;
  std::vector<double> m_coefficients;
  std::vector<std::pair<double, double>> m_rotations;  // (sine, cosine)
  AlignedFloats m_kernel;
  int m_horDegree;
  int m_vertDegree;
  int m_width;
  int m_height;
  int m_numTerms;
  int m_numDataPoints;
};

}  // namespace imageproc

#endif
