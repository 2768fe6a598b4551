/*
 * Checks ConnectivityMap against OpenCV's labelling on random and structured images, then against
 * small hand-drawn cases for numbering, empty maps, addComponent, label colours and conversion
 * from InfluenceMap. The comparison is by exact label and not just by grouping, so the order in
 * which components are numbered is part of what is tested. expectEqualsReference builds both
 * labellings, compares them and then passes the map on to expectFrameZero.
 */
#include <gtest/gtest.h>

#include <map>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

#include "TestKit.h"
#include "imageproc/ConnectivityMap.h"
#include "imageproc/InfluenceMap.h"

using namespace imageproc;
using testkit::pixel;
using testkit::setPixel;

namespace {

// firstCell() is pixel (0, 0) inside the frame, while stride() also counts the two frame columns.
// There is no bounds or null check, so the map must have cells.
uint32_t labelAt(const ConnectivityMap& m, int x, int y) {
  return m.firstCell()[y * m.stride() + x];
}

// OpenCV labels renumbered by first appearance in raster order.
cv::Mat referenceLabels(const BinaryImage& img, Connectivity c, int* count) {
  cv::Mat labels;
  cv::connectedComponents(testkit::toMat(img), labels, c == EightConnected ? 8 : 4, CV_32S,
                          cv::CCL_WU);
  std::map<int, int> order;
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      // A reference, so the label is rewritten in place. Each pixel is visited once, so a new
      // number is never looked up as an old one.
      int& l = labels.at<int>(y, x);
      if (l == 0) continue;
      auto it = order.find(l);
      // The size is read before the insertion, so numbering starts at 1: labels met as 5, 2, 5
      // become 1, 2, 1.
      if (it == order.end()) it = order.emplace(l, int(order.size()) + 1).first;
      l = it->second;
    }
  }
  *count = int(order.size());
  return labels;
}

// paddedData() starts at the top left corner of the frame. For a 3 x 2 map the stride is 5, so the
// bottom frame row starts at cell 15 and the right frame column is cell 4 of each row.
void expectFrameZero(const ConnectivityMap& m) {
  const int w = m.size().width(), h = m.size().height(), s = m.stride();
  const uint32_t* g = m.paddedData();
  for (int x = 0; x < w + 2; ++x) {
    ASSERT_EQ(g[x], 0u);
    ASSERT_EQ(g[(h + 1) * s + x], 0u);
  }
  for (int y = 0; y < h + 2; ++y) {
    ASSERT_EQ(g[y * s], 0u);
    ASSERT_EQ(g[y * s + w + 1], 0u);
  }
}

// A failed ASSERT leaves only this helper; the caller's loops go on, and their SCOPED_TRACE tells
// which case failed.
void expectEqualsReference(const BinaryImage& img, Connectivity c) {
  int count = 0;
  const cv::Mat ref = referenceLabels(img, c, &count);
  const ConnectivityMap m(img, c);
  ASSERT_EQ(m.size(), img.size());
  ASSERT_EQ(m.stride(), img.width() + 2);
  ASSERT_EQ(m.maxLabel(), uint32_t(count));
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      ASSERT_EQ(labelAt(m, x, y), uint32_t(ref.at<int>(y, x))) << x << "," << y;
    }
  }
  expectFrameZero(m);
}

}  // namespace

TEST(ConnectivityMapTest, MatchesOpenCvLabelsInRasterOrder) {
  uint32_t seed = 3;
  for (int w : {1, 2, 31, 33, 64, 100}) {
    for (int h : {1, 2, 17, 45}) {
      for (double d : {0.05, 0.45, 0.6, 0.95}) {
        const BinaryImage img = testkit::randomBinaryImage(w, h, d, seed++);
        for (Connectivity c : {FourConnected, EightConnected}) {
          SCOPED_TRACE(testing::Message() << w << "x" << h << " d " << d << " conn " << c);
          expectEqualsReference(img, c);
        }
      }
    }
  }
  for (const char* kind : {"spiral", "ushapes", "blocks", "lines"}) {
    const BinaryImage img = testkit::structuredImage(120, 90, kind, 7u);
    for (Connectivity c : {FourConnected, EightConnected}) {
      SCOPED_TRACE(kind);
      expectEqualsReference(img, c);
    }
  }
}

