#include "capture/PageOutline.h"
#include "capture/PageQuad.h"

#include "capture/VirtualCamera.h"

#include "VirtualPage.h"

#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// A top-down BGR picture as a 24-bit raster image (rows stored bottom-up).
RasterImage toRaster(const cv::Mat& bgr) {
  RasterImage img(uint32_t(bgr.cols), uint32_t(bgr.rows), 24);
  for (int y = 0; y < bgr.rows; ++y)
    std::memcpy(img.pixelBits(uint32_t(bgr.rows - 1 - y)), bgr.ptr(y), size_t(bgr.cols) * 3);
  return img;
}

using Corners = std::array<cv::Point2d, 4>;

// A white page on a dark desk, both lit by a gradient.
cv::Mat pageFrame(int w, int h, double angle, bool gradient, Corners* corners) {
  cv::Mat frame(h, w, CV_8UC3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double g = gradient ? double(x) / w : 0.5;
      const uchar desk = uchar(30 + 50 * g);
      frame.at<cv::Vec3b>(y, x) = {desk, desk, desk};
    }
  const cv::RotatedRect page({w * 0.5f, h * 0.5f}, {w * 0.55f, h * 0.6f}, float(angle));
  cv::Point2f p[4];
  page.points(p);
  std::vector<cv::Point> poly;
  for (const auto& q : p) poly.emplace_back(cvRound(q.x), cvRound(q.y));
  cv::Mat mask = cv::Mat::zeros(h, w, CV_8UC1);
  cv::fillConvexPoly(mask, poly, 255, cv::LINE_8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mask.at<uchar>(y, x)) {
        const double g = gradient ? double(x) / w : 0.5;
        const uchar paper = uchar(170 + 80 * g);
        frame.at<cv::Vec3b>(y, x) = {paper, paper, paper};
      }
  for (int i = 0; i < 4; ++i) (*corners)[size_t(i)] = {double(poly[size_t(i)].x), double(poly[size_t(i)].y)};
  return frame;
}

// The known corners in the detector's order: cyclic, starting with the corner
// of smallest x * y counted from the bottom.
void expectCornersAt(const int got[8], const Corners& known, int frameHeight, double tol);

// The expected corners are those of the minimum-area rectangle of the page at the
// working size, scaled back: the page's own corners up to rounding.
void expectCorners(const int got[8], const Corners& page, int frameWidth, int frameHeight,
                   double tol) {
  int sw = 0, sh = 0;
  capture::outlineWorkingSize(frameWidth, frameHeight, &sw, &sh);
  std::vector<cv::Point2f> scaled;
  for (const auto& p : page)
    scaled.emplace_back(float(p.x * sw / frameWidth), float(p.y * sh / frameHeight));
  cv::Point2f box[4];
  cv::minAreaRect(scaled).points(box);
  // Keep the page's own corner order: nearest box corner to each page corner.
  Corners known;
  for (size_t i = 0; i < 4; ++i) {
    cv::Point2f best = box[0];
    for (const auto& b : box)
      if (std::hypot(b.x - scaled[i].x, b.y - scaled[i].y) < std::hypot(best.x - scaled[i].x, best.y - scaled[i].y))
        best = b;
    known[i] = {double(best.x) * frameWidth / sw, double(best.y) * frameHeight / sh};
  }
  expectCornersAt(got, known, frameHeight, tol);
}

void expectCornersAt(const int got[8], const Corners& known, int frameHeight, double tol) {
  // Match each found corner to a known one.
  int match[4];
  for (int i = 0; i < 4; ++i) {
    match[i] = -1;
    for (int k = 0; k < 4; ++k)
      if (std::hypot(got[2 * i] - known[size_t(k)].x, got[2 * i + 1] - known[size_t(k)].y) <= tol)
        match[i] = k;
    ASSERT_GE(match[i], 0) << "corner " << i << " (" << got[2 * i] << "," << got[2 * i + 1]
                           << ") of " << got[0] << "," << got[1] << " " << got[2] << "," << got[3]
                           << " " << got[4] << "," << got[5] << " " << got[6] << "," << got[7]
                           << " known " << known[0] << known[1] << known[2] << known[3];
  }
  // Cyclic order of the rectangle, one way or the other.
  const int step = (match[1] - match[0] + 4) % 4;
  ASSERT_TRUE(step == 1 || step == 3);
  for (int i = 1; i < 4; ++i) ASSERT_EQ((match[i] - match[i - 1] + 4) % 4, step);
  // First: smallest x * y with y from the bottom.
  int first = 0;
  double best = 1e300;
  for (int k = 0; k < 4; ++k) {
    const double v = known[size_t(k)].x * (frameHeight - known[size_t(k)].y);
    if (v < best) {
      best = v;
      first = k;
    }
  }
  EXPECT_EQ(match[0], first);
}

