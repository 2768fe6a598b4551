/*
 * Checks the cells that InfluenceMap derives from a ConnectivityMap: a label, the vector to a
 * source pixel and that vector's squared length. With one source the values must be exact; with
 * several, each labelled cell's vector must end on a pixel of its own label. A mask limits where
 * labels spread, which gives two kinds of unlabelled cell, told apart by their distance. The last
 * test covers mismatched sizes, empty maps, assignment and swap.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestKit.h"
#include "imageproc/ConnectivityMap.h"
#include "imageproc/InfluenceMap.h"

using namespace imageproc;
using testkit::pixel;
using testkit::setPixel;

namespace {
// Rows are stride() cells apart, which need not equal the image width.
const InfluenceCell& cellAt(const InfluenceMap& m, int x, int y) {
  return m.firstCell()[y * m.stride() + x];
}
}  // namespace

TEST(InfluenceMapTest, SingleSourceGivesExactDistances) {
  BinaryImage img(5, 5, WHITE);
  setPixel(img, 0, 0, true);
  const InfluenceMap m{ConnectivityMap(img, EightConnected)};
  EXPECT_EQ(m.maxLabel(), 1u);
  // From (4, 3) the source at (0, 0) lies at (-4, -3), and 16 + 9 = 25.
  const InfluenceCell& c = cellAt(m, 4, 3);
  EXPECT_EQ(c.label, 1u);
  EXPECT_EQ(c.distanceSq, 25u);
  EXPECT_EQ(c.vx, -4);
  EXPECT_EQ(c.vy, -3);
  for (const QPoint src : {QPoint(17, 3), QPoint(0, 20), QPoint(39, 29)}) {
    BinaryImage big(40, 30, WHITE);
    setPixel(big, src.x(), src.y(), true);
    const InfluenceMap b{ConnectivityMap(big, FourConnected)};
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const InfluenceCell& k = cellAt(b, x, y);
        const int dx = src.x() - x, dy = src.y() - y;
        ASSERT_EQ(k.label, 1u);
        ASSERT_EQ(k.distanceSq, uint32_t(dx * dx + dy * dy)) << x << "," << y;
        ASSERT_EQ(k.vx, dx);
        ASSERT_EQ(k.vy, dy);
      }
    }
  }
}

TEST(InfluenceMapTest, SeveralSourcesAndMask) {
  const BinaryImage img = testkit::randomBinaryImage(50, 40, 0.02, 12u);
  BinaryImage mask = testkit::randomBinaryImage(50, 40, 0.7, 13u);
  const ConnectivityMap cm(img, EightConnected);
  const InfluenceMap m(cm, mask);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) {
      const InfluenceCell& c = cellAt(m, x, y);
      const uint32_t own = cm.firstCell()[y * cm.stride() + x];
      // This comes before the mask test because a source pixel keeps its label and distance 0 even
      // where the mask is white.
      if (own) {
        ASSERT_EQ(c.label, own);
        ASSERT_EQ(c.distanceSq, 0u);
        continue;
      }
      if (!pixel(mask, x, y)) {
        ASSERT_EQ(c.label, 0u);
        ASSERT_EQ(c.distanceSq, 0u);
        continue;
      }
      // A mask pixel that no label reached keeps the largest distance, while a pixel outside the
      // mask has 0.
      if (c.label == 0) {
        ASSERT_EQ(c.distanceSq, 0xFFFFFFFFu);
        continue;
      }
      // The vector leads to a pixel of the cell's label, at that distance.
      ASSERT_EQ(c.distanceSq, uint32_t(c.vx * c.vx + c.vy * c.vy));
      ASSERT_EQ(cm.firstCell()[(y + c.vy) * cm.stride() + x + c.vx], c.label);
    }
  }
  // An enclosed mask pixel is not reached.
  BinaryImage src(7, 7, WHITE);
  setPixel(src, 0, 0, true);
  // The mask is black except for a white 3 by 3 block whose centre is black again. All eight
  // neighbours of (3, 3) are thus barred, while (6, 6) can be reached around the block.
  BinaryImage ring(7, 7, BLACK);
  for (int y = 2; y <= 4; ++y) {
    for (int x = 2; x <= 4; ++x) setPixel(ring, x, y, false);
  }
  setPixel(ring, 3, 3, true);
  const InfluenceMap e(ConnectivityMap(src, EightConnected), ring);
  EXPECT_EQ(cellAt(e, 3, 3).label, 0u);
  EXPECT_EQ(cellAt(e, 3, 3).distanceSq, 0xFFFFFFFFu);
  EXPECT_EQ(cellAt(e, 6, 6).label, 1u);
  EXPECT_FALSE(e.toColourImage().isNull());
  // Alpha is 0 here, so an unreached cell is drawn fully transparent.
  EXPECT_EQ(e.toColourImage().pixel(3, 3), 0x00FFFFFFu);
  EXPECT_EQ(e.toColourImage().pixel(6, 6), QColor::fromHsvF(0.99, 1, 1, 1).rgba());
}

TEST(InfluenceMapTest, SizeErrorsAndEmptyMaps) {
  const ConnectivityMap cm(BinaryImage(5, 4, WHITE), EightConnected);
  try {
    InfluenceMap m(cm, BinaryImage(5, 3, WHITE));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "InfluenceMap: cmap and mask have different sizes");
  }
  // An empty connectivity map gives an empty result, and the 9 by 9 mask does not count as a size
  // mismatch.
  const InfluenceMap empty(ConnectivityMap(), BinaryImage(9, 9, BLACK));
  EXPECT_EQ(empty.firstCell(), nullptr);
  EXPECT_TRUE(empty.toColourImage().isNull());
  InfluenceMap a(cm), b;
  b = a;
  EXPECT_EQ(b.size(), QSize(5, 4));
  swap(a, b);
  EXPECT_EQ(a.size(), QSize(5, 4));
}