TEST(ConnectivityMapTest, ShapesAndNumbering) {
  // A U whose arms are separate runs on the upper rows.
  BinaryImage u(9, 6, WHITE);
  for (int y = 0; y < 6; ++y) {
    setPixel(u, 1, y, true);
    setPixel(u, 7, y, true);
  }
  for (int x = 1; x <= 7; ++x) setPixel(u, x, 5, true);
  // The arms meet only in row 5, so a count of 1 needs their labels merged and the numbering
  // closed up afterwards.
  EXPECT_EQ(ConnectivityMap(u, FourConnected).maxLabel(), 1u);
  EXPECT_EQ(labelAt(ConnectivityMap(u, FourConnected), 7, 0), 1u);

  BinaryImage corner(4, 4, WHITE);
  setPixel(corner, 1, 1, true);
  setPixel(corner, 2, 2, true);
  EXPECT_EQ(ConnectivityMap(corner, EightConnected).maxLabel(), 1u);
  EXPECT_EQ(ConnectivityMap(corner, FourConnected).maxLabel(), 2u);

  // A small blob starting at (50, 3) precedes a big one starting at (0, 4).
  BinaryImage order(60, 10, WHITE);
  // Raster order compares y before x, so neither the larger area nor the smaller column puts the
  // other blob first.
  setPixel(order, 50, 3, true);
  for (int y = 4; y < 10; ++y) {
    for (int x = 0; x < 40; ++x) setPixel(order, x, y, true);
  }
  const ConnectivityMap om(order, FourConnected);
  EXPECT_EQ(labelAt(om, 50, 3), 1u);
  EXPECT_EQ(labelAt(om, 0, 4), 2u);

  const ConnectivityMap white(BinaryImage(10, 3, WHITE), EightConnected);
  EXPECT_EQ(white.maxLabel(), 0u);
  const ConnectivityMap black(BinaryImage(10, 3, BLACK), FourConnected);
  EXPECT_EQ(black.maxLabel(), 1u);
  expectFrameZero(black);
  EXPECT_EQ(labelAt(black, 9, 2), 1u);
}

TEST(ConnectivityMapTest, EmptyMaps) {
  const ConnectivityMap def;
  EXPECT_EQ(def.size(), QSize(-1, -1));
  EXPECT_EQ(def.firstCell(), nullptr);
  EXPECT_TRUE(def.toColourImage(Qt::black).isNull());
  const ConnectivityMap null(BinaryImage(), EightConnected);
  EXPECT_EQ(null.firstCell(), nullptr);
  EXPECT_EQ(null.maxLabel(), 0u);
  // One zero dimension is enough for the map to have no cells.
  const ConnectivityMap zero(QSize(0, 5));
  EXPECT_EQ(zero.firstCell(), nullptr);
  const ConnectivityMap sized(QSize(3, 2));
  EXPECT_EQ(sized.maxLabel(), 0u);
  EXPECT_EQ(labelAt(sized, 2, 1), 0u);
}

TEST(ConnectivityMapTest, AddComponent) {
  BinaryImage img(20, 5, WHITE);
  setPixel(img, 3, 1, true);
  ConnectivityMap m(img, EightConnected);
  // Caught by hand because the exact message is compared too.
  try {
    m.addComponent(BinaryImage(20, 4, WHITE));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "ConnectivityMap::addComponent: sizes dont match");
  }
  EXPECT_EQ(m.maxLabel(), 1u);
  const ConnectivityMap before = m;
  // An all-white component still uses up a label, so maxLabel() can exceed the labels present in
  // the cells.
  m.addComponent(BinaryImage(20, 5, WHITE));
  EXPECT_EQ(m.maxLabel(), 2u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 20; ++x) EXPECT_EQ(labelAt(m, x, y), labelAt(before, x, y));
  }
  BinaryImage extra(20, 5, WHITE);
  // This pixel already holds label 1 and is overwritten. The other one is far away yet gets the
  // same label: addComponent does not split its input by connectivity.
  setPixel(extra, 3, 1, true);
  setPixel(extra, 19, 4, true);
  testkit::Rng rng(2);
  testkit::scramblePadding(extra, rng);
  m.addComponent(extra);
  EXPECT_EQ(m.maxLabel(), 3u);
  EXPECT_EQ(labelAt(m, 3, 1), 3u);
  EXPECT_EQ(labelAt(m, 19, 4), 3u);
  expectFrameZero(m);
}

