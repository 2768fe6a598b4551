/*
 * Checks the conversion of OpenCV's rotated rectangles to the older angle convention, where the
 * angle lies in [-90, 0). The same rectangle can be written with its sides swapped and its angle
 * turned by 90 degrees, so the tests compare corner positions as well as angle and size.
 */
#include "capture/MinAreaRect.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

std::vector<cv::Point2f> boxCorners(cv::Point2f centre, cv::Size2f size, float angle) {
  cv::Point2f p[4];
  cv::RotatedRect(centre, size, angle).points(p);
  return {p, p + 4};
}

// Every corner of `a` lies within tol of some corner of `b`.
bool sameCorners(const cv::RotatedRect& r, const std::vector<cv::Point2f>& expected, float tol) {
  cv::Point2f p[4];
  r.points(p);
  for (const cv::Point2f& e : expected) {
    // Corners are matched in any order, since a changed angle also changes which corner points()
    // lists first.
    bool found = false;
    for (const cv::Point2f& q : p) found = found || std::hypot(q.x - e.x, q.y - e.y) < tol;
    if (!found) return false;
  }
  return true;
}

// A tilt of 20 becomes 20 - 90 = -70 with 80x40 turned into 40x80, while -20 is already in range
// and stays. A tilt of 0 is outside the half-open range and becomes -90.
TEST(LegacyMinAreaRect, AngleTable) {
  struct Row {
    cv::Size2f size;
    float tilt;
    float angle;
    cv::Size2f legacySize;
  };
  const Row rows[] = {
      {{80, 40}, 0, -90, {40, 80}},    // axis-aligned: -90, sides swapped
      {{80, 40}, -20, -20, {80, 40}},  // tilted one way
      {{80, 40}, 20, -70, {40, 80}},   // and the other
      {{50, 50}, 0, -90, {50, 50}},    // a square
      {{60, 30}, -45, -45, {60, 30}},
  };
  for (const Row& r : rows) {
    const auto pts = boxCorners({200, 150}, r.size, r.tilt);
    const cv::RotatedRect modern = cv::minAreaRect(pts);
    const cv::RotatedRect legacy = capture::legacyMinAreaRect(pts);
    SCOPED_TRACE(::testing::Message() << "tilt " << r.tilt << " modern " << modern.angle);
    EXPECT_GE(legacy.angle, -90.0f);
    EXPECT_LT(legacy.angle, 0.0f);
    EXPECT_NEAR(legacy.angle, r.angle, 0.05);
    EXPECT_NEAR(legacy.size.width, r.legacySize.width, 0.05);
    EXPECT_NEAR(legacy.size.height, r.legacySize.height, 0.05);
    EXPECT_NEAR(legacy.center.x, 200, 0.05);
    EXPECT_TRUE(sameCorners(legacy, pts, 0.05f));
    EXPECT_TRUE(sameCorners(modern, pts, 0.05f));
  }
}

TEST(LegacyMinAreaRect, EveryTurnOfTheModernRangeMapsIntoTheOldOne) {
  // 7.5 is exact in a float, so the loop meets the edges -90, 0, 90 and 180 exactly.
  for (float a = -180.0f; a <= 180.0f; a += 7.5f) {
    const cv::RotatedRect in({10, 10}, {30, 12}, a);
    const cv::RotatedRect out = capture::toLegacyAngle(in);
    cv::Point2f p[4];
    in.points(p);
    EXPECT_GE(out.angle, -90.0f) << a;
    EXPECT_LT(out.angle, 0.0f) << a;
    EXPECT_TRUE(sameCorners(out, {p, p + 4}, 0.01f)) << a;
  }
}

// Integer points take the same path to -90: the 80 wide, 40 high box reports width 40 and height
// 80.
TEST(LegacyMinAreaRect, IntegerContour) {
  const std::vector<cv::Point> pts{{10, 10}, {90, 10}, {90, 50}, {10, 50}};
  const cv::RotatedRect r = capture::legacyMinAreaRect(pts);
  EXPECT_FLOAT_EQ(r.angle, -90.0f);
  EXPECT_FLOAT_EQ(r.size.width, 40.0f);
  EXPECT_FLOAT_EQ(r.size.height, 80.0f);
}

}  // namespace
