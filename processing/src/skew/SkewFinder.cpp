/*
 * Estimates the tilt of a page by shearing it at trial angles and scoring how sharply the black
 * count changes from row to row. measure strips large dark areas from the caller's image, builds
 * reduced copies, and scans the angle range in one-degree steps on the coarse copy. For an
 * accuracy below one degree it then narrows the interval around the winner on the fine copy. Both
 * searches go through scoreAngle and a work image that must match the scored image in size.
 */
#include "imageproc/SkewFinder.h"

#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "binary/BitOps.h"
#include "imageproc/BinaryScaling.h"
#include "imageproc/Connectivity.h"
#include "imageproc/Morphology.h"
#include "imageproc/RasterOp.h"
#include "imageproc/SeedFill.h"
#include "imageproc/Shear.h"

namespace imageproc {

void SkewFinder::setAngleLimit(double maxAngle) {
  // Written as a negated range test so that NaN is rejected too.
  if (!(maxAngle >= 0.0 && maxAngle <= 45.0)) throw std::invalid_argument("SkewFinder: max skew angle is invalid");
  m_maxAngle = maxAngle;
}

void SkewFinder::setPrecision(double accuracy) { m_accuracy = accuracy; }

void SkewFinder::setAspectRatio(double ratio) {
  if (!(ratio > 0.0)) throw std::invalid_argument("SkewFinder: resolution ratio is invalid");
  m_resolutionRatio = ratio;
}

void SkewFinder::setCoarseScale(int reduction) {
  if (reduction < 0) throw std::invalid_argument("SkewFinder: coarse reduction is invalid");
  m_coarseReduction = reduction;
}

void SkewFinder::setFineScale(int reduction) {
  if (reduction < 0) throw std::invalid_argument("SkewFinder: fine reduction is invalid");
  m_fineReduction = reduction;
}

double SkewFinder::rowDifferenceScore(const BinaryImage& image) {
  if (image.isNull()) return 0.0;
  const int wpl = image.wordsPerLine();
  const uint32_t lastMask = image.lastWordMask();
  const uint32_t* line = image.data();
  double score = 0.0;
  int prev = 0;
  for (int y = 0; y < image.height(); ++y, line += wpl) {
    int count = 0;
    for (int i = 0; i < wpl; ++i) {
      // Bits past the image width in the last word are padding and must not be counted.
      const uint32_t w = i == wpl - 1 ? line[i] & lastMask : line[i];
      count += bitCountTable[w & 0xFF] + bitCountTable[(w >> 8) & 0xFF] + bitCountTable[(w >> 16) & 0xFF] +
               bitCountTable[w >> 24];
    }
    if (y > 0) {
      // Squaring favours abrupt changes: row counts 10, 0, 10 score 200, while 7, 7, 6 score 1.
      const double d = static_cast<double>(count - prev);
      score += d * d;
    }
    prev = count;
  }
  return score;
}

double SkewFinder::scoreAngle(const BinaryImage& image, BinaryImage& work, double angle) const {
  const double shear = std::tan(angle * M_PI / 180.0) / m_resolutionRatio;
  shearVertically(image, work, shear, work.width() * 0.5, WHITE);
  return rowDifferenceScore(work);
}

void SkewFinder::removeLargeDarkAreas(BinaryImage& image) {
  BinaryImage seed;
  {
    ReduceThreshold reductor(image);
    int dpiX = 300, dpiY = 300;
    // Starting from 300 the loop runs once and leaves 150, so the brick is 200 x 14 pixels on the
    // halved image.
    while (dpiX >= 200 && dpiY >= 200) {
      reductor.reduce(2);
      dpiX /= 2;
      dpiY /= 2;
    }
    const QSize brick(std::max(1, (dpiX * 200 + 75) / 150), std::max(1, (dpiY * 14 + 75) / 150));
    BinaryImage opened = openBrick(reductor.image(), brick, BLACK);
    reductor = ReduceThreshold(BinaryImage());
    seed = upscaleIntegerTimes(opened, image.size(), WHITE);
  }
  // The opening keeps just the parts of big blobs that hold the brick; the fill grows them back to
  // their connected shape within image, which is then cleared.
  const BinaryImage filled = seedFill(seed, image, EightConnected);
  seed = BinaryImage();
  rasterOp<RopAnd<RopDst, RopNot<RopSrc>>>(image, filled);
}

SkewResult SkewFinder::measure(BinaryImage& image) const {
  if (image.isNull()) throw std::invalid_argument("SkewFinder: null image was provided");

  removeLargeDarkAreas(image);

  // Reduction chain: threshold 1 for the first halving, 2 after.
  int halvings = 0;
  ReduceThreshold chain(image);
  auto halve = [&halvings](ReduceThreshold& r) {
    r.reduce(halvings == 0 ? 1 : 2);
    ++halvings;
  };
  const int common = std::min(m_coarseReduction, m_fineReduction);
  while (halvings < common) halve(chain);
  // Taken at the shared reduction so that neither search repeats those halvings. With coarse 2 and
  // fine 1, this copy is halved once and the coarse one twice.
  BinaryImage fineImage = chain.image();
  while (halvings < m_coarseReduction) halve(chain);
  const BinaryImage coarseImage = chain.image();
  chain = ReduceThreshold(BinaryImage());

  BinaryImage work(coarseImage.width(), coarseImage.height());

  double sum = 0.0;
  int count = 0;
  double bestScore = 0.0;
  double bestAngle = -m_maxAngle;
  for (double a = -m_maxAngle; a <= m_maxAngle; a += 1.0) {
    const double s = scoreAngle(coarseImage, work, a);
    sum += s;
    ++count;
    if (s > bestScore) {
      bestScore = s;
      bestAngle = a;
    }
  }

  SkewResult result;
  if (m_accuracy >= 1.0) {
    result.angle = -bestAngle;
    if (count <= 1) {
      result.confidence = -1.0;
    } else if (sum > 0.0) {
      // Best score relative to the mean, minus one: scores 10, 10 and 40 give 40 / 60 * 3 - 1 = 1.
      result.confidence = bestScore / sum * count - 1.0;
    } else {
      result.confidence = 0.0;  // nothing on the page: 0 / 0
    }
    return result;
  }

  // Fine search on the less reduced image.
  {
    int fineHalvings = common;
    ReduceThreshold more(fineImage);
    bool reduced = false;
    while (fineHalvings < m_fineReduction) {
      more.reduce(fineHalvings == 0 ? 1 : 2);
      ++fineHalvings;
      reduced = true;
    }
    if (reduced) fineImage = more.image();
  }
  if (m_coarseReduction != m_fineReduction) work = BinaryImage(fineImage.width(), fineImage.height());

  double left = bestAngle - 0.5, right = bestAngle + 0.5;
  double rightScore = scoreAngle(fineImage, work, right);
  double leftScore = scoreAngle(fineImage, work, left);
  const double firstRight = rightScore, firstLeft = leftScore;
  // The interval starts one degree wide and its lower-scoring end moves to the middle, so an
  // accuracy of 0.1 takes four rounds unless equal scores stop it earlier.
  while (right - left > m_accuracy) {
    const double middle = (left + right) * 0.5;
    if (rightScore > leftScore) {
      left = middle;
      leftScore = scoreAngle(fineImage, work, left);
    } else if (leftScore > rightScore) {
      right = middle;
      rightScore = scoreAngle(fineImage, work, right);
    } else {
      break;
    }
  }
  const bool rightWins = rightScore > leftScore;
  const double found = rightWins ? right : left;
  const double bestFine = rightWins ? rightScore : leftScore;

  if (bestFine <= 1000.0) {
    result.confidence = 0.0;
  } else {
    // A single coarse angle gives no mean to compare with, so the first two fine scores join it
    // and n becomes 3.
    const double denominator = count > 1 ? sum : sum + firstRight + firstLeft;
    const int n = count > 1 ? count : count + 2;
    result.confidence = denominator > 0.0 ? bestFine / denominator * n - 1.0 : 0.0;
  }
  // The sign flips because the search finds the shear that straightens the page, not the tilt
  // itself.
  result.angle = -found;
  return result;
}

}  // namespace imageproc
