/*
 * Checks two global threshold methods and the summed-area table against OpenCV, brute force and
 * hand-worked values. A threshold is the first grey level that counts as white, so a pixel turns
 * black when its value is below it. Inputs with nothing to separate have fixed answers: 0 from
 * Otsu, 128 from Mokji.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "TestKit.h"
#include "grey/SummedAreaTable.h"
#include "imageproc/GrayscaleHistogram.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/Threshold.h"

using namespace imageproc;
using namespace testkit;

namespace {

GrayscaleHistogram histOf(std::initializer_list<std::pair<int, uint32_t>> bins) {
  GrayscaleHistogram h;
  for (auto b : bins) h[b.first] = b.second;
  return h;
}

// Between-class variance maximised by brute force over every split.
int otsuBrute(const GrayscaleHistogram& h) {
  // Split t puts levels up to t in the lower class. Levels with empty bins add zero to the sums,
  // so the splits across a gap give exactly equal scores and the == below finds the whole run of
  // ties.
  double best = 0;
  int first = -1, last = -1;
  for (int t = 0; t < 256; ++t) {
    double n1 = 0, n2 = 0, s1 = 0, s2 = 0;
    for (int i = 0; i < 256; ++i) {
      if (i <= t) {
        n1 += h[i];
        s1 += double(i) * h[i];
      } else {
        n2 += h[i];
        s2 += double(i) * h[i];
      }
    }
    // A split with an empty class has no mean and would divide by zero.
    if (n1 == 0 || n2 == 0) continue;
    const double g = (s1 / n1 - s2 / n2) * (s1 / n1 - s2 / n2) * n1 * n2;
    if (g > best) {
      best = g;
      first = last = t;
    } else if (g == best) {
      last = t;
    }
  }
  // The midpoint of the tied splits, plus one to turn the last dark level into the first light
  // one. Bins 10 and 200 tie from 10 to 199, giving 211 / 2 = 105. With no valid split both ends
  // stay -1 and the result is 0.
  return (first + last + 2) / 2;
}

}  // namespace

TEST(Otsu, TiesGiveTheMidpoint) {
  EXPECT_EQ(thresholdByOtsu(histOf({{10, 500}, {200, 500}})).toInt(), 105);
  EXPECT_EQ(thresholdByOtsu(histOf({})).toInt(), 0);
  EXPECT_EQ(thresholdByOtsu(histOf({{77, 1000}})).toInt(), 0);
  EXPECT_EQ(thresholdByOtsu(histOf({{0, 1}, {255, 1}})).toInt(), 128);
  EXPECT_EQ(thresholdByOtsu(QImage()).toInt(), 0);
}

TEST(Otsu, NoisyImagesAgreeWithOpenCvAndBruteForce) {
  cv::setNumThreads(1);
  Rng rng(55);
  for (int rep = 0; rep < 12; ++rep) {
    const GreyPlane p = noisyBimodalPlane(60 + rep * 13, 40 + rep * 7, rng);
    const int ours = thresholdByOtsu(p).toInt();
    cv::Mat dst;
    const double cvT = cv::threshold(wrapMat(p), dst, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // OpenCV returns the last level of the lower class, ours is the first of the upper one, hence
    // the + 1.
    EXPECT_EQ(ours, static_cast<int>(cvT) + 1) << rep;
    EXPECT_EQ(ours, otsuBrute(GrayscaleHistogram(p))) << rep;
    const BinaryImage b = binarizeByOtsu(p);
    bool ok = true;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) ok = ok && pixel(b, x, y) == (p.scanLine(y)[x] < ours);
    EXPECT_TRUE(ok);
  }
}

TEST(SummedAreaTable, MatchesOpenCvIntegral) {
  Rng rng(66);
  for (QSize s : {QSize(1, 1), QSize(7, 1), QSize(1, 7), QSize(37, 23)}) {
    const GreyPlane p = randomGreyPlane(s.width(), s.height(), rng);
    SummedAreaTable<uint32_t> sum(s.width(), s.height());
    SummedAreaTable<uint64_t> sq(s.width(), s.height());
    for (int y = 0; y < s.height(); ++y) {
      // A row has to be opened before its values are added, left to right, in both tables.
      sum.startRow();
      sq.startRow();
      for (int x = 0; x < s.width(); ++x) {
        const uint32_t v = p.scanLine(y)[x];
        sum.add(v);
        sq.add(uint64_t(v) * v);
      }
    }
    cv::Mat isum, isq;
    // The integral has one extra row and column of zeros at the top and left, so both loops below
    // run up to and including the image size.
    cv::integral(wrapMat(p), isum, isq, CV_32S, CV_64F);
    for (int y = 0; y <= s.height(); ++y)
      for (int x = 0; x <= s.width(); ++x) {
        ASSERT_EQ(sum.at(x, y), static_cast<uint32_t>(isum.at<int>(y, x)));
        ASSERT_EQ(sq.at(x, y), static_cast<uint64_t>(isq.at<double>(y, x)));
      }
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) EXPECT_EQ(sum.rectSum(QRect(x, y, 1, 1)), p.scanLine(y)[x]);
    EXPECT_EQ(sum.rectSum(QRect(0, 0, s.width(), s.height())), static_cast<uint32_t>(cv::sum(wrapMat(p))[0]));
  }
}

TEST(SummedAreaTable, WrappingStillGivesExactSmallSums) {
  SummedAreaTable<uint32_t> t(3, 2);
  const uint32_t big = 0xF0000000u;
  for (int y = 0; y < 2; ++y) {
    t.startRow();
    t.add(big);
    t.add(5);
    t.add(big);
  }
  // The row totals exceed 32 bits and wrap, but unsigned differences are exact modulo 2^32, so a
  // rectangle whose true sum fits, here 5 + 5, comes out right.
  EXPECT_EQ(t.rectSum(QRect(1, 0, 1, 2)), 10u);
}

TEST(Mokji, ErrorsAndFallback) {
  auto text = [](auto f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  const GreyPlane p(QSize(10, 10));
  EXPECT_EQ(text([&] { mokjiThreshold(p, 0, 10); }), "mokjiThreshold: invalud max_edge_width");
  EXPECT_EQ(text([&] { mokjiThreshold(p, 3, 0); }), "mokjiThreshold: invalid min_edge_magnitude");
  GreyPlane flat(QSize(20, 20));
  flat.fill(90);
  // A flat image has no edge of magnitude 10, and 8-bit values can never differ by 256, so both
  // calls fall back to 128.
  EXPECT_EQ(mokjiThreshold(flat, 2, 10).toInt(), 128);
  EXPECT_EQ(mokjiThreshold(flat, 2, 256).toInt(), 128);
  EXPECT_EQ(mokjiThreshold(QImage(), 2, 10).toInt(), 128);
}

TEST(Mokji, AgainstBruteForce) {
  Rng rng(77);
  for (int rep = 0; rep < 6; ++rep) {
    const GreyPlane p = noisyBimodalPlane(30 + rep, 25, rng);
    const int r = 1 + rep % 3;
    const unsigned mag = 20 + 15 * rep;
    double u = 0, v = 0;
    for (int y = r; y < p.height() - r; ++y)
      for (int x = r; x < p.width() - r; ++x) {
        int dark = 255;
        for (int j = y - r; j <= y + r; ++j)
          for (int i = x - r; i <= x + r; ++i) dark = std::min<int>(dark, p.scanLine(j)[i]);
        const int own = p.scanLine(y)[x];
        if (own - dark >= int(mag)) {
          u += dark + own;
          v += 1;
        }
      }
    // The threshold is the rounded mean of the midpoints between an edge pixel and the darkest
    // pixel in its window. One edge with 40 and 101 gives 70.5 + 0.5 = 71.
    const int expected = v == 0 ? 128 : static_cast<int>(u * 0.5 / v + 0.5);
    EXPECT_EQ(mokjiThreshold(p, r, mag).toInt(), expected) << rep;
    EXPECT_TRUE(binarizeByMokji(p, r, mag) == BinaryImage(p.image(), expected));
  }
}

TEST(Threshold, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (uchar v : {0, 255}) {
      GreyPlane p(s);
      p.fill(v);
      EXPECT_EQ(thresholdByOtsu(p).toInt(), 0);
      // With threshold 0 no value lies below it, so even an all-black plane yields no black pixel.
      EXPECT_EQ(binarizeByOtsu(p).blackPixelCount(), 0);
      EXPECT_EQ(mokjiThreshold(p, 1, 1).toInt(), 128);
      EXPECT_EQ(binarizeByMokji(p, 1, 1).size(), p.isNull() ? QSize(0, 0) : s);
    }
  }
}
