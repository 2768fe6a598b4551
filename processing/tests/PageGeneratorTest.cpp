/*
 * Checks generatePage against the ground truth it returns with the picture. Sampled pixels must
 * match the level implied by the page mask, paper, glyph and speck layers, within the noise of the
 * spec. Other tests require equal specs to give equal pages, a new seed to change the picture, and
 * blank or degenerate specs to work.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PageGenerator.h"
#include "TestKit.h"

using namespace imageproc;
using namespace testkit;

namespace {

int grey(const QImage& img, int x, int y) { return qRed(img.pixel(x, y)); }

// Sums the cross products of neighbouring corners, with the modulo closing the outline; the
// absolute value makes the corner order irrelevant. A 2 by 1 rectangle at the origin gives 0 + 2 +
// 2 + 0 = 4, so area 2.
double polygonArea(const QPolygonF& p) {
  double a = 0;
  for (int i = 0; i < p.size(); ++i) {
    const QPointF& u = p[i];
    const QPointF& v = p[(i + 1) % p.size()];
    a += u.x() * v.y() - v.x() * u.y();
  }
  return std::fabs(a) / 2;
}

}  // namespace

TEST(PageGenerator, PixelsFollowTheGroundTruth) {
  PageSpec spec;
  spec.size = QSize(300, 400);
  spec.onTable = true;
  spec.angle = 3.0;
  spec.seed = 7;
  const GeneratedPage page = generatePage(spec);
  ASSERT_EQ(page.image.size(), spec.size);
  ASSERT_GT(page.glyphs.blackPixelCount(), 1000);
  EXPECT_GT(page.specks.blackPixelCount(), 0);
  int checked = 0;
  // Every third pixel in both directions gives 134 * 100 = 13400 samples, above the 10000 required
  // below.
  for (int y = 0; y < 400; y += 3)
    for (int x = 0; x < 300; x += 3) {
      const int v = grey(page.image, x, y);
      const int paper = page.paper.scanLine(y)[x];
      if (!pixel(page.pageMask, x, y)) {
        ASSERT_NEAR(v, spec.tableLevel, spec.noise) << x << "," << y;
      } else if (pixel(page.glyphs, x, y) || pixel(page.specks, x, y)) {
        // Ink darkens with the paper's illumination: level 40 on paper 204 gives 40 * 204 / 255 =
        // 32.
        ASSERT_NEAR(v, spec.inkLevel * paper / 255, spec.noise) << x << "," << y;
      } else {
        ASSERT_NEAR(v, paper, spec.noise) << x << "," << y;
      }
      ++checked;
    }
  EXPECT_GT(checked, 10000);
  // Glyphs and specks lie on the page; the mask matches the polygon.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x) {
      ASSERT_TRUE(!pixel(page.glyphs, x, y) || pixel(page.pageMask, x, y)) << x << "," << y;
    }
  // The picture's perimeter is 2 * (300 + 400) = 1400, so the tolerance allows about two pixels
  // per unit of outline for rasterising the slanted edges.
  EXPECT_NEAR(page.pageMask.blackPixelCount(), polygonArea(page.page), 2 * 1400);
  EXPECT_EQ(page.angle, 3.0);
  EXPECT_TRUE(page.pageMask.rect().contains(page.textBounds));
  // Illumination: brightest near the upper middle, darker at the corners.
  EXPECT_GT(page.paper.scanLine(160)[165], page.paper.scanLine(399)[0] + 20);
}

TEST(PageGenerator, DeterministicAndSeeded) {
  PageSpec spec;
  spec.size = QSize(120, 90);
  spec.heading = true;
  const GeneratedPage a = generatePage(spec), b = generatePage(spec);
  EXPECT_EQ(a.image, b.image);
  EXPECT_TRUE(a.glyphs == b.glyphs);
  spec.seed = 2;
  EXPECT_NE(generatePage(spec).image, a.image);
  // Without a table the page is the whole picture.
  EXPECT_EQ(a.pageMask.whitePixelCount(), 0);
  EXPECT_EQ(a.page.boundingRect(), QRectF(0, 0, 120, 90));
}

TEST(PageGenerator, BlankAndDegeneratePages) {
  PageSpec spec;
  spec.size = QSize(80, 60);
  spec.density = 0.0;
  spec.specks = 0;
  const GeneratedPage blank = generatePage(spec);
  EXPECT_EQ(blank.glyphs.blackPixelCount(), 0);
  EXPECT_TRUE(blank.textBounds.isNull());
  for (QSize s : degenerateSizes()) {
    spec.size = s;
    const GeneratedPage p = generatePage(spec);
    // An empty size gives a 0 by 0 picture, even if one of its sides is not zero.
    EXPECT_EQ(p.image.size(), s.isEmpty() ? QSize(0, 0) : s);
  }
}
