/*
 * Pins down the pixel arithmetic of the card imaging functions on small synthetic pictures, with
 * expected values worked out by hand, by a slow reference loop or by calling OpenCV directly.
 * Random pictures come from fixed seeds, so a failure repeats on the next run. The last tests
 * chain the functions: findCardOutline reports an angle, uprightRotation folds it into a turn, and
 * rotatePicture applies that turn, after which the outline is searched again. Edge cases such as
 * aliased source and destination, boxes past the border and empty input are part of the contract
 * checked here.
 */
#include "quiz/AnswerCardImaging.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace quiz;

namespace {

// Plain per-pixel form of the contrast rule, for the table below.
cv::Mat contrastReference(const cv::Mat& src, int level) {
  // Each channel has its own mean, so a colour picture is stretched around three separate centres.
  // Channels lie interleaved in a row, hence the index x * cn + c.
  const int cn = src.channels();
  std::vector<double> mean(size_t(cn), 0.0);
  for (int y = 0; y < src.rows; ++y)
    for (int x = 0; x < src.cols; ++x)
      for (int c = 0; c < cn; ++c) mean[size_t(c)] += src.ptr<uchar>(y)[x * cn + c];
  for (double& m : mean) m /= double(src.rows) * src.cols;
  cv::Mat out(src.size(), src.type());
  for (int y = 0; y < src.rows; ++y)
    for (int x = 0; x < src.cols; ++x)
      for (int c = 0; c < cn; ++c) {
        const double p = src.ptr<uchar>(y)[x * cn + c], m = mean[size_t(c)];
        double v;
        // The factor uses integer division: level 140 gives 65025 / 115 = 565, less 255 = 310. The
        // top band must stay separate, because level 255 would divide by zero.
        if (level <= -255) v = m;
        else if (level <= 0) v = p + (p - m) * level / 255.0;
        else if (level <= 254) v = p + (p - m) * (65025 / (255 - level) - 255) / 255.0;
        else v = p > m ? 255 : 0;
        v = std::nearbyint(v);  // ties to even
        out.ptr<uchar>(y)[x * cn + c] = uchar(std::min(255.0, std::max(0.0, v)));
      }
  return out;
}

cv::Mat randomPicture(int type, int seed) {
  cv::Mat m(37, 53, type);
  cv::RNG rng{uint64_t(seed)};
  rng.fill(m, cv::RNG::UNIFORM, 0, 256);
  return m;
}

}  // namespace

TEST(AdjustContrast, MatchesThePlainRuleForEveryLevelBand) {
  for (int type : {CV_8UC1, CV_8UC3}) {
    // The levels sit on both sides of each band edge (-255 and -254, 0 and 1, 254 and 255), with
    // -400 and 300 beyond the ends.
    for (int level : {-400, -255, -254, -100, 0, 1, 140, 254, 255, 300}) {
      SCOPED_TRACE(testing::Message() << "channels " << CV_MAT_CN(type) << " level " << level);
      const cv::Mat src = randomPicture(type, level + 1000);
      cv::Mat dst;
      adjustContrast(src, dst, level);
      EXPECT_EQ(cv::norm(dst, contrastReference(src, level), cv::NORM_INF), 0.0);
      cv::Mat same = src.clone();  // source and destination the same picture
      adjustContrast(same, same, level);
      EXPECT_EQ(cv::norm(same, dst, cv::NORM_INF), 0.0);
    }
  }
}

TEST(AdjustContrast, Level140StretchesBy310Over255AndRoundsTiesToEven) {
  cv::Mat m = (cv::Mat_<uchar>(1, 2) << 100, 200);  // mean 150
  adjustContrast(m, m, 140);
  EXPECT_EQ(m.at<uchar>(0), 39);   // 100 - 50 * 310 / 255 = 39.2
  EXPECT_EQ(m.at<uchar>(1), 255);  // 260.8, clamped
  cv::Mat tie = (cv::Mat_<uchar>(1, 2) << 100, 101);  // mean 100.5
  // Level -255 replaces each pixel by the mean of 100.5. Rounding halves up would give 101 here.
  adjustContrast(tie, tie, -255);
  EXPECT_EQ(tie.at<uchar>(0), 100);
  EXPECT_EQ(tie.at<uchar>(1), 100);
}

