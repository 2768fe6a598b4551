#ifndef IMAGEPROC_SKEWFINDER_H_
#define IMAGEPROC_SKEWFINDER_H_

#include "imageproc/BinaryImage.h"

namespace imageproc {

struct SkewResult {
  SkewResult() = default;
  SkewResult(double angle, double confidence) : angle(angle), confidence(confidence) {}

  double angle = 0.0;  // degrees; lines rising to the right give a negative angle
  double confidence = 0.0;
};

// Measures the skew of a page by shearing reduced copies over candidate
// angles and scoring how sharply the row counts change. The image is taken
// to be at about 300 dots per inch.
class SkewFinder {
 public:
  SkewFinder() = default;

  // 0..45 degrees; else throws "SkewFinder: max skew angle is invalid".
  void setAngleLimit(double maxAngle);
  // Width of the interval at which the fine search stops; 1.0 or more: none.
  void setPrecision(double accuracy);
  // Horizontal over vertical resolution, above 0; else throws
  // "SkewFinder: resolution ratio is invalid".
  void setAspectRatio(double ratio);
  // Halvings for the coarse and the fine search, 0 or more; else throws
  // "SkewFinder: coarse reduction is invalid" / "...fine reduction...".
  void setCoarseScale(int reduction);
  void setFineScale(int reduction);

  double angleLimit() const { return m_maxAngle; }
  double precision() const { return m_accuracy; }
  double aspectRatio() const { return m_resolutionRatio; }
  int coarseScale() const { return m_coarseReduction; }
  int fineScale() const { return m_fineReduction; }

  // Erases every black 8-connected component holding a solid block of about
  // 400 x 28 pixels from `image` (callers pass a working copy), then
  // searches. A blank page gives confidence 0.0. Throws
  // "SkewFinder: null image was provided".
  SkewResult measure(BinaryImage& image) const;

  // Row-difference score of `image` sheared for one angle into `work`
  // (an image of the same size).
  double scoreAngle(const BinaryImage& image, BinaryImage& work, double angle) const;

  // Sum over rows of the squared change of the black count from the row above.
  static double rowDifferenceScore(const BinaryImage& image);

 private:
  static void removeLargeDarkAreas(BinaryImage& image);

  double m_maxAngle = 7.0;
  double m_accuracy = 0.1;
  double m_resolutionRatio = 1.0;
  int m_coarseReduction = 2;
  int m_fineReduction = 1;
};

}  // namespace imageproc

#endif
