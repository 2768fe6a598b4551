/*
 * Drives PreviewThread one pass at a time against a fake camera and checks the picture it paints.
 * A test hands over its PreviewSettings first and then calls runOnce with a time in milliseconds
 * of its own choosing, so timeouts and intervals are tested without waiting. Results are read back
 * as the painted image, the outline corners, the copied frame or the exposure the fake camera was
 * told to use. One test starts the real thread instead, to see that it delivers a frame and stops.
 */
#include "capture/PreviewThread.h"

#include "VirtualPage.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Frames of the virtual page (optionally darkened) with an exposure control.
class FakeCamera : public capture::PreviewFrameSource {
 public:
  FakeCamera(int w, int h, double gain = 1.0) : w_(w), h_(h) {
    cv::Mat page = capture::renderVirtualPage(w, h, 4.0) * gain;
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3
    // makes 16. The copy goes row by row because the page's own rows need not have that padding.
    const int stride = (w * 3 + 3) & ~3;
    frame_.assign(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y)  // bottom row first
      std::memcpy(frame_.data() + size_t(h - 1 - y) * stride, page.ptr(y), size_t(w) * 3);
  }
  bool ready() const override { return true; }
  bool takeNewFrame(std::vector<uint8_t>* bgr, int* w, int* h) override {
    std::lock_guard<std::mutex> lock(m);
    // Nothing in these tests sets fresh again, so a camera hands out its frame once. Later passes
    // find no new frame, which the frame-seen timeout depends on.
    if (!fresh) return false;
    fresh = false;
    *bgr = frame_;
    *w = w_;
    *h = h_;
    return true;
  }
  bool readExposure(long* v, long* lo, long* hi) override {
    *v = exposure;
    *lo = -10;
    *hi = -2;
    return true;
  }
  bool writeExposure(long v) override {
    exposure = v;
    ++writes;
    return true;
  }
  std::mutex m;
  bool fresh = true;
  long exposure = -6;
  int writes = 0;

 private:
  int w_, h_;
  std::vector<uint8_t> frame_;
};

// The limits leave room for slight blending but reject white and the region's orange, whose green
// of 180 is far over 60.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

TEST(PreviewThread, FindsTheOutlineAndPaintsIt) {
  FakeCamera camera(1280, 720);
  capture::PreviewThread preview(&camera, QSize(700, 520));
  capture::PreviewSettings s;
  // Half the camera's size in both directions. The canvas of 700 x 520 is larger, so columns from
  // 640 and rows from 360 stay free of the picture.
  s.display = QSize(640, 360);
  preview.setSettings(s);
  preview.setPreviewRegion(QRegion(QRect(0, 500, 700, 20)));
  preview.runOnce(1000);
  EXPECT_TRUE(preview.frameSeen());
  int corners[8];
  ASSERT_TRUE(preview.copyOutlineCorners(corners));
  // Corners in display pixels: the page scaled by one half.
  const auto cv = capture::virtualPageCorners(640, 360, 4.0);
  for (int i = 0; i < 4; ++i) {
    // The nearest expected corner counts, so the order in which the thread reports its corners
    // does not matter. Four display pixels are eight in the camera's frame.
    double best = 1e9;
    for (const auto& k : cv) best = std::min(best, std::hypot(corners[2 * i] - k.x, corners[2 * i + 1] - k.y));
    EXPECT_LT(best, 4.0) << i;
  }
  const QImage img = preview.paintedImage();
  ASSERT_EQ(img.size(), QSize(700, 520));
  EXPECT_TRUE(isRed(img.pixel(corners[0], corners[1])));
  EXPECT_EQ(img.pixel(680, 380), qRgb(192, 192, 192));  // outside the picture
  EXPECT_EQ(img.pixel(10, 510), qRgb(255, 180, 0));     // the region
  EXPECT_FALSE(isRed(img.pixel(320, 180)));             // the page itself

  // No frame for more than two seconds clears the frame-seen flag.
  preview.runOnce(2500);
  EXPECT_TRUE(preview.frameSeen());
  // The only frame came at 1000: at 2500 it is 1500 ms old and still counts, at 3001 it is 2001 ms
  // old.
  preview.runOnce(3001);
  EXPECT_FALSE(preview.frameSeen());
}

TEST(PreviewThread, SelectionWithHandlesWhenTheOutlineIsOff) {
  FakeCamera camera(320, 240);
  capture::PreviewThread preview(&camera, QSize(320, 240));
  capture::PreviewSettings s;
  s.display = QSize(320, 240);
  s.showOutline = false;
  // The rectangle covers x 50 to 249 and y 40 to 189. The points (149, 36) and (246, 186) lie a
  // few pixels off its edges, so a thin frame without handles would not make them red.
  s.selection = QRect(50, 40, 200, 150);
  preview.setSettings(s);
  preview.runOnce(0);
  const QImage img = preview.paintedImage();
  EXPECT_TRUE(isRed(img.pixel(50, 100)));    // left edge
  EXPECT_TRUE(isRed(img.pixel(149, 36)));    // top middle handle (10 x 10)
  EXPECT_TRUE(isRed(img.pixel(246, 186)));   // bottom-right handle
  EXPECT_FALSE(isRed(img.pixel(150, 115)));  // inside
}

