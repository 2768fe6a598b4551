/*
 * Checks grey scaling against references for the methods it uses: box averages for integer
 * reduction, replication for integer enlargement, bilinear interpolation for other enlargement and
 * footprint averages for the rest. Positions are measured in 1/32 of a source pixel, and the
 * references cut them to whole units in the same way as the scaler, so most comparisons can be
 * exact. OpenCV serves as a second opinion, with a small tolerance where its rounding or weights
 * differ. The remaining tests cover one-pixel sources, shared results and invalid sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "TestKit.h"
#include "imageproc/GreyScaling.h"

using namespace imageproc;
using namespace testkit;

namespace {

// A size mismatch returns 1000, above the largest possible grey difference of 255, so it fails
// under whatever tolerance the caller allows.
int maxDiff(const GreyPlane& a, const GreyPlane& b) {
  if (a.size() != b.size()) return 1000;
  int m = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) m = std::max(m, std::abs(a.scanLine(y)[x] - b.scanLine(y)[x]));
  return m;
}

// Steps as the scaler defines them (1/32 units).
double areaStepRef(int s, int d) {
  // The step is n / d, where n starts at the full source length in 1/32 units and is lowered until
  // the last unit covered lies inside the source. For 1000 to 300 that is 32000 / 300, about
  // 106.67, and the last unit falls in pixel 999.
  int n = 32 * s;
  double x = double(n) / d;
  while (((int(d * x) - 1) >> 5) >= s) x = double(--n) / d;
  return x;
}

// Footprint average with overlaps found by interval intersection.
GreyPlane areaRef(const GreyPlane& src, int dw, int dh) {
  const double sx = areaStepRef(src.width(), dw), sy = areaStepRef(src.height(), dh);
  GreyPlane out(QSize(dw, dh));
  for (int y = 0; y < dh; ++y) {
    // Footprints are half-open, and the end of one is computed like the start of the next, so
    // neighbours meet without gaps or overlap. Each step must be at least one unit; a smaller one
    // can give an empty footprint and make k zero.
    const int y0 = int(y * sy), y1 = int((y + 1) * sy);
    for (int x = 0; x < dw; ++x) {
      const int x0 = int(x * sx), x1 = int((x + 1) * sx);
      uint64_t sum = 0;
      // The end is exclusive, hence y1 - 1. In the same way, a horizontal footprint from 0 to 67
      // takes 32 units from pixels 0 and 1 and 3 units from pixel 2.
      for (int py = y0 / 32; py <= (y1 - 1) / 32; ++py) {
        const int oy = std::min(y1, 32 * py + 32) - std::max(y0, 32 * py);
        for (int px = x0 / 32; px <= (x1 - 1) / 32; ++px) {
          const int ox = std::min(x1, 32 * px + 32) - std::max(x0, 32 * px);
          sum += uint64_t(ox) * oy * src.scanLine(py)[px];
        }
      }
      const uint64_t k = uint64_t(x1 - x0) * (y1 - y0);
      // Adding half the footprint's area before dividing rounds to the nearest level, with ties
      // going up.
      out.scanLine(y)[x] = static_cast<uchar>((sum + k / 2) / k);
    }
  }
  return out;
}

}  // namespace

TEST(ScaleToGray, IntegerReductionIsBoxAverage) {
  cv::setNumThreads(1);
  Rng rng(1);
  const GreyPlane src = randomGreyPlane(600, 400, rng);
  const GreyPlane half = scaleToGray(src, QSize(300, 200));
  const uchar* r0 = src.scanLine(10);
  const uchar* r1 = src.scanLine(11);
  // Halving makes output (7, 5) the mean of columns 14 and 15 in rows 10 and 11; the added 2
  // rounds ties up.
  EXPECT_EQ(half.scanLine(5)[7], (r0[14] + r0[15] + r1[14] + r1[15] + 2) / 4);
  cv::Mat ref;
  cv::resize(wrapMat(src), ref, cv::Size(300, 200), 0, 0, cv::INTER_AREA);
  EXPECT_EQ(maxDiff(half, greyFromMat(ref)), 0);
  // Other integer factors: exact except at .5 ties (OpenCV rounds to even).
  const GreyPlane third = scaleToGray(src, QSize(200, 100));
  cv::resize(wrapMat(src), ref, cv::Size(200, 100), 0, 0, cv::INTER_AREA);
  EXPECT_LE(maxDiff(third, greyFromMat(ref)), 1);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      int s = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i) s += src.scanLine(4 * y + j)[3 * x + i];
      // Each output pixel averages a block 3 wide and 4 high, so 6 is half of the 12 samples. This
      // check is exact, unlike the OpenCV one above.
      ASSERT_EQ(third.scanLine(y)[x], (s + 6) / 12);
    }
  // Factor 1 in one direction.
  EXPECT_EQ(maxDiff(scaleToGray(src, QSize(600, 100)), areaRef(src, 600, 100)), 0);
}

TEST(ScaleToGray, IntegerEnlargementReplicates) {
  Rng rng(2);
  const GreyPlane src = randomGreyPlane(100, 100, rng);
  const GreyPlane big = scaleToGray(src, QSize(300, 200));
  cv::Mat ref;
  cv::resize(wrapMat(src), ref, cv::Size(300, 200), 0, 0, cv::INTER_NEAREST);
  EXPECT_EQ(maxDiff(big, greyFromMat(ref)), 0);
  // The last output pixel must come from the last source pixel, not from one past it.
  EXPECT_EQ(big.scanLine(199)[299], src.scanLine(99)[99]);
}

TEST(ScaleToGray, BilinearEnlargement) {
  Rng rng(3);
  const GreyPlane src = randomGreyPlane(200, 100, rng);
  const GreyPlane out = scaleToGray(src, QSize(300, 150));
  EXPECT_EQ(out.scanLine(0)[0], src.scanLine(0)[0]);
  // Double-precision interpolation at the same sample positions.
  int n = 32 * 200;
  // Interpolation also reads the pixel to the right, so the step shrinks until that neighbour
  // exists for the last sample. Here n drops from 6400 to 6389: 299 steps then reach unit 6367, in
  // pixel 198, whose neighbour 199 is the last one.
  double sx = double(n) / 300;
  while ((int((300 - 1) * sx) >> 5) + 1 >= 200) sx = double(--n) / 300;
  n = 32 * 100;
  double sy = double(n) / 150;
  while ((int((150 - 1) * sy) >> 5) + 1 >= 100) sy = double(--n) / 150;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 300; ++x) {
      // Positions are cut to whole 1/32 units first, so the interpolation weights are multiples of
      // 1/32.
      const double fx = int(x * sx) / 32.0, fy = int(y * sy) / 32.0;
      const int px = int(fx), py = int(fy);
      const double ax = fx - px, ay = fy - py;
      const double v = (1 - ay) * ((1 - ax) * src.scanLine(py)[px] + ax * src.scanLine(py)[px + 1]) +
                       ay * ((1 - ax) * src.scanLine(py + 1)[px] + ax * src.scanLine(py + 1)[px + 1]);
      // Rounding to a whole level can be off by 0.5; the extra 0.01 absorbs floating-point error.
      ASSERT_NEAR(out.scanLine(y)[x], v, 0.51) << x << "," << y;
    }
}

TEST(ScaleToGray, AreaAverageAgainstFootprintReference) {
  cv::setNumThreads(1);
  Rng rng(4);
  const GreyPlane src = randomGreyPlane(1000, 700, rng, 0, 255);
  const GreyPlane out = scaleToGray(src, QSize(300, 210));
  EXPECT_EQ(maxDiff(out, areaRef(src, 300, 210)), 0);
  cv::Mat ref;
  cv::resize(wrapMat(src), ref, cv::Size(300, 210), 0, 0, cv::INTER_AREA);
  // OpenCV weights pixels by their exact fractional overlap instead of 1/32 units, so small
  // differences are expected.
  EXPECT_LE(maxDiff(out, greyFromMat(ref)), 3);
  const GreyPlane small = randomGreyPlane(61, 43, rng);
  // The targets range from a loss of a single row or column to one pixel that averages the whole
  // source.
  for (QSize d : {QSize(7, 5), QSize(60, 3), QSize(13, 42), QSize(29, 41), QSize(1, 1)}) {
    EXPECT_EQ(maxDiff(scaleToGray(small, d), areaRef(small, d.width(), d.height())), 0)
        << d.width() << "x" << d.height();
  }
  // Reduction one way, enlargement the other.
  const GreyPlane tall = randomGreyPlane(40, 9, rng);
  // The width shrinks while the height grows. The vertical step is 288 / 20 = 14.4 units, so a
  // footprint may sit within one source row or, like the third one from 28 to 43, straddle two.
  EXPECT_EQ(maxDiff(scaleToGray(tall, QSize(15, 20)), areaRef(tall, 15, 20)), 0);
}

TEST(ScaleToGray, OnePixelSourcesReplicate) {
  // 1 x 7 to 42 x 300 once read before the row.
  Rng rng(5);
  const GreyPlane col = randomGreyPlane(1, 7, rng);
  const GreyPlane out = scaleToGray(col, QSize(42, 300));
  // A source one pixel wide has no right-hand neighbour to interpolate with, so all output columns
  // must be equal.
  ASSERT_EQ(out.size(), QSize(42, 300));
  for (int y = 0; y < 300; ++y)
    for (int x = 1; x < 42; ++x) ASSERT_EQ(out.scanLine(y)[x], out.scanLine(y)[0]);
  EXPECT_EQ(out.scanLine(0)[0], col.scanLine(0)[0]);
  const GreyPlane row = randomGreyPlane(7, 1, rng);
  const GreyPlane out2 = scaleToGray(row, QSize(300, 42));
  for (int y = 1; y < 42; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(out2.scanLine(y)[x], out2.scanLine(0)[x]);
  // Area path beyond 32x enlargement in one direction.
  const GreyPlane px = randomGreyPlane(1, 700, rng);
  // A step of 32 / 100 units is below one, where areaRef would meet empty footprints. The test
  // therefore compares columns with each other instead of using that reference.
  const GreyPlane wide = scaleToGray(px, QSize(100, 7));
  for (int y = 0; y < 7; ++y)
    for (int x = 1; x < 100; ++x) ASSERT_EQ(wide.scanLine(y)[x], wide.scanLine(y)[0]);
}

TEST(ScaleToGray, SizesAndErrors) {
  Rng rng(6);
  const GreyPlane src = randomGreyPlane(10, 10, rng);
  EXPECT_TRUE(scaleToGray(src, QSize(0, 10)).isNull());
  EXPECT_TRUE(scaleToGray(src, QSize(10, 0)).isNull());
  try {
    scaleToGray(src, QSize(-1, 10));
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "scaleToGray: dst_size is invalid");
  }
  // A null source returns a null plane before the size is checked, so the negative width raises
  // nothing here.
  EXPECT_TRUE(scaleToGray(GreyPlane(), QSize(-1, 10)).isNull());
  const GreyPlane same = scaleToGray(src, QSize(10, 10));
  // An unchanged size hands back the same pixel data rather than a copy.
  EXPECT_EQ(same.bits(), src.bits());
}

TEST(ScaleToGray, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (uchar v : {0, 255}) {
      GreyPlane p(s);
      // This also runs on null planes, so fill has to accept them.
      p.fill(v);
      for (QSize d : {QSize(1, 1), QSize(1, 7), QSize(7, 1), QSize(1000, 1), QSize(42, 300), QSize(3, 2),
                      QSize(300, 300), QSize(2000, 1)}) {
        const GreyPlane o = scaleToGray(p, d);
        if (p.isNull()) {
          EXPECT_TRUE(o.isNull());
          continue;
        }
        ASSERT_EQ(o.size(), d);
        // A flat source must stay exactly flat whichever method is chosen; weights that did not
        // add up would shift 255.
        for (int y = 0; y < d.height(); ++y)
          for (int x = 0; x < d.width(); ++x) ASSERT_EQ(o.scanLine(y)[x], v) << s.width() << "x" << s.height();
      }
    }
  }
}