TEST(RotateImage90, TurnsByQuarterTurnsOnly) {
  const cv::Mat m = (cv::Mat_<uchar>(2, 3) << 1, 2, 3, 4, 5, 6);
  const struct {
    int angle;
    cv::Mat expected;
  } cases[] = {
      {90, (cv::Mat_<uchar>(3, 2) << 4, 1, 5, 2, 6, 3)},
      {-90, (cv::Mat_<uchar>(3, 2) << 3, 6, 2, 5, 1, 4)},
      {180, (cv::Mat_<uchar>(2, 3) << 6, 5, 4, 3, 2, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const cv::Mat r = rotateImage90(m, c.angle);
    // The size check must stop the case, since cv::norm throws when the two pictures differ in
    // size.
    ASSERT_EQ(r.size(), c.expected.size());
    EXPECT_EQ(cv::norm(r, c.expected, cv::NORM_INF), 0.0);
  }
  // 270 and -180 are refused although they equal the accepted turns -90 and 180; an empty picture
  // is the sign of refusal.
  for (int angle : {0, 45, 270, -180}) EXPECT_TRUE(rotateImage90(m, angle).empty()) << angle;
}

TEST(IsCellFilled, BoxReachesHalfWidthLeftAndOneLessRight) {
  const int x = 40, y = 30;
  const struct {
    int dx, dy;
    bool filled;
  } cases[] = {{0, 0, true},   {-15, 0, true}, {-16, 0, false}, {14, 0, true},  {15, 0, false},
               {0, -12, true}, {0, -13, false}, {0, 12, true},  {0, 13, false}, {-15, -12, true},
               {14, 12, true}, {15, 13, false}};
  for (const auto& c : cases) {
    // One set pixel in a fresh picture probes one place. With fraction 0.0 a single pixel inside
    // the box is enough, so the result tells whether the box covers it: 30 columns from x - 15 to
    // x + 14, 25 rows from y - 12 to y + 12.
    cv::Mat m(80, 80, CV_8UC1, cv::Scalar(0));
    m.at<uchar>(y + c.dy, x + c.dx) = 255;
    EXPECT_EQ(isCellFilled(m, x, y, 30, 25, 0.0), c.filled) << c.dx << "," << c.dy;
    EXPECT_EQ(countSetPixels(m, x - 15, y - 12, x + 14, y + 12), c.filled ? 1 : 0);
  }
}

TEST(IsCellFilled, FractionAndPixelsOutsideThePicture) {
  // The picture is exactly the 30 x 25 box around (15, 12), so the set share is 360 / 750 = 0.48.
  cv::Mat m(25, 30, CV_8UC1, cv::Scalar(0));
  m(cv::Rect(0, 0, 30, 12)).setTo(255);  // 360 of 750
  EXPECT_TRUE(isCellFilled(m, 15, 12, 30, 25, 0.47));   // 360 > 352.5
  EXPECT_FALSE(isCellFilled(m, 15, 12, 30, 25, 0.48));  // 360 > 360 is false
  cv::Mat corner(10, 10, CV_8UC1, cv::Scalar(0));
  corner.at<uchar>(0, 0) = 255;
  EXPECT_TRUE(isCellFilled(corner, 0, 0, 30, 25, 0.0));
  EXPECT_FALSE(isCellFilled(corner, -40, -40, 30, 25, 0.0));
  EXPECT_EQ(countSetPixels(corner, -100, -100, 100, 100), 1);
}

TEST(EqualizeContrast, SmallPicturesGetOneTileInsteadOfNone) {
  // Both sides are below 100, so dividing them by the tile size would give 0 tiles; the expected
  // grid is 1 x 1.
  for (const cv::Size size : {cv::Size(1, 1), cv::Size(99, 40), cv::Size(40, 99), cv::Size(99, 99)}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    cv::Mat m(size, CV_8UC1);
    cv::RNG(7).fill(m, cv::RNG::UNIFORM, 60, 120);
    cv::Mat expected;
    cv::createCLAHE(0.3, cv::Size(1, 1))->apply(m, expected);
    equalizeContrast(m, 0.3);
    EXPECT_EQ(cv::norm(m, expected, cv::NORM_INF), 0.0);
  }
}

TEST(EqualizeContrast, TilesAreHundredPixelSquares) {
  cv::Mat m(250, 430, CV_8UC1);
  cv::RNG(3).fill(m, cv::RNG::UNIFORM, 30, 200);
  cv::Mat expected;
  // Tile counts round down and cv::Size takes the width first: 430 / 100 = 4 across, 250 / 100 = 2
  // down.
  cv::createCLAHE(0.1, cv::Size(4, 2))->apply(m, expected);
  const uchar* before = m.data;
  equalizeContrast(m, 0.1);
  EXPECT_EQ(m.data, before);  // in place
  EXPECT_EQ(cv::norm(m, expected, cv::NORM_INF), 0.0);
}

TEST(BrightenImage, AddsAndClamps) {
  const struct {
    int pixel, amount, expected;
  } cases[] = {{100, 40, 140}, {250, 40, 255}, {10, -20, 0}, {100, 0, 100}, {0, 300, 255}};
  for (const auto& c : cases) {
    cv::Mat m(2, 3, CV_8UC1, cv::Scalar(c.pixel));
    brightenImage(m, c.amount);
    EXPECT_EQ(m.at<uchar>(1, 2), c.expected) << c.pixel << " + " << c.amount;
  }
}

TEST(RemoveDirt, FillsBlobsWhoseAreaLessTheirHoleIsSmall) {
  cv::Mat m(120, 120, CV_8UC1, cv::Scalar(0));
  // A contour runs through pixel centres, so a block of side n has area (n - 1) squared: 9 for
  // side 4. The solid and hollow blocks share the outline area 49, above the limit of 30, so only
  // subtracting the hole makes the hollow one go.
  const cv::Rect dirt(5, 5, 4, 4), mark(20, 5, 12, 12), solid(50, 50, 8, 8), hollow(70, 50, 8, 8),
      ring(10, 60, 36, 36);
  m(dirt).setTo(255);                                 // area 9
  m(mark).setTo(255);                                 // area 121
  m(solid).setTo(255);                                // area 49
  cv::rectangle(m, hollow, cv::Scalar(255), 1);       // 49 less a hole of 25
  cv::rectangle(m, ring, cv::Scalar(255), 6);         // thick ring: much more than its hole
  const cv::Mat before = m.clone();
  removeDirt(m, 30.0, 1);
  EXPECT_EQ(cv::countNonZero(m(dirt)), 0);
  EXPECT_EQ(cv::countNonZero(m(hollow)), 0);
  EXPECT_EQ(cv::countNonZero(m(mark)), 144);
  EXPECT_EQ(cv::countNonZero(m(solid)), 64);
  const cv::Rect around(ring.x - 4, ring.y - 4, ring.width + 8, ring.height + 8);
  EXPECT_EQ(cv::countNonZero(m(around)), cv::countNonZero(before(around)));
}

TEST(RemoveDirt, ModeZeroIsTheUnscaledTwoByTwoSum) {
  cv::Mat m(10, 10, CV_8UC1, cv::Scalar(0));
  m.at<uchar>(4, 4) = 50;
  m(cv::Rect(6, 6, 2, 2)).setTo(100);
  removeDirt(m, 30.0, 0);
  int total = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) total += m.at<uchar>(y, x);
  // This also fixes the direction of the spread, right and down. Were it left and up, the bright
  // block would reach (5, 5) and the count would be 5.
  EXPECT_EQ(cv::countNonZero(m(cv::Rect(3, 3, 3, 3))), 4);  // the single pixel spreads to 2 x 2
  EXPECT_EQ(*std::max_element(m.begin<uchar>(), m.end<uchar>()), 255);  // 400 saturates
  // The 2 x 2 block of 100 becomes 3 x 3: the centre sums four pixels and saturates, four corners
  // hold 100 and four edges hold 200. With the single pixel's 200 that makes 1655.
  EXPECT_EQ(total, 4 * 50 + 255 + 4 * 100 + 4 * 200);
}

TEST(LargestContour, FirstOfTheLargestAreas) {
  auto square = [](int side) {
    return std::vector<cv::Point>{{0, 0}, {side, 0}, {side, side}, {0, side}};
  };
  // Two squares share the largest area 9; the earlier index wins, so an equal area must not
  // replace the current best.
  EXPECT_EQ(largestContour({square(2), square(3), square(3), square(1)}), 1);
  std::vector<cv::Point> reversed = square(5);
  std::reverse(reversed.begin(), reversed.end());  // negative orientation: area still counts
  EXPECT_EQ(largestContour({square(2), reversed}), 1);
  EXPECT_EQ(largestContour({}), -1);
}

TEST(UprightRotation, FoldsLegacyAnglesIntoAQuarterTurn) {
  // From -45 up the angle is just negated; below that the turn is -90 - angle, so -80 gives -10.
  // The jump from 45 to -44 between -45 and -46 keeps the turn within 45 degrees either way.
  const struct {
    float angle;
    double rotation;
  } cases[] = {{-90.0f, 0.0}, {-80.0f, -10.0}, {-45.0f, 45.0}, {-46.0f, -44.0}, {-10.0f, 10.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(uprightRotation(c.angle), c.rotation) << c.angle;
}

TEST(RotatePicture, PositiveDegreesTurnClockwise) {
  cv::Mat m(101, 201, CV_8UC1, cv::Scalar(0));
  m(cv::Rect(180, 48, 5, 5)).setTo(255);  // right of the centre
  const cv::Mat r = rotatePicture(m, 90.0);
  EXPECT_EQ(r.cols, 101);
  EXPECT_EQ(r.rows, 201);
  cv::Point at;
  // The blob's centre lies 82 pixels right of the picture's, so a clockwise turn puts it near y =
  // 182. The location found may be any pixel of the 5 x 5 blob, hence the tolerance of 3.
  cv::minMaxLoc(r, nullptr, nullptr, nullptr, &at);
  EXPECT_NEAR(at.x, 50, 3);  // now below the centre
  EXPECT_GT(at.y, 170);
}

// An upright bright card on a dark picture, turned clockwise by `tilt`.
cv::Mat cardPicture(double tilt) {
  // The levels 20 and 230 lie on either side of the threshold 100 used below, and the card is
  // centred on the picture at (1000, 750).
  cv::Mat m(1500, 2000, CV_8UC1, cv::Scalar(20));
  m(cv::Rect(400, 300, 1200, 900)).setTo(230);
  return tilt == 0 ? m : rotatePicture(m, tilt);
}

TEST(FindCardOutline, CornersStartAtTheSmallestProductAndScaleBack) {
  QPoint corners[4];
  float angle = 0;
  ASSERT_TRUE(findCardOutline(cardPicture(0), corners, &angle, 100.0));
  EXPECT_DOUBLE_EQ(uprightRotation(angle), 0.0);
  EXPECT_NEAR(corners[0].x(), 400, 3);
  EXPECT_NEAR(corners[0].y(), 300, 3);
  int xs = 0, ys = 0;
  for (const QPoint& p : corners) {
    // For this upright card the smallest x * y is the top left corner: 400 * 300 = 120000 against
    // 480000 for its neighbours.
    EXPECT_GE(int64_t(p.x()) * p.y(), int64_t(corners[0].x()) * corners[0].y());
    xs += p.x();
    ys += p.y();
  }
  EXPECT_NEAR(xs / 4, 1000, 4);
  EXPECT_NEAR(ys / 4, 750, 4);
}

TEST(FindCardOutline, TurnOfATiltedCardBringsItUpright) {
  for (double tilt : {-30.0, -10.0, -2.0, 2.0, 10.0, 30.0}) {
    SCOPED_TRACE(tilt);
    const cv::Mat picture = cardPicture(tilt);
    QPoint corners[4];
    float angle = 0;
    ASSERT_TRUE(findCardOutline(picture, corners, &angle, 100.0));
    const double turn = uprightRotation(angle);
    EXPECT_NEAR(turn, -tilt, 0.5);
    // Searching again after the turn checks that both functions agree on the sign: with opposite
    // signs a tilt of 10 would become 20.
    ASSERT_TRUE(findCardOutline(rotatePicture(picture, turn), corners, &angle, 100.0));
    EXPECT_NEAR(uprightRotation(angle), 0.0, 0.5);
  }
}

TEST(FindCardOutline, NothingAboveTheThresholdLeavesTheOutputs) {
  QPoint corners[4] = {QPoint(1, 2), QPoint(3, 4), QPoint(5, 6), QPoint(7, 8)};
  float angle = 12.0f;
  // Pixels equal to the threshold do not count as card.
  EXPECT_FALSE(findCardOutline(cv::Mat(300, 400, CV_8UC1, cv::Scalar(100)), corners, &angle, 100.0));
  EXPECT_FALSE(findCardOutline(QImage(), corners, &angle, 100.0));
  EXPECT_EQ(corners[3], QPoint(7, 8));
  EXPECT_EQ(angle, 12.0f);
  QImage colour(400, 300, QImage::Format_RGB888);
  colour.fill(QColor(200, 200, 200));
  EXPECT_TRUE(findCardOutline(colour, corners, &angle, 100.0));
}