TEST(ConnectivityMapTest, ColoursByBitReversedHue) {
  // The label's significant bits are reversed and divided by the largest value of that bit length,
  // then scaled by 0.99. Label 4 is 100, reversed 001, giving 1/7; label 2 is 10, reversed 01,
  // giving 1/3. Labels 1 and 3 both give the full 0.99.
  EXPECT_DOUBLE_EQ(ConnectivityMap::hueOfLabel(1), 0.99);
  EXPECT_DOUBLE_EQ(ConnectivityMap::hueOfLabel(2), 0.33);
  EXPECT_DOUBLE_EQ(ConnectivityMap::hueOfLabel(3), 0.99);
  EXPECT_NEAR(ConnectivityMap::hueOfLabel(4), 0.99 / 7, 1e-12);
  EXPECT_NEAR(ConnectivityMap::hueOfLabel(5), 0.99 * 5 / 7, 1e-12);
  EXPECT_LT(ConnectivityMap::hueOfLabel(0xFFFFFFFFu), 1.0);

  BinaryImage img(6, 2, WHITE);
  setPixel(img, 0, 0, true);
  setPixel(img, 3, 0, true);
  const QImage c = ConnectivityMap(img, FourConnected).toColourImage(QColor(200, 100, 50, 128));
  ASSERT_EQ(c.format(), QImage::Format_ARGB32);
  EXPECT_EQ(c.pixel(0, 0), QColor::fromHsvF(0.99, 1, 1, 1).rgba());
  EXPECT_EQ(c.pixel(3, 0), QColor::fromHsvF(0.33, 1, 1, 1).rgba());
  const QColor bg = QColor::fromRgba(c.pixel(1, 1));
  EXPECT_EQ(bg.alpha(), 128);
  // The background's colour is scaled by its alpha: 200 * 128 / 255 is about 100.4, and the
  // tolerance covers rounding.
  EXPECT_NEAR(bg.red(), 200 * 128 / 255.0, 1.0);
  EXPECT_NEAR(bg.green(), 100 * 128 / 255.0, 1.0);
}

TEST(ConnectivityMapTest, FromInfluenceMap) {
  BinaryImage img(7, 5, WHITE);
  setPixel(img, 0, 0, true);
  setPixel(img, 6, 4, true);
  const ConnectivityMap cm(img, EightConnected);
  const InfluenceMap im(cm);
  const ConnectivityMap back(im);
  EXPECT_EQ(back.size(), cm.size());
  EXPECT_EQ(back.maxLabel(), 2u);
  for (int y = 0; y < 5; ++y) {
    // Compared with the influence map itself because some cells are ties: (3, 2) is equally far
    // from both seeds.
    for (int x = 0; x < 7; ++x) EXPECT_EQ(labelAt(back, x, y), im.firstCell()[y * im.stride() + x].label);
  }
  EXPECT_EQ(labelAt(back, 1, 0), 1u);
  EXPECT_EQ(labelAt(back, 6, 3), 2u);
  ConnectivityMap assigned(img, FourConnected);
  assigned = im;
  EXPECT_EQ(labelAt(assigned, 5, 4), 2u);
  // Starts at another size, so the assignment must replace the dimensions as well as the labels.
  ConnectivityMap other(QSize(2, 2));
  other = im;
  EXPECT_EQ(other.size(), QSize(7, 5));
  EXPECT_EQ(labelAt(other, 0, 1), 1u);
}