TEST(DetectPageOutline, VirtualCameraPage) {
  for (const auto& size : {std::array<int, 2>{1920, 1080}, std::array<int, 2>{1600, 1200},
                           std::array<int, 2>{1024, 768}, std::array<int, 2>{640, 480}}) {
    const int w = size[0];
    const int h = size[1];
    const cv::Mat frame = capture::renderVirtualPage(w, h, 4.0);
    const auto pc = capture::VirtualCamera::pageCorners(w, h);
    Corners known;
    for (int i = 0; i < 4; ++i) known[size_t(i)] = {pc[size_t(i)][0], pc[size_t(i)][1]};
    int corners[8];
    float angle = 0;
    ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle)) << w;
    SCOPED_TRACE(w);
    expectCorners(corners, known, w, h, w > 1024 ? 5.0 : 3.0);
    EXPECT_GE(angle, -90.0f);
    EXPECT_LT(angle, 0.0f);
  }
}

TEST(DetectPageOutline, TiltsAndLightingGradients) {
  for (double tilt = -30; tilt <= 30; tilt += 7.5) {
    for (const bool gradient : {false, true}) {
      Corners known;
      const cv::Mat frame = pageFrame(800, 600, tilt, gradient, &known);
      int corners[8];
      float angle = 0;
      ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle));
      SCOPED_TRACE(::testing::Message() << "tilt " << tilt << " gradient " << gradient);
      expectCorners(corners, known, 800, 600, 3.0);
      // The rectangle is measured on the stored (bottom-up) rows, where the tilt
      // turns the other way; the angle is reported in [-90, 0).
      double expected = -tilt;
      while (expected >= 0) expected -= 90;
      EXPECT_NEAR(angle, expected, 1.0);
    }
  }
}

TEST(DetectPageOutline, VirtualCameraPageTurnedAndUnevenlyLit) {
  // Near +10 degrees two corners have almost the same x * y, so the first
  // corner is checked at turns where the smallest product is clear.
  for (const double turn : {-30.0, -20.0, -10.0, 0.0, 5.0, 15.0, 20.0, 30.0}) {
    for (const bool gradient : {false, true}) {
      cv::Mat frame = capture::renderVirtualPage(800, 600, turn);
      if (gradient) {  // light falls from the right edge to half at the left
        for (int y = 0; y < frame.rows; ++y)
          for (int x = 0; x < frame.cols; ++x)
            frame.at<cv::Vec3b>(y, x) *= 0.5 + 0.5 * x / (frame.cols - 1);
      }
      const auto pc = capture::virtualPageCorners(800, 600, turn);
      Corners known;
      for (int i = 0; i < 4; ++i) known[size_t(i)] = pc[size_t(i)];
      int corners[8];
      float angle = 0;
      SCOPED_TRACE(::testing::Message() << "turn " << turn << " gradient " << gradient);
      ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle));
      expectCorners(corners, known, 800, 600, 3.0);
      double expected = -turn;
      while (expected >= 0) expected -= 90;
      EXPECT_NEAR(angle, expected, 1.0);
    }
  }
}

TEST(DetectPageOutline, PortraitFramesWorkAtPortraitSize) {
  Corners known;
  const cv::Mat frame = pageFrame(1080, 1920, 12, true, &known);
  int corners[8];
  float angle = 0;
  ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle));
  expectCorners(corners, known, 1080, 1920, 7.0);
}

TEST(DetectPageOutline, WorkingSizeKeepsTheAspectRatio) {
  struct Row {
    int w, h, sw, sh;
  };
  const Row rows[] = {
      {1920, 1080, 1024, 576},  {2560, 1440, 1024, 576}, {1080, 1920, 576, 1024},
      {1600, 1200, 1024, 768},  {2592, 1944, 1024, 768}, {1280, 960, 1024, 768},  // 4:3 as before
      {1200, 1600, 768, 1024},  {1944, 2592, 768, 1024}, {1280, 1024, 960, 768},
      {1000, 1000, 768, 768},   {10000, 100, 1024, 10},  {100000, 8, 1024, 1},
      {1024, 768, 1024, 768},   {700, 1100, 700, 1100},  {4000, 100, 4000, 100},  // small enough: kept
      {1025, 768, 1024, 767},
  };
  for (const Row& r : rows) {
    int w = 0, h = 0;
    capture::outlineWorkingSize(r.w, r.h, &w, &h);
    EXPECT_EQ(w, r.sw) << r.w << "x" << r.h;
    EXPECT_EQ(h, r.sh) << r.w << "x" << r.h;
  }
}

