/*
 * Converts between dots per inch and dots per metre, rounding to whole numbers. 300 dpi becomes
 * 11811 per metre, which converts back to 300.
 */
#include "imageproc/Dpi.h"

#include <cmath>
#include <limits>

namespace imageproc {

namespace {
constexpr double kInchesPerMetre = 39.37007874015748;
constexpr double kMetresPerInch = 0.0254;
}  // namespace

// Halves go towards positive infinity: for -2.5, t is -3 and the second term is 1, giving -2. NaN
// gives 0, and values beyond int are clamped.
int roundHalfUp(double x) {
  if (std::isnan(x)) return 0;
  double r;
  if (x >= 0) {
    r = std::trunc(x + 0.5);
  } else {
    const double t = std::trunc(x - 1);
    r = t + std::trunc(x - t + 0.5);
  }
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

DotsPerInch::DotsPerInch(const DotsPerMetre& dpm)
    : m_horizontal(roundHalfUp(dpm.horizontal() * kMetresPerInch)),
      m_vertical(roundHalfUp(dpm.vertical() * kMetresPerInch)) {}

DotsPerMetre::DotsPerMetre(const DotsPerInch& dpi)
    : m_horizontal(roundHalfUp(dpi.horizontal() * kInchesPerMetre)),
      m_vertical(roundHalfUp(dpi.vertical() * kInchesPerMetre)) {}

}  // namespace imageproc
