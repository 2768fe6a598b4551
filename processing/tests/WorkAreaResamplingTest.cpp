/*
 * Holds the work-area resamplers to the exact output of the general transform functions, for
 * colour and grey sources, both where a plain pixel copy is enough and where real resampling is
 * needed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include "TestKit.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/Transform.h"
#include "imageproc/WorkAreaResampling.h"

using namespace imageproc;

namespace {

const OutsideFill kWhite(OutsideFill::UseColour, qRgb(255, 255, 255));
const OutsideFill kNearestBlack(OutsideFill::UseNearest | OutsideFill::IgnoreOutside, qRgb(0, 0, 0));

}  // namespace

TEST(WorkAreaResampling, CopiesEqualTheResamplers) {
  testkit::Rng rng(11);
  const QImage rgb = testkit::randomRgbImage(45, 31, QImage::Format_RGB32, rng);
  const QImage grey = testkit::randomGreyPlane(45, 31, rng).image();
  // A copy needs a whole-pixel shift and a target that stays inside the source. In the second case
  // target columns 5 to 34 come from source columns 2 to 31 and rows 0 to 19 from rows 2 to 21,
  // all within 45 x 31.
  struct Case {
    QTransform xform;
    QRect dst;
    bool copies;
  } cases[] = {
      {QTransform(), QRect(0, 0, 45, 31), true},
      {QTransform::fromTranslate(3, -2), QRect(5, 0, 30, 20), true},
      {QTransform::fromTranslate(-4, 7), QRect(-4, 7, 45, 31), true},
      {QTransform(), QRect(-1, 0, 45, 31), false},           // reaches outside
      {QTransform::fromTranslate(0.5, 0), QRect(2, 2, 20, 20), false},
      {QTransform::fromScale(0.5, 0.5), QRect(0, 0, 20, 15), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWholePixelCopy(rgb.size(), c.xform, c.dst), c.copies);
    EXPECT_EQ(resampleToWorkArea(rgb, c.xform, c.dst, kWhite), transform(rgb, c.xform, c.dst, kWhite));
    EXPECT_EQ(resampleToWorkArea(grey, c.xform, c.dst, kWhite), transform(grey, c.xform, c.dst, kWhite));
    EXPECT_EQ(resampleGreyToWorkArea(grey, c.xform, c.dst, kNearestBlack).image(),
              transformToGray(grey, c.xform, c.dst, kNearestBlack).image());
    EXPECT_EQ(resampleGreyToWorkArea(rgb, c.xform, c.dst, kNearestBlack).image(),
              transformToGray(rgb, c.xform, c.dst, kNearestBlack).image());
  }
  // A null source or an empty target gives a null result, not a filled one.
  EXPECT_TRUE(resampleToWorkArea(QImage(), QTransform(), QRect(0, 0, 3, 3), kWhite).isNull());
  EXPECT_TRUE(resampleGreyToWorkArea(grey, QTransform(), QRect(), kWhite).isNull());
}
