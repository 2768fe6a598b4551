#ifndef IMAGEPROC_POLYNOMIALLINE_H_
#define IMAGEPROC_POLYNOMIALLINE_H_

#include <cstdint>
#include <vector>

namespace imageproc {

// Lower bound in the low byte, upper bound in the high byte.
inline uint16_t packBounds(uint8_t lower, uint8_t upper) {
  return static_cast<uint16_t>(lower | (upper << 8));
}

// Least-squares polynomial through a line of 8-bit samples. Sample i of n
// sits at x = 1 + i / (n - 1) (x = 1 for a single sample), so any line spans
// x from 1 to 2.
class PolynomialLine {
 public:
  // Fits samples taken every `step` bytes from `values`. The degree drops to
  // numValues - 1 when there are too few samples. Throws
  // std::invalid_argument for a negative degree or no samples.
  PolynomialLine(int degree, const uint8_t* values, int numValues, int step);

  // Writes the line at numValues evenly spaced positions over its span,
  // clamped to 0..255, every `step` bytes.
  void output(uint8_t* values, int numValues, int step) const;
  // Same with bounds made by packBounds().
  void output(uint8_t* values, int numValues, int step, uint16_t bounds) const;

  // False when the samples did not determine the polynomial (the
  // coefficients are then zero).
  bool isValid() const { return m_valid; }
  int degree() const { return static_cast<int>(m_coeffs.size()) - 1; }
  // Constant term first.
  const std::vector<double>& coefficients() const { return m_coeffs; }

 private:
  std::vector<double> m_coeffs;
  bool m_valid = true;
};

}  // namespace imageproc

#endif