// Known corners and angle of a drawn page, at 16:9, 4:3, 5:4 and portrait sizes
// that are all scaled for the search.
TEST(DetectPageOutline, AngleAndCornersAreTrueInTheFramesOwnGeometry) {
  const std::array<int, 2> sizes[] = {{1920, 1080}, {2560, 1440}, {1600, 1200},
                                      {1280, 1024}, {1080, 1920}, {1200, 1600}};
  for (const auto& size : sizes) {
    for (const double tilt : {4.0, -12.0, 25.0}) {
      const int w = size[0], h = size[1];
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " tilt " << tilt);
      Corners known;
      const cv::Mat frame = pageFrame(w, h, tilt, false, &known);
      int corners[8];
      float angle = 0;
      ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle));
      // Within three working pixels (one is up to 2.5 frame pixels here).
      expectCornersAt(corners, known, h, 3.0 * std::max(w, h) / 1024.0);
      double expected = -tilt;
      while (expected >= 0) expected -= 90;
      EXPECT_NEAR(angle, expected, 0.5);
    }
  }
}

// 4:3 frames are searched at 1024 x 768 as they always were: the same corners
// and angle to the pixel.
TEST(DetectPageOutline, FourByThreeFramesKeepTheirResults) {
  struct Row {
    int w, h;
    double tilt;
    int corners[8];
    float angle;
  };
  const Row rows[] = {
      {1600, 1200, 4.0, {335, 929, 1212, 991, 1264, 274, 387, 213}, -4.02422333f},
      {2592, 1944, -12.0, {721, 1691, 2111, 1395, 1870, 259, 478, 552}, -77.9977036f},
  };
  for (const Row& r : rows) {
    Corners known;
    const cv::Mat frame = pageFrame(r.w, r.h, r.tilt, true, &known);
    int corners[8];
    float angle = 0;
    ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], r.corners[i]) << r.w << " corner value " << i;
    EXPECT_EQ(angle, r.angle) << r.w;
  }
}

TEST(DetectPageOutline, EmptyAndBlankFrames) {
  int corners[8];
  float angle;
  EXPECT_FALSE(capture::detectPageOutline(RasterImage(), corners, &angle));
  RasterImage black(64, 48, 24);
  black.clear(0);
  EXPECT_FALSE(capture::detectPageOutline(black, corners, &angle));
}

// A light desk: the threshold alone finds the whole frame, which is no page.
// The page is a keystone (a tilted camera): its own corners come back.
TEST(DetectPageOutline, LightDeskAndKeystone) {
  cv::Mat bare(600, 800, CV_8UC3, cv::Scalar(222, 224, 224));
  bare(cv::Rect(0, 420, 800, 180)).setTo(cv::Scalar(200, 202, 202));  // a shadowed strip
  int corners[8];
  float angle = 0;
  EXPECT_FALSE(capture::detectPageOutline(toRaster(bare), corners, &angle));

  const Corners page = {cv::Point2d(250, 90), cv::Point2d(540, 96), cv::Point2d(575, 520), cv::Point2d(212, 510)};
  cv::Mat frame(600, 800, CV_8UC3, cv::Scalar(222, 224, 224));
  std::vector<cv::Point> poly;
  for (const auto& p : page) poly.emplace_back(int(p.x), int(p.y));
  cv::fillConvexPoly(frame, poly, cv::Scalar(246, 247, 247));
  ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), corners, &angle));
  expectCornersAt(corners, page, 600, 4.0);
}

TEST(DetectPageOutline, GreyPaletteFrames) {
  Corners known;
  const cv::Mat frame = pageFrame(640, 480, -10, false, &known);
  RasterImage grey = toRaster(frame);
  ASSERT_TRUE(grey.toGreyscale());
  ASSERT_EQ(grey.bitsPerPixel(), 8);
  capture::PageOutline outline;
  ASSERT_TRUE(capture::detectPageOutline(grey, &outline));
  expectCorners(outline.corners, known, 640, 480, 3.0);
  EXPECT_GT(outline.brightness, 100.0);
}

