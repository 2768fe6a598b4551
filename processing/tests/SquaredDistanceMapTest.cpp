/*
 * Checks squared distance maps, and the maxima derived from them, against OpenCV and slow
 * exhaustive searches. A map holds the image plus a one-cell frame: paddedData() starts at the
 * frame's corner, firstCell() at pixel (0, 0), and both step by stride() per row. The helpers
 * build expected results from that framed layout. Random images use fixed seeds, so a failure can
 * be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "TestKit.h"
#include "imageproc/ConnectivityMap.h"
#include "imageproc/SquaredDistanceMap.h"

using namespace imageproc;
using testkit::pixel;
using testkit::setPixel;

namespace {

const uint32_t kInf = SquaredDistanceMap::InfiniteDistance;

// Takes frame coordinates: pixel (x, y) sits at (x + 1, y + 1), while row 0 and column 0 are
// frame.
uint32_t framedAt(const SquaredDistanceMap& m, int fx, int fy) {
  return m.paddedData()[fy * m.stride() + fx];
}

// OpenCV's exact L2 transform on the image padded by one cell; returns the
// squared distances of the framed grid.
std::vector<uint32_t> referenceGrid(const BinaryImage& img, bool toBlack, int borders) {
  const int w = img.width(), h = img.height();
  // distanceTransform() measures to the nearest zero cell, so 255 means no source. The loop zeroes
  // pixels of the wanted colour; the frame stays 255 unless a border bit changes it.
  cv::Mat m(h + 2, w + 2, CV_8U, cv::Scalar(255));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (pixel(img, x, y) == toBlack) m.at<uchar>(y + 1, x + 1) = 0;
    }
  }
  // Bit 1 is the top side, 8 the bottom, 2 the left and 4 the right, corners included, so 6 makes
  // both vertical sides sources.
  if (borders & 1) m.row(0).setTo(0);
  if (borders & 8) m.row(h + 1).setTo(0);
  if (borders & 2) m.col(0).setTo(0);
  if (borders & 4) m.col(w + 1).setTo(0);
  cv::Mat d;
  cv::distanceTransform(m, d, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F);
  std::vector<uint32_t> out;
  for (int y = 0; y < h + 2; ++y) {
    for (int x = 0; x < w + 2; ++x) {
      const double v = d.at<float>(y, x);
      // Squared distances between cells are whole numbers, so rounding removes the float error of
      // the root: 2.236068 squared becomes 5 again.
      out.push_back(static_cast<uint32_t>(std::llround(v * v)));
    }
  }
  return out;
}

// Plateaus of equal values (8-connected pixel cells) whose outside
// neighbours, frame cells included, are all smaller.
BinaryImage bruteRegionalMaxima(const SquaredDistanceMap& m) {
  const int w = m.size().width(), h = m.size().height(), s = m.stride();
  const uint32_t* g = m.paddedData();
  BinaryImage out(m.size(), WHITE);
  std::vector<int> done(size_t(w) * h, 0);
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      if (done[y0 * w + x0]) continue;
      const uint32_t v = g[(y0 + 1) * s + x0 + 1];
      std::vector<QPoint> plateau{QPoint(x0, y0)}, stack{QPoint(x0, y0)};
      done[y0 * w + x0] = 1;
      bool maximum = true;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x() + dx, y = p.y() + dy;
            const uint32_t n = g[(y + 1) * s + x + 1];
            const bool inside = x >= 0 && y >= 0 && x < w && y < h;
            // A larger neighbour settles the verdict, but the walk goes on: the rest of the
            // plateau must be marked done, or it would be started again later as a plateau of its
            // own.
            if (n > v) maximum = false;
            if (n != v) continue;
            // An equal frame cell rules the plateau out. It has no entry in done, so it must be
            // skipped before the indexing below.
            if (!inside) {
              maximum = false;
              continue;
            }
            if (!done[y * w + x]) {
              // Marked when pushed, not when popped, so that a pixel reached from several
              // neighbours joins the plateau once.
              done[y * w + x] = 1;
              plateau.push_back(QPoint(x, y));
              stack.push_back(QPoint(x, y));
            }
          }
        }
      }
      if (maximum) {
        for (const QPoint& p : plateau) setPixel(out, p.x(), p.y(), true);
      }
    }
  }
  return out;
}

}  // namespace

TEST(SquaredDistanceMapTest, MatchesOpenCvDistanceTransform) {
  uint32_t seed = 50;
  for (int w : {1, 2, 3, 33, 70}) {
    for (int h : {1, 2, 5, 41}) {
      for (double d : {0.02, 0.5}) {
        const BinaryImage img = testkit::randomBinaryImage(w, h, d, seed++);
        for (bool toBlack : {true, false}) {
          for (int borders : {0, 1, 2, 4, 8, 15, 6}) {
            const auto target = toBlack ? SquaredDistanceMap::ToBlack : SquaredDistanceMap::ToWhite;
            const SquaredDistanceMap m(img, target, borders);
            const std::vector<uint32_t> ref = referenceGrid(img, toBlack, borders);
            // Without a source the OpenCV image has no zero cell to measure to, so there is
            // nothing to compare. A single border bit is enough to supply one.
            const bool anySource = borders != 0 || (toBlack ? img.blackPixelCount() > 0
                                                            : img.whitePixelCount() > 0);
            if (!anySource) continue;
            ASSERT_EQ(m.stride(), w + 2);
            for (size_t i = 0; i < ref.size(); ++i) {
              ASSERT_EQ(m.paddedData()[i], ref[i])
                  << w << "x" << h << " cell " << i << " toBlack " << toBlack << " borders " << borders;
            }
          }
        }
      }
    }
  }
}

TEST(SquaredDistanceMapTest, SinglePixelBordersAndNoSource) {
  BinaryImage img(9, 6, WHITE);
  setPixel(img, 3, 2, true);
  const SquaredDistanceMap m(img, SquaredDistanceMap::ToBlack, 0);
  for (int fy = 0; fy < 8; ++fy) {
    for (int fx = 0; fx < 11; ++fx) {
      // Pixel (3, 2) is frame cell (4, 3), so the frame corner (0, 0) must hold 16 + 9 = 25.
      const int dx = fx - 4, dy = fy - 3;
      ASSERT_EQ(framedAt(m, fx, fy), uint32_t(dx * dx + dy * dy));
    }
  }
  const SquaredDistanceMap w(img, SquaredDistanceMap::ToWhite, 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) EXPECT_EQ(w.firstCell()[y * w.stride() + x], x == 3 && y == 2 ? 1u : 0u);
  }
  const SquaredDistanceMap left(BinaryImage(9, 6, WHITE), SquaredDistanceMap::ToBlack,
                                SquaredDistanceMap::LeftBorder);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) EXPECT_EQ(left.firstCell()[y * left.stride() + x], uint32_t((x + 1) * (x + 1)));
  }
  SquaredDistanceMap none(BinaryImage(9, 6, WHITE), SquaredDistanceMap::ToBlack, 0);
  for (int i = 0; i < 11 * 8; ++i) ASSERT_EQ(none.paddedData()[i], kInf);
  // The infinite plateau runs into equal frame cells, so it is not a regional maximum.
  EXPECT_EQ(none.regionalMaxima().blackPixelCount(), 0);

  const SquaredDistanceMap empty(BinaryImage(), SquaredDistanceMap::ToBlack, 15);
  EXPECT_EQ(empty.firstCell(), nullptr);
  SquaredDistanceMap e2 = empty;
  EXPECT_TRUE(e2.regionalMaxima().isNull());
}

TEST(SquaredDistanceMapTest, RegionalMaximaOfSquares) {
  // Side 5 has one centre pixel, (9, 6), three steps from black on all four sides. Side 6 covers x
  // 7 to 12 and y 4 to 9, where four pixels share that distance and form a 2 x 2 plateau starting
  // at (9, 6).
  for (int side : {5, 6}) {
    BinaryImage img(20, 20, BLACK);
    for (int y = 4; y < 4 + side; ++y) {
      for (int x = 7; x < 7 + side; ++x) setPixel(img, x, y, false);
    }
    SquaredDistanceMap m(img, SquaredDistanceMap::ToBlack, 0);
    const BinaryImage r = m.regionalMaxima();
    if (side == 5) {
      EXPECT_EQ(r.blackPixelCount(), 1);
      EXPECT_TRUE(pixel(r, 9, 6));
    } else {
      EXPECT_EQ(r.blackPixelCount(), 4);
      EXPECT_EQ(r.boundingBoxOf(BLACK), QRect(9, 6, 2, 2));
    }
  }
}

TEST(SquaredDistanceMapTest, RegionalMaximaMatchPlateauDefinition) {
  uint32_t seed = 70;
  for (const QSize s : {QSize(1, 1), QSize(2, 1), QSize(1, 2), QSize(2, 2), QSize(30, 25), QSize(65, 7)}) {
    for (double d : {0.03, 0.2, 0.6}) {
      const BinaryImage img = testkit::randomBinaryImage(s.width(), s.height(), d, seed++);
      for (int borders : {0, 15}) {
        SquaredDistanceMap m(img, SquaredDistanceMap::ToBlack, borders);
        // Computed before regionalMaxima() is called on the same non-const map, so the expectation
        // reads the grid as constructed.
        const BinaryImage expected = bruteRegionalMaxima(m);
        EXPECT_EQ(testkit::firstDifference(m.regionalMaxima(), expected), "")
            << s.width() << "x" << s.height() << " d " << d << " borders " << borders;
      }
    }
  }
}

TEST(SquaredDistanceMapTest, LocalMaximaBruteForce) {
  const BinaryImage img = testkit::randomBinaryImage(37, 19, 0.1, 5u);
  const SquaredDistanceMap m(img, SquaredDistanceMap::ToBlack, 0);
  const BinaryImage lm = m.localMaxima();
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 37; ++x) {
      // Offsets 0 to 2 in frame coordinates centre the window on (x + 1, y + 1), the cell of pixel
      // (x, y). A tie with a neighbour still counts as a maximum here, unlike in the regional
      // tests.
      uint32_t best = 0;
      for (int dy = 0; dy < 3; ++dy) {
        for (int dx = 0; dx < 3; ++dx) best = std::max(best, framedAt(m, x + dx, y + dy));
      }
      ASSERT_EQ(pixel(lm, x, y), framedAt(m, x + 1, y + 1) == best);
    }
  }
}

TEST(SquaredDistanceMapTest, NearestLabelPartition) {
  const BinaryImage img = testkit::randomBinaryImage(40, 30, 0.01, 8u);
  ConnectivityMap cm(img, EightConnected);
  // Building the distance map from cm spreads the labels over its empty cells, so the original
  // sources have to be copied first.
  const ConnectivityMap original = cm;
  const SquaredDistanceMap m(cm);
  const int w = 40, h = 30, s = w + 2;
  for (int fy = 0; fy < h + 2; ++fy) {
    for (int fx = 0; fx < w + 2; ++fx) {
      uint64_t best = UINT64_MAX;
      std::vector<uint32_t> nearest;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const uint32_t l = original.firstCell()[y * s + x];
          if (!l) continue;
          const uint64_t d = uint64_t((x + 1 - fx) * (x + 1 - fx) + (y + 1 - fy) * (y + 1 - fy));
          if (d < best) {
            best = d;
            nearest.assign(1, l);
          } else if (d == best) {
            // Labels at equal distance are all kept, because a tie may be settled in favour of any
            // of them.
            nearest.push_back(l);
          }
        }
      }
      ASSERT_EQ(m.paddedData()[fy * s + fx], best);
      const uint32_t got = cm.paddedData()[fy * s + fx];
      ASSERT_NE(std::find(nearest.begin(), nearest.end(), got), nearest.end()) << fx << "," << fy;
    }
  }
}
