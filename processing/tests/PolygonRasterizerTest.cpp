/*
 * Checks PolygonRasterizer against a slow reference that decides for each pixel centre whether it
 * lies in the polygon, and checks the PolygonTools helpers on small shapes worked out by hand.
 * bruteFill paints the reference through insideAtCentre, which snaps the vertices with grid before
 * it counts side crossings. The random and degenerate-size tests compare whole images with that
 * reference, while the other rasterizer tests state the expected pixels, counts or error texts
 * directly. The tests share helpers but no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "TestKit.h"
#include "geometry/PolygonTools.h"
#include "imageproc/PolygonRasterizer.h"

using namespace imageproc;
using testkit::pixel;

namespace {

// Rounds to the nearest multiple of 1/4096, with halves going up. 0.00013 * 4096 is 0.53, which
// becomes 1 and so 0.000244140625; 0.00012 * 4096 is 0.49 and becomes 0.
double grid(double v) { return std::floor(v * 4096 + 0.5) / 4096; }

// Inside test at the pixel centre: directions of the polygon's sides that
// cross the centre's row (half-open in y) strictly left of the centre.
bool insideAtCentre(const QPolygonF& poly, double cx, double cy, Qt::FillRule rule) {
  int winding = 0, crossings = 0;
  const int n = poly.size();
  for (int i = 0; i < n; ++i) {
    const QPointF a(grid(poly[i].x()), grid(poly[i].y()));
    // The modulo joins the last vertex to the first, so an unclosed polygon is treated as closed.
    const QPointF b(grid(poly[(i + 1) % n].x()), grid(poly[(i + 1) % n].y()));
    // A horizontal side cannot cross a row of centres, and skipping it keeps the division below
    // away from zero.
    if (a.y() == b.y()) continue;
    const QPointF top = a.y() < b.y() ? a : b, bottom = a.y() < b.y() ? b : a;
    // The top end belongs to the side and the bottom end does not, so a centre row through a
    // vertex shared by two descending sides counts one crossing there, not two.
    if (cy < top.y() || cy >= bottom.y()) continue;
    const double x = top.x() + (cy - top.y()) / (bottom.y() - top.y()) * (bottom.x() - top.x());
    // A side exactly through the centre is not left of it. A centre on a left edge is therefore
    // outside and one on a right edge inside, which gives neighbouring shapes no pixel in common.
    if (x < cx) {
      // Sides running down the image add 1 and sides running up subtract 1, so the total is the
      // number of turns around the centre.
      winding += b.y() > a.y() ? 1 : -1;
      ++crossings;
    }
  }
  return rule == Qt::WindingFill ? winding != 0 : (crossings & 1) != 0;
}

BinaryImage bruteFill(QSize size, const QPolygonF& poly, Qt::FillRule rule, bool outside) {
  BinaryImage img(size, WHITE);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      // Comparing with outside flips the answer when the area around the polygon is wanted. An
      // empty polygon has no inside, so the second branch paints the whole image in outside mode
      // and nothing is painted otherwise.
      if (poly.size() >= 1 && insideAtCentre(poly, x + 0.5, y + 0.5, rule) != outside) {
        testkit::setPixel(img, x, y, true);
      } else if (poly.isEmpty() && outside) {
        testkit::setPixel(img, x, y, true);
      }
    }
  }
  return img;
}

QPolygonF rect(double x0, double y0, double x1, double y1) {
  return QPolygonF(QVector<QPointF>{QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)});
}

QPolygonF pentagram(double cx, double cy, double r) {
  QPolygonF p;
  for (int i = 0; i < 5; ++i) {
    // Starts at the top tip and advances 144 degrees each time, visiting every second tip. Five
    // steps make 720 degrees, two full turns, so the middle has winding number 2.
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    p << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}

std::string rows(const BinaryImage& img) {
  std::string s;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) s += pixel(img, x, y) ? 'X' : '.';
    s += '/';
  }
  return s;
}

}  // namespace

TEST(PolygonRasterizerTest, PixelCentreRule) {
  struct Case {
    double shift;
    const char* expected;
  };
  // The rectangle covers x from shift to shift + 4. At 0.4 the centres 0.5 to 3.5 are inside and
  // 4.5 is beyond 4.4. At 0.5 the centre 0.5 lies on the left edge and drops out, while 4.5 on the
  // right edge comes in, so the run moves by one pixel and keeps its length of 4.
  for (const Case& c : {Case{0.0, "XXXX..../XXXX..../......../......../"},
                        Case{0.4, "XXXX..../XXXX..../......../......../"},
                        Case{0.5, ".XXXX.../.XXXX.../......../......../"},
                        Case{0.6, ".XXXX.../.XXXX.../......../......../"}}) {
    BinaryImage img(8, 4, WHITE);
    PolygonRasterizer::fill(img, BLACK, rect(c.shift, 0, 4 + c.shift, 2), Qt::WindingFill);
    EXPECT_EQ(rows(img), c.expected) << c.shift;
  }
}

TEST(PolygonRasterizerTest, SelfIntersectingAndClipped) {
  const QPolygonF star = pentagram(20, 20, 15);
  BinaryImage winding(40, 40, WHITE), oddEven(40, 40, WHITE);
  PolygonRasterizer::fill(winding, BLACK, star, Qt::WindingFill);
  PolygonRasterizer::fill(oddEven, BLACK, star, Qt::OddEvenFill);
  EXPECT_TRUE(pixel(winding, 20, 20));
  // The middle is enclosed twice: nonzero for the winding rule, even for the odd-even rule. The
  // tip at (20, 7) is enclosed once, so both rules paint it.
  EXPECT_FALSE(pixel(oddEven, 20, 20));
  EXPECT_TRUE(pixel(oddEven, 20, 7));
  for (Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
    BinaryImage in(40, 40, WHITE), out(40, 40, WHITE);
    PolygonRasterizer::fill(in, BLACK, star, rule);
    PolygonRasterizer::fillOutside(out, BLACK, star, rule);
    // fill and fillOutside have to split the image between them, with no pixel painted by both or
    // missed by both.
    EXPECT_TRUE(testkit::samePixels(out, in.inverted())) << rule;
  }
  // Beyond the image: clipped, nothing past the last row or column.
  BinaryImage img(33, 5, WHITE);
  testkit::Rng rng(1);
  // Random bits in the padding make a stray write past the last column visible, which uniform
  // padding could hide.
  testkit::scramblePadding(img, rng);
  const std::vector<uint32_t> before = testkit::rawWords(img);
  PolygonRasterizer::fill(img, BLACK, rect(-10, -10, 100, 100), Qt::WindingFill);
  EXPECT_EQ(img.blackPixelCount(), 33 * 5);
  const std::vector<uint32_t> after = testkit::rawWords(img);
  for (int y = 0; y < 5; ++y) {
    // A row of 33 pixels takes two 32-bit words, so y * 2 + 1 is the second one, with a single
    // image pixel in it. The inverted mask selects the other 31 bits, which must come through
    // unchanged.
    EXPECT_EQ(after[y * 2 + 1] & ~img.lastWordMask(), before[y * 2 + 1] & ~img.lastWordMask());
  }
}

TEST(PolygonRasterizerTest, OutsideModeLimits) {
  BinaryImage covered(20, 10, WHITE);
  PolygonRasterizer::fillOutside(covered, BLACK, rect(-1, -1, 21, 11), Qt::WindingFill);
  EXPECT_EQ(covered.blackPixelCount(), 0);
  BinaryImage all(20, 10, WHITE);
  PolygonRasterizer::fillOutside(all, BLACK, QPolygonF(), Qt::WindingFill);
  EXPECT_EQ(all.blackPixelCount(), 200);
  BinaryImage none(20, 10, BLACK);
  // Two vertices give the same segment once in each direction, so it encloses nothing and no pixel
  // turns white.
  PolygonRasterizer::fill(none, WHITE, QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(5, 5)}), Qt::WindingFill);
  EXPECT_EQ(none.whitePixelCount(), 0);
  BinaryImage far(20, 10, BLACK);
  // The polygon lies wholly off the image, so every pixel is outside it and gets painted.
  PolygonRasterizer::fillOutside(far, WHITE, rect(50, 50, 60, 60), Qt::OddEvenFill);
  EXPECT_EQ(far.blackPixelCount(), 0);
}

TEST(PolygonRasterizerTest, RandomPolygonsMatchWindingAtCentres) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> coord(-8.0, 80.0);
  for (int trial = 0; trial < 60; ++trial) {
    // Cycles through 3 to 10 vertices. Coordinates reach past all four borders of the 70 x 45
    // image, so clipping is exercised together with self-intersection.
    const int vertices = 3 + trial % 8;
    QPolygonF poly;
    for (int i = 0; i < vertices; ++i) poly << QPointF(coord(rng), coord(rng) * 0.6);
    for (Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
      for (bool outside : {false, true}) {
        BinaryImage img(70, 45, WHITE);
        if (outside) {
          PolygonRasterizer::fillOutside(img, BLACK, poly, rule);
        } else {
          PolygonRasterizer::fill(img, BLACK, poly, rule);
        }
        ASSERT_EQ(testkit::firstDifference(img, bruteFill(img.size(), poly, rule, outside)), "")
            << "trial " << trial << " rule " << rule << " outside " << outside;
        GreyPlane g(QSize(70, 45));
        g.fill(10);
        if (outside) {
          PolygonRasterizer::grayFillOutside(g.image(), 200, poly, rule);
        } else {
          PolygonRasterizer::grayFill(g.image(), 200, poly, rule);
        }
        for (int y = 0; y < 45; ++y) {
          // img has just been matched with the reference, so comparing the grey plane with img
          // holds the grey fill to the same rule.
          for (int x = 0; x < 70; ++x) ASSERT_EQ(g.scanLine(y)[x] == 200, pixel(img, x, y));
        }
      }
    }
  }
}

TEST(PolygonRasterizerTest, TargetChecks) {
  BinaryImage null;
  try {
    PolygonRasterizer::fill(null, BLACK, rect(0, 0, 1, 1), Qt::WindingFill);
    // Reached only when the call above did not throw.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "PolygonRasterizer: target image is null");
  }
  QImage nullGrey;
  EXPECT_THROW(PolygonRasterizer::grayFill(nullGrey, 0, rect(0, 0, 1, 1), Qt::WindingFill), std::invalid_argument);
  QImage rgb(10, 10, QImage::Format_RGB32);
  rgb.fill(Qt::white);
  try {
    PolygonRasterizer::grayFillOutside(rgb, 0, rect(0, 0, 1, 1), Qt::WindingFill);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "PolygonRasterizer: target image is not grayscale");
  }
  QImage colourIndexed(4, 4, QImage::Format_Indexed8);
  // The format alone is not enough: an 8-bit image whose colour table holds red and blue has to be
  // refused too.
  colourIndexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
  EXPECT_THROW(PolygonRasterizer::grayFill(colourIndexed, 0, rect(0, 0, 1, 1), Qt::WindingFill),
               std::invalid_argument);
}

TEST(PolygonRasterizerTest, DegenerateSizes) {
  for (const QSize s : testkit::degenerateSizes()) {
    if (s.isEmpty()) continue;
    // The star has a radius of 3 whatever the size, so on images only a few pixels wide or high it
    // runs over the borders and is clipped.
    const QPolygonF poly = pentagram(s.width() / 2.0, s.height() / 2.0, 3);
    for (bool outside : {false, true}) {
      BinaryImage img(s, WHITE);
      if (outside) {
        PolygonRasterizer::fillOutside(img, BLACK, poly, Qt::WindingFill);
      } else {
        PolygonRasterizer::fill(img, BLACK, poly, Qt::WindingFill);
      }
      EXPECT_EQ(testkit::firstDifference(img, bruteFill(s, poly, Qt::WindingFill, outside)), "");
    }
  }
}

TEST(PolygonToolsTest, RoundToGrid) {
  EXPECT_EQ(PolygonTools::roundToGrid(QPointF(0.00012, 0.00013)), QPointF(0, 0.000244140625));
  // -0.00013 * 4096 is -0.53, which rounds to -1, so negative values also go to the nearest step
  // and are not cut towards zero.
  const QPolygonF p = PolygonTools::roundToGrid(QPolygonF(QVector<QPointF>{QPointF(1.00012, -0.00013)}));
  EXPECT_EQ(p[0], QPointF(1.0, -0.000244140625));
}

TEST(PolygonToolsTest, ConvexHull) {
  const QPolygonF hull = PolygonTools::convexHull(
      {QPointF(0, 0), QPointF(2, 2), QPointF(2, 0), QPointF(0, 2), QPointF(1, 1), QPointF(1, 0)});
  // The hull repeats its first point at the end and drops both the inner point (1, 1) and (1, 0),
  // which lies on a side. A single point comes back unclosed.
  EXPECT_EQ(hull, QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(2, 0), QPointF(2, 2), QPointF(0, 2), QPointF(0, 0)}));
  EXPECT_TRUE(PolygonTools::convexHull({}).isEmpty());
  EXPECT_EQ(PolygonTools::convexHull({QPointF(3, 4)}), QPolygonF(QVector<QPointF>{QPointF(3, 4)}));
  // Every point lies on or inside the hull of random points.
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> d(-50, 50);
  QVector<QPointF> pts;
  for (int i = 0; i < 200; ++i) pts << QPointF(d(rng), d(rng));
  const QPolygonF h = PolygonTools::convexHull(pts);
  // The loop below takes sides from consecutive points, so the closing side is tested only if the
  // hull ends where it began.
  ASSERT_EQ(h.front(), h.back());
  for (const QPointF& p : pts) {
    for (int i = 0; i + 1 < h.size(); ++i) {
      const QPointF u = h[i + 1] - h[i], v = p - h[i];
      // The cross product is not negative when p lies on the inner side of this edge or on it; the
      // small slack absorbs rounding.
      ASSERT_GE(u.x() * v.y() - u.y() * v.x(), -1e-9);
    }
  }
}

TEST(PolygonToolsTest, NearlyEqual) {
  const QPolygonF sq = rect(0, 0, 10, 10);
  const QPolygonF rotated({QPointF(10, 10), QPointF(0, 10), QPointF(0, 0), QPointF(10, 0)});
  QPolygonF reversed;
  for (int i = sq.size() - 1; i >= 0; --i) reversed << sq[i];
  QPolygonF closed = sq;
  closed << sq.front();
  // The start vertex, the direction and a repeated closing point must not matter to the
  // comparison.
  EXPECT_TRUE(PolygonTools::nearlyEqual(sq, rotated));
  EXPECT_TRUE(PolygonTools::nearlyEqual(sq, reversed));
  EXPECT_TRUE(PolygonTools::nearlyEqual(sq, closed));
  QPolygonF moved = sq;
  // A shift of 0.001 in one corner has to be noticed and one of 0.0001 ignored, which puts the
  // tolerance between the two.
  moved[2] += QPointF(0.001, 0);
  EXPECT_FALSE(PolygonTools::nearlyEqual(sq, moved));
  QPolygonF tiny = sq;
  tiny[2] += QPointF(0.0001, 0);
  EXPECT_TRUE(PolygonTools::nearlyEqual(sq, tiny));
  EXPECT_TRUE(PolygonTools::nearlyEqual(QPolygonF(), QPolygonF(QVector<QPointF>{QPointF(1, 1)})));
  EXPECT_FALSE(PolygonTools::nearlyEqual(sq, QPolygonF()));
  EXPECT_FALSE(PolygonTools::nearlyEqual(QPolygonF(), sq));
  EXPECT_FALSE(PolygonTools::nearlyEqual(sq, rect(0, 0, 10, 11)));
}