TEST(PreviewThread, AutoExposureRaisesADarkPictureOncePerThreeSeconds) {
  // A gain of 0.3 takes even white from 255 down to about 77, so the measured brightness stays
  // below 98.
  FakeCamera camera(320, 240, 0.3);
  capture::PreviewThread preview(&camera, QSize(320, 240));
  capture::PreviewSettings s;
  s.display = QSize(320, 240);
  s.autoExposure = true;
  preview.setSettings(s);
  preview.runOnce(0);
  EXPECT_LT(preview.exposure().measured, 98.0);
  EXPECT_EQ(camera.exposure, -5);  // read -6, written back manual, then +1
  preview.runOnce(1000);
  EXPECT_EQ(camera.exposure, -5);
  // Exactly three seconds after the first step is late enough for the next. No new frame has
  // arrived since time 0, so the step rests on what the first pass left.
  preview.runOnce(3000);
  EXPECT_EQ(camera.exposure, -4);
}

TEST(PreviewThread, ThreadStopsWithinAPass) {
  FakeCamera camera(160, 120);
  capture::PreviewThread preview(&camera, QSize(160, 120));
  capture::PreviewSettings s;
  s.display = QSize(160, 120);
  preview.setSettings(s);
  preview.start();
  QElapsedTimer waited;
  // Polls for the first frame for at most a minute, so a stuck thread fails the test instead of
  // hanging it.
  waited.start();
  while (!preview.frameSeen() && waited.elapsed() < 60000) QThread::msleep(5);
  EXPECT_TRUE(preview.frameSeen());
  preview.requestStop();
  // Joins the thread while the camera it was given by pointer is still alive.
  EXPECT_TRUE(preview.wait(5000));
}

// Mean absolute difference of a painted picture against a top-down BGR one.
double meanDifference(const QImage& painted, const cv::Mat& bgr) {
  // A picture off by 3 in each channel gives 3.0. The size of bgr sets the loop, so the painted
  // image must be at least as large.
  double sum = 0;
  for (int y = 0; y < bgr.rows; ++y)
    for (int x = 0; x < bgr.cols; ++x) {
      const QRgb c = painted.pixel(x, y);
      const cv::Vec3b e = bgr.at<cv::Vec3b>(y, x);
      sum += std::abs(qBlue(c) - e[0]) + std::abs(qGreen(c) - e[1]) + std::abs(qRed(c) - e[2]);
    }
  return sum / (3.0 * bgr.rows * bgr.cols);
}

TEST(PreviewThread, RotationTurnsTheFrameClockwise) {
  FakeCamera camera(320, 240);
  const cv::Mat page = capture::renderVirtualPage(320, 240, 4.0);
  capture::PreviewThread preview(&camera, QSize(240, 320));
  capture::PreviewSettings s;
  s.display = QSize(240, 320);
  s.rotation = 90;
  s.showOutline = false;  // nothing painted over the picture
  preview.setSettings(s);
  preview.runOnce(0);
  RasterImage turned;
  ASSERT_TRUE(preview.copyFramePicture(&turned));
  ASSERT_EQ(turned.width(), 240);
  ASSERT_EQ(turned.height(), 320);
  const QImage q = turned.toQImage();
  // A clockwise turn sends (x, y) to (239 - y, x): the top-left pixel lands in the top-right
  // corner. Steps of 7 and 11 thin out the points yet still reach row 238 and column 319.
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 320; x += 11) {
      const cv::Vec3b e = page.at<cv::Vec3b>(y, x);
      ASSERT_EQ(q.pixel(239 - y, x), qRgb(e[2], e[1], e[0])) << x << "," << y;
    }
  cv::Mat turnedPage;
  cv::rotate(page, turnedPage, cv::ROTATE_90_CLOCKWISE);
  EXPECT_LT(meanDifference(preview.paintedImage(), turnedPage), 3.0);
}

TEST(PreviewThread, CropModeShowsTheSelectionScaledUpAndDoesNotTurn) {
  FakeCamera camera(320, 240);
  const cv::Mat page = capture::renderVirtualPage(320, 240, 4.0);
  capture::PreviewThread preview(&camera, QSize(320, 240));
  capture::PreviewSettings s;
  s.display = QSize(320, 240);
  s.rotation = 90;  // not applied in crop mode
  s.cropMode = true;
  s.selection = QRect(0, 0, 160, 120);
  preview.setSettings(s);
  preview.runOnce(0);
  RasterImage frame;
  ASSERT_TRUE(preview.copyFramePicture(&frame));
  // A turn by 90 degrees would have swapped these to 240 x 320.
  EXPECT_EQ(frame.width(), 320);
  EXPECT_EQ(frame.height(), 240);
  cv::Mat zoomed;
  cv::resize(page(cv::Rect(0, 0, 160, 120)), zoomed, cv::Size(320, 240), 0, 0, cv::INTER_LINEAR);
  const QImage painted = preview.paintedImage();
  const double toZoomed = meanDifference(painted, zoomed);
  EXPECT_LT(toZoomed, 6.0);
  // Being near the zoomed quarter proves little if the whole page looks much alike, so the
  // unzoomed page must be over three times further off.
  EXPECT_LT(toZoomed * 3, meanDifference(painted, page));
}

}  // namespace