TEST(DetectPageOutline, BrightnessIsMeasuredInsideTheOutlinesBox) {
  // An upright page in the upper part of the frame: its box holds paper only.
  // Measured on the wrong rows (the lower part) it would see the desk.
  cv::Mat frame(480, 640, CV_8UC3, cv::Scalar(30, 30, 30));
  frame(cv::Rect(100, 40, 400, 200)).setTo(cv::Scalar(200, 200, 200));
  capture::PageOutline outline;
  ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), &outline));
  EXPECT_DOUBLE_EQ(outline.brightness, 200.0);
  // The same page lit from the left: the mean of the box, not of the frame.
  for (int x = 100; x < 500; ++x) frame(cv::Rect(x, 40, 1, 200)).setTo(cv::Scalar::all(x < 300 ? 160 : 240));
  ASSERT_TRUE(capture::detectPageOutline(toRaster(frame), &outline));
  EXPECT_NEAR(outline.brightness, 200.0, 1.0);
}

// ---- lighting ----

IplImage* uniform(int w, int h, int level) {
  IplImage* img = cvCreateImage(cvSize(w, h), IPL_DEPTH_8U, 1);
  cvSet(img, cvScalarAll(level));
  return img;
}

TEST(UnevenLighting, BlendTable) {
  struct Row {
    int pixel, smoothed, expected;
  };
  const Row rows[] = {{127, 127, 127}, {250, 100, 128}, {0, 255, 128}, {100, 150, 83},
                      {200, 127, 200}, {255, 126, 255}, {255, 125, 128}, {0, 127, 0},
                      {50, 200, 128}, {50, 180, 12}};
  for (const Row& r : rows) {
    IplImage* img = uniform(3, 2, r.pixel);
    IplImage* s = uniform(3, 2, r.smoothed);
    ASSERT_TRUE(capture::blendUnevenLighting(img, s));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(uchar(img->imageData[y * img->widthStep + x]), r.expected)
            << r.pixel << " over " << r.smoothed;
    cvReleaseImage(&img);
    cvReleaseImage(&s);
  }
}

TEST(UnevenLighting, UniformMidGreyIsUnchangedAndMedianKindSmoothsNothing) {
  for (const int kind : {1, 2}) {
    IplImage* img = uniform(120, 90, 127);
    ASSERT_TRUE(capture::correctUnevenLighting(img, kind));
    cv::Mat m = cv::cvarrToMat(img);
    EXPECT_EQ(cv::countNonZero(m != 127), 0) << kind;
    cvReleaseImage(&img);
  }
  // Kind 1: each pixel against itself, p + 0.7 (127 - p).
  IplImage* img = uniform(5, 5, 227);
  ASSERT_TRUE(capture::correctUnevenLighting(img, 1));
  EXPECT_EQ(uchar(img->imageData[0]), 157);  // 227 - 69.99.. -> 157
  cvReleaseImage(&img);
}

TEST(UnevenLighting, RefusesWrongImagesAndKinds) {
  IplImage* img = uniform(4, 4, 10);
  EXPECT_FALSE(capture::correctUnevenLighting(img, 0));
  EXPECT_FALSE(capture::correctUnevenLighting(img, 3));
  EXPECT_EQ(uchar(img->imageData[0]), 10);
  EXPECT_FALSE(capture::correctUnevenLighting(nullptr));
  IplImage* colour = cvCreateImage(cvSize(4, 4), IPL_DEPTH_8U, 3);
  EXPECT_FALSE(capture::correctUnevenLighting(colour));
  cvReleaseImage(&colour);
  cvReleaseImage(&img);
}

