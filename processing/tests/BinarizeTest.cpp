/*
 * Checks binarizeWolf and binarizeSauvola pixel by pixel against slow references that recompute
 * the window statistics at each pixel. windowAt supplies mean and deviation to both references, so
 * its clipping and rounding have to agree with the code under test. Wolf is also compared with
 * OpenCV's version, and the remaining tests cover flat images, the level bounds, invalid windows
 * and degenerate sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/ximgproc.hpp>

#include "TestKit.h"
#include "imageproc/Binarize.h"
#include "imageproc/GreyPlane.h"

using namespace imageproc;
using namespace testkit;

namespace {

struct Window {
  double mean, deviation;
};

// Direct window loop, clipped to the image.
Window windowAt(const GreyPlane& p, int x, int y, QSize win) {
  // An even size reaches one pixel further left than right: width 8 covers x - 4 to x + 3, width 9
  // covers x - 4 to x + 4.
  const int hx = win.width() / 2, hy = win.height() / 2;
  const int x0 = std::max(0, x - hx), x1 = std::min(p.width(), x + win.width() - hx);
  const int y0 = std::max(0, y - hy), y1 = std::min(p.height(), y + win.height() - hy);
  uint64_t s = 0, q = 0;
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      const uint64_t v = p.scanLine(j)[i];
      s += v;
      q += v * v;
    }
  // Clipped pixels leave the count as well: a 9 x 9 window at (0, 0) averages 25 values.
  const double area = double(x1 - x0) * double(y1 - y0);
  const double mean = double(s) * (1.0 / area);
  // In a flat window rounding can push the variance slightly below zero, and sqrt would return NaN
  // without fabs.
  return {mean, std::sqrt(std::fabs(double(q) * (1.0 / area) - mean * mean))};
}

BinaryImage wolfBrute(const GreyPlane& p, QSize win, int lower, int upper) {
  const int w = p.width(), h = p.height();
  std::vector<Window> stats;
  double r = 0;
  int darkest = 255;
  // The threshold needs the largest deviation and the darkest level of the whole image, so the
  // statistics are gathered in a first pass.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      stats.push_back(windowAt(p, x, y, win));
      r = std::max(r, stats.back().deviation);
      darkest = std::min<int>(darkest, p.scanLine(y)[x]);
    }
  BinaryImage out(w, h, WHITE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int g = p.scanLine(y)[x];
      const float mu = static_cast<float>(stats[size_t(y) * w + x].mean);
      const float s = static_cast<float>(stats[size_t(y) * w + x].deviation);
      bool black;
      if (g < lower) {
        black = true;
      } else if (g > upper || r == 0) {
        // r is 0 when no window has any contrast; catching it here avoids dividing by it below.
        black = false;
      } else {
        // With mu 200, darkest 20 and s half of r, the threshold is 200 - 180 * 0.15 = 173, and
        // darker pixels turn black. At s == r it rises to mu itself.
        black = mu - (mu - float(darkest)) * ((1.0 - s / r) * 0.3) > g;
      }
      setPixel(out, x, y, black);
    }
  return out;
}

GreyPlane greyPage(int w, int h, uint32_t seed) { return toGreyPlane(syntheticPage(w, h, seed)); }

}  // namespace

TEST(Wolf, MatchesDirectWindowLoop) {
  Rng rng(5);
  struct Case {
    QSize size, window;
    int lower, upper;
  };
  const Case cases[] = {{QSize(37, 29), QSize(9, 9), 0, 255},  {QSize(40, 31), QSize(8, 5), 50, 254},
                        {QSize(33, 20), QSize(51, 51), 50, 254}, {QSize(1, 40), QSize(3, 7), 0, 255},
                        {QSize(64, 2), QSize(2, 1), 10, 200}};
  for (const Case& c : cases) {
    const GreyPlane p = noisyBimodalPlane(c.size.width(), c.size.height(), rng);
    EXPECT_EQ(firstDifference(binarizeWolf(p, c.window, c.lower, c.upper), wolfBrute(p, c.window, c.lower, c.upper)),
              "")
        << c.size.width() << "x" << c.size.height() << " window " << c.window.width();
  }
  const GreyPlane page = greyPage(120, 160, 3);
  EXPECT_EQ(firstDifference(binarizeWolf(page, QSize(51, 51), 50, 254), wolfBrute(page, QSize(51, 51), 50, 254)), "");
}

TEST(Wolf, AgreesWithOpenCvContrib) {
  cv::setNumThreads(1);
  const GreyPlane page = greyPage(300, 400, 11);
  const BinaryImage ours = binarizeWolf(page, QSize(51, 51), 50, 254);
  cv::Mat ref;
  cv::ximgproc::niBlackThreshold(wrapMat(page), ref, 255, cv::THRESH_BINARY, 51, 0.3,
                                 cv::ximgproc::BINARIZATION_WOLF);
  int agree = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const int g = page.scanLine(y)[x];
      // The OpenCV call takes no level bounds, so they are applied to its result here before
      // comparing.
      const bool refBlack = g < 50 ? true : g > 254 ? false : ref.at<uchar>(y, x) == 0;
      agree += pixel(ours, x, y) == refBlack ? 1 : 0;
    }
  // At most 120 of the 120000 pixels may differ.
  EXPECT_GE(agree, page.width() * page.height() * 999 / 1000);
  // The page has text: a fair share of black, far from all of it.
  EXPECT_GT(ours.blackPixelCount(), page.width() * page.height() / 100);
  EXPECT_LT(ours.blackPixelCount(), page.width() * page.height() / 2);
}

TEST(Wolf, FlatWindowsAndBounds) {
  // 1x1 windows: every deviation 0, so only the lower bound makes black.
  Rng rng(8);
  const GreyPlane p = randomGreyPlane(40, 9, rng);
  const BinaryImage b = binarizeWolf(p, QSize(1, 1), 100, 200);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(pixel(b, x, y), p.scanLine(y)[x] < 100);
  // A flat image with a large window.
  GreyPlane flat(QSize(20, 20));
  flat.fill(120);
  EXPECT_EQ(binarizeWolf(flat, QSize(5, 5), 0, 255).blackPixelCount(), 0);
  // Bounds win over the neighbourhood.
  GreyPlane q(QSize(11, 11));
  q.fill(0);
  q.scanLine(5)[5] = 255;
  // Brighter than its neighbours, so the window rule alone would leave it white: the threshold
  // there is at most the mean, 49 / 4 = 12.25. The lower bound of 50 has to make it black.
  q.scanLine(0)[0] = 49;
  const BinaryImage c = binarizeWolf(q, QSize(3, 3), 50, 254);
  EXPECT_FALSE(pixel(c, 5, 5));
  EXPECT_TRUE(pixel(c, 0, 0));
}

TEST(Wolf, WindowCheckedBeforeNullImage) {
  for (QSize w : {QSize(0, 5), QSize(5, 0), QSize(-1, -1)}) {
    // Image and window are both unusable, so the message shows which is tested first. ADD_FAILURE
    // is reached when nothing is thrown.
    try {
      binarizeWolf(QImage(), w, 50, 254);
      ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "binarizeWolf: invalid window_size");
    }
    try {
      binarizeSauvola(QImage(), w);
      ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "binarizeSauvola: invalid window_size");
    }
  }
  EXPECT_TRUE(binarizeWolf(QImage(), QSize(3, 3), 50, 254).isNull());
  EXPECT_TRUE(binarizeSauvola(QImage(), QSize(3, 3)).isNull());
}

TEST(Sauvola, MatchesDirectWindowLoop) {
  const GreyPlane page = greyPage(90, 70, 4);
  for (QSize win : {QSize(15, 15), QSize(4, 9)}) {
    const BinaryImage ours = binarizeSauvola(page, win);
    BinaryImage ref(page.size(), WHITE);
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const Window w = windowAt(page, x, y, win);
        // With mean 200 the threshold runs from 132 in a flat window to 200 at a deviation of 128.
        setPixel(ref, x, y, w.mean * (1.0 + 0.34 * (w.deviation / 128.0 - 1.0)) > page.scanLine(y)[x]);
      }
    EXPECT_EQ(firstDifference(ours, ref), "");
  }
}

TEST(Binarize, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (uchar v : {0, 255}) {
      GreyPlane p(s);
      p.fill(v);
      const BinaryImage w = binarizeWolf(p, QSize(51, 51), 50, 254);
      const BinaryImage sv = binarizeSauvola(p, QSize(51, 51));
      EXPECT_EQ(w.size(), p.size());
      EXPECT_EQ(sv.size(), p.size());
      if (!p.isNull()) {
        // Level 0 lies under the lower bound of 50 and 255 over the upper bound of 254, so the
        // bounds alone decide. For Sauvola just the size is checked.
        EXPECT_EQ(w.blackPixelCount(), v == 0 ? s.width() * s.height() : 0);
      }
    }
  }
}
