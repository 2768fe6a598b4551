/*
 * Measures the skew of generated and hand-drawn pages and checks the angle, the confidence and
 * what remains of the image. A PageSpec is rendered and thresholded by pageBits, and
 * SkewFinder::measure then returns a SkewResult. Since measure can also erase large dark parts
 * from the bitmap passed to it, every measurement here gets a newly built one. Further tests cover
 * the row score, the setter limits and degenerate input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/SkewFinder.h"

using namespace imageproc;
using namespace testkit;

namespace {

template <typename F>
std::string errorText(F f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no exception";
}

BinaryImage pageBits(const PageSpec& spec) { return BinaryImage(generatePage(spec).image, ThresholdLevel(128)); }

}  // namespace

TEST(SkewFinder, RecoversTheGeneratedAngle) {
  const double angles[] = {-6.5, -3.0, -0.7, 0.0, 1.3, 4.2, 6.9};
  const double densities[] = {0.45, 0.9};
  // One finder serves all 14 pages, so a result must not depend on the page measured before.
  const SkewFinder finder;
  uint32_t seed = 1;
  for (double density : densities) {
    for (double angle : angles) {
      PageSpec spec;
      // The fine image is halved once: at 400 columns a shear moves the edge
      // columns by half a pixel only beyond ~0.14 degrees, so the score is
      // flat within that.
      spec.size = QSize(800, 1000);
      spec.angle = angle;
      spec.density = density;
      spec.seed = seed++;
      BinaryImage bits = pageBits(spec);
      const SkewResult r = finder.measure(bits);
      // The tolerance has to cover the flat zone of about 0.14 degrees and the rounding to the
      // 1/16 grid, at most about 0.03 degrees to the nearest point.
      EXPECT_NEAR(r.angle, angle, 0.2) << "density " << density;
      EXPECT_GE(r.confidence, 2.0) << "angle " << angle << " density " << density;
      // Results lie on the 1/16-degree grid of the bisection.
      EXPECT_DOUBLE_EQ(r.angle * 16, std::round(r.angle * 16)) << angle;
    }
  }
}

TEST(SkewFinder, PageOnADarkTable) {
  PageSpec spec;
  spec.size = QSize(600, 800);
  spec.onTable = true;
  spec.angle = -2.4;
  spec.seed = 77;
  BinaryImage bits = pageBits(spec);
  // The bitmap needs a name because the corner checks below look at it after measure has changed
  // it.
  const SkewResult r = SkewFinder().measure(bits);
  EXPECT_NEAR(r.angle, -2.4, 0.2);
  EXPECT_GE(r.confidence, 2.0);
  // The table frame holds 400 x 28 blocks: it is gone from the image.
  EXPECT_FALSE(pixel(bits, 3, 3));
  EXPECT_FALSE(pixel(bits, 596, 796));
}

TEST(SkewFinder, BlankPageHasNoConfidence) {
  BinaryImage blank(300, 200, WHITE);
  const SkewResult r = SkewFinder().measure(blank);
  // A blank page scores 0 at every angle. The result lies past the default limit of 7.0, so that
  // limit bounds the coarse search but not the refinement after it.
  EXPECT_EQ(r.angle, 7.5);
  EXPECT_EQ(r.confidence, 0.0);
  // Coarse search only: 0 / 0 is defined as 0.0, not NaN.
  SkewFinder coarse;
  coarse.setPrecision(1.0);
  BinaryImage blank2(300, 200, WHITE);
  const SkewResult c = coarse.measure(blank2);
  EXPECT_EQ(c.angle, 7.0);
  EXPECT_EQ(c.confidence, 0.0);
}

TEST(SkewFinder, CoarseOnlySearchGivesWholeDegrees) {
  PageSpec spec;
  spec.size = QSize(400, 500);
  spec.angle = 3.1;
  SkewFinder f;
  // A precision of 1.0 leaves out the refinement, so 3.1 degrees comes back as the whole degree
  // 3.0.
  f.setPrecision(1.0);
  BinaryImage bits = pageBits(spec);
  const SkewResult r = f.measure(bits);
  EXPECT_EQ(r.angle, 3.0);
  EXPECT_GT(r.confidence, 0.0);
  // A single angle scored: confidence -1.
  f.setAngleLimit(0.0);
  // Built again from the same spec, because the first measurement may have erased parts of bits.
  BinaryImage again = pageBits(spec);
  const SkewResult one = f.measure(again);
  EXPECT_EQ(one.angle, 0.0);
  EXPECT_EQ(one.confidence, -1.0);
}

TEST(SkewFinder, LargeDarkComponentsAreErasedWithTextTouchingThem) {
  BinaryImage img(600, 300, WHITE);
  img.fill(QRect(0, 0, 600, 30), BLACK);     // border holding a 400 x 28 block
  img.fill(QRect(100, 30, 3, 20), BLACK);    // glyph touching the border
  img.fill(QRect(101, 50, 10, 3), BLACK);
  img.fill(QRect(200, 100, 3, 20), BLACK);   // glyph on its own
  img.fill(QRect(0, 200, 300, 20), BLACK);   // bar too low for the block: stays
  // The result is ignored: what counts here is the erasing in the caller's image.
  SkewFinder().measure(img);
  EXPECT_EQ(img.blackPixelCount(QRect(0, 0, 600, 30)), 0);
  // The two glyph parts span x 100 to 110 and y 30 to 52, hence 11 x 23. They must vanish through
  // their connection to the border, although they lie outside the large block.
  EXPECT_EQ(img.blackPixelCount(QRect(100, 30, 11, 23)), 0);
  EXPECT_EQ(img.blackPixelCount(QRect(200, 100, 3, 20)), 60);
  EXPECT_EQ(img.blackPixelCount(QRect(0, 200, 300, 20)), 6000);
}

TEST(SkewFinder, RowDifferenceScoreAgainstBruteForce) {
  Rng rng(12);
  for (int w : {1, 31, 33, 95}) {
    BinaryImage img = randomBinaryImage(w, 17, 0.4, rng);
    double ref = 0;
    int prev = 0;
    for (int y = 0; y < 17; ++y) {
      int n = 0;
      for (int x = 0; x < w; ++x) n += pixel(img, x, y);
      // Squares the change in black count between neighbouring rows; row 0 only sets prev. Counts
      // 3, 5, 1 give 4 + 16 = 20.
      if (y > 0) ref += double(n - prev) * double(n - prev);
      prev = n;
    }
    // Exact comparison is fine: the sum is a whole number of at most 16 * 95 * 95 = 144400, which
    // a double holds exactly.
    EXPECT_EQ(SkewFinder::rowDifferenceScore(img), ref) << w;  // padding garbage ignored
  }
}

TEST(SkewFinder, SettersAndErrors) {
  SkewFinder f;
  EXPECT_EQ(f.angleLimit(), 7.0);
  EXPECT_EQ(f.precision(), 0.1);
  EXPECT_EQ(f.aspectRatio(), 1.0);
  EXPECT_EQ(f.coarseScale(), 2);
  EXPECT_EQ(f.fineScale(), 1);
  f.setAngleLimit(45);
  EXPECT_EQ(f.angleLimit(), 45);
  EXPECT_EQ(errorText([&] { f.setAngleLimit(45.5); }), "SkewFinder: max skew angle is invalid");
  EXPECT_EQ(errorText([&] { f.setAngleLimit(-0.1); }), "SkewFinder: max skew angle is invalid");
  // Both ends, 0 and 45, are valid limits. A rejected value must leave the previous setting in
  // place.
  EXPECT_EQ(f.angleLimit(), 45);
  EXPECT_EQ(errorText([&] { f.setAspectRatio(0); }), "SkewFinder: resolution ratio is invalid");
  EXPECT_EQ(f.aspectRatio(), 1.0);
  EXPECT_EQ(errorText([&] { f.setCoarseScale(-1); }), "SkewFinder: coarse reduction is invalid");
  EXPECT_EQ(errorText([&] { f.setFineScale(-1); }), "SkewFinder: fine reduction is invalid");
  f.setCoarseScale(0);
  EXPECT_EQ(f.coarseScale(), 0);
  BinaryImage n;
  EXPECT_EQ(errorText([&] { SkewFinder().measure(n); }), "SkewFinder: null image was provided");
}

TEST(SkewFinder, ReductionSettingsAndDegenerateImages) {
  PageSpec spec;
  spec.size = QSize(360, 480);
  spec.angle = -1.9;
  // Covers no reduction, equal reductions and a fine scale above or below the coarse one.
  for (auto scales : {std::pair<int, int>{0, 0}, {1, 2}, {2, 2}, {1, 0}}) {
    SkewFinder f;
    f.setCoarseScale(scales.first);
    f.setFineScale(scales.second);
    BinaryImage bits = pageBits(spec);
    const SkewResult r = f.measure(bits);
    // Looser than the 0.2 used for wider pages: 360 columns halved once leave 180, where the edge
    // columns move half a pixel only at about 0.32 degrees.
    EXPECT_NEAR(r.angle, -1.9, 0.35) << scales.first << "," << scales.second;
  }
  for (QSize s : degenerateSizes()) {
    // An empty size would give a null image, which measure rejects with an exception.
    if (s.isEmpty()) continue;
    for (BitColour c : {WHITE, BLACK}) {
      BinaryImage img(s, c);
      const SkewResult r = SkewFinder().measure(img);
      // Pages of one colour or a few pixels can leave nothing to compare, so a division by a zero
      // score must not leak out as NaN or infinity.
      EXPECT_TRUE(std::isfinite(r.angle));
      EXPECT_TRUE(std::isfinite(r.confidence));
    }
  }
}