TEST(UnevenLighting, FlattensAVignettedPage) {
  const int w = 400, h = 300;
  IplImage* img = cvCreateImage(cvSize(w, h), IPL_DEPTH_8U, 1);
  cv::Mat m = cv::cvarrToMat(img);
  cv::Mat paper(h, w, CV_8UC1, cv::Scalar(0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
      const double light = 1.0 - 0.45 * (dx * dx + dy * dy) / 2.0;
      const int cx = x % 40, cy = y % 40;
      const bool ink = cx >= 20 && cx < 23 && cy >= 20 && cy < 23;
      const bool nearInk = cx >= 12 && cx < 31 && cy >= 12 && cy < 31;
      m.at<uchar>(y, x) = uchar((ink ? 40 : 235) * light);
      paper.at<uchar>(y, x) = nearInk ? 0 : 255;
    }
  auto paperSpread = [&](const cv::Mat& img8) {
    double lo, hi;
    cv::minMaxLoc(img8, &lo, &hi, nullptr, nullptr, paper);
    return hi - lo;
  };
  const double before = paperSpread(m);
  ASSERT_TRUE(capture::correctUnevenLighting(img));
  const double after = paperSpread(m);
  EXPECT_GT(before, 40.0);
  EXPECT_LE(after, before / 2.0) << before << " -> " << after;
  cvReleaseImage(&img);
}

TEST(AutoExposure, StepsTowardTheTargetAtMostEveryThreeSeconds) {
  capture::ExposureState s;
  s.minimum = -10;
  s.maximum = -3;
  s.current = -6;
  s.measured = 97;  // below 128 - 30
  EXPECT_EQ(capture::stepAutoExposure(s, 0), 1);
  EXPECT_EQ(s.current, -5);
  EXPECT_EQ(capture::stepAutoExposure(s, 2999), 0);
  EXPECT_EQ(s.current, -5);
  EXPECT_EQ(capture::stepAutoExposure(s, 3000), 1);
  s.current = -3;  // at the maximum: settles
  EXPECT_EQ(capture::stepAutoExposure(s, 6000), 0);
  EXPECT_TRUE(s.settled);
  s.measured = 174;  // above 128 + 45
  EXPECT_EQ(capture::stepAutoExposure(s, 9000), -1);
  EXPECT_FALSE(s.settled);
  s.measured = 173;
  EXPECT_EQ(capture::stepAutoExposure(s, 12000), 0);
  EXPECT_TRUE(s.settled);
  s.measured = 98;
  EXPECT_EQ(capture::stepAutoExposure(s, 15000), 0);
  s.current = -10;
  s.measured = 250;  // at the minimum
  EXPECT_EQ(capture::stepAutoExposure(s, 18000), 0);
}

}  // namespace

// An outline of any size up to the whole frame is a page while it keeps off
// the frame's border; what runs along the border is not.
TEST(PageQuadOfContour, AnySizeInsideTheFrameNothingAlongItsBorder) {
  const cv::Size size(1024, 768);
  struct Row {
    int inset;  // pixels between the outline and the frame's edge
    bool page;
  } rows[] = {{100, true}, {60, true}, {30, true}, {12, true}, {5, true}, {4, true},
              {2, false}, {1, false}, {0, false}};
  for (const Row& r : rows) {
    const std::vector<cv::Point> contour = {{r.inset, r.inset},
                                            {size.width - 1 - r.inset, r.inset},
                                            {size.width - 1 - r.inset, size.height - 1 - r.inset},
                                            {r.inset, size.height - 1 - r.inset}};
    capture::PageQuad quad;
    EXPECT_EQ(capture::pageQuadOfContour(contour, size, &quad), r.page) << "inset " << r.inset;
  }
  // Along three of the frame's edges, and along one.
  const std::vector<cv::Point> three = {{0, 0}, {900, 0}, {900, 767}, {0, 767}};
  const std::vector<cv::Point> one = {{0, 100}, {700, 100}, {700, 600}, {0, 600}};
  // A straightened capture: its own frame turned, the corners on the edges.
  const std::vector<cv::Point> turned = {{0, 70}, {960, 0}, {1023, 697}, {63, 767}};
  capture::PageQuad quad;
  EXPECT_FALSE(capture::pageQuadOfContour(three, size, &quad));
  EXPECT_FALSE(capture::pageQuadOfContour(one, size, &quad));
  EXPECT_FALSE(capture::pageQuadOfContour(turned, size, &quad));
  // A page filling the frame, turned a little: a corner or two touch the
  // border while all four edges lie inside the frame; it is a page.
  const std::vector<std::vector<cv::Point>> touching = {
      {{400, 0}, {700, 10}, {680, 767}, {380, 757}},    // top and bottom corners on the border
      {{0, 120}, {600, 100}, {610, 700}, {10, 720}},    // one corner on the left edge
      {{300, 1}, {1022, 40}, {1000, 740}, {280, 700}},  // one on the top, one on the right
  };
  for (size_t i = 0; i < touching.size(); ++i)
    EXPECT_TRUE(capture::pageQuadOfContour(touching[i], size, &quad)) << "touching " << i;
}
