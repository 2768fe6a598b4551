/*
 * Tests ComponentEraser, which hands out the connected black areas of an image one at a time until
 * it returns a null record, and the masks ComponentEraserExt makes of the area returned last.
 * OpenCV's labelling supplies the expected seed, bounds and pixel count, and floodComponent the
 * exact pixels of one area. The order of results is part of what is checked: areas come in raster
 * order of their first pixel. The source image must keep its words throughout.
 */
#include <gtest/gtest.h>

#include <map>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "TestKit.h"
#include "imageproc/ComponentEraser.h"

using namespace imageproc;
using testkit::pixel;
using testkit::setPixel;

namespace {

// What is expected of one area: seed is its first pixel in raster order, which need not be on its
// left edge, and area is its number of black pixels.
struct Stats {
  QPoint seed;
  QRect bounds;
  int area;
};

// OpenCV's components with stats, in the raster order of their first pixel.
std::vector<Stats> referenceStats(const BinaryImage& img, Connectivity c) {
  cv::Mat labels, stats, centroids;
  cv::connectedComponentsWithStats(testkit::toMat(img), labels, stats, centroids,
                                   c == EightConnected ? 8 : 4, CV_32S);
  std::vector<Stats> out;
  std::map<int, bool> seen;
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      const int l = labels.at<int>(y, x);
      // Label 0 is the background. The first pixel met with a new label is its seed, so the list
      // follows the scan and does not depend on how OpenCV numbers its labels.
      if (l == 0 || seen[l]) continue;
      seen[l] = true;
      out.push_back({QPoint(x, y),
                     QRect(stats.at<int>(l, cv::CC_STAT_LEFT), stats.at<int>(l, cv::CC_STAT_TOP),
                           stats.at<int>(l, cv::CC_STAT_WIDTH), stats.at<int>(l, cv::CC_STAT_HEIGHT)),
                     stats.at<int>(l, cv::CC_STAT_AREA)});
    }
  }
  return out;
}

// The ASSERT macros leave only this function, so a caller carries on with its next image after a
// mismatch.
void expectMatchesReference(const BinaryImage& img, Connectivity c) {
  const std::vector<uint32_t> before = testkit::rawWords(img);
  const std::vector<Stats> ref = referenceStats(img, c);
  ComponentEraser eraser(img, c);
  for (const Stats& s : ref) {
    const ComponentRecord r = eraser.nextComponent();
    ASSERT_FALSE(r.isNull());
    ASSERT_EQ(r.seed, s.seed);
    ASSERT_EQ(r.bounds, s.bounds);
    ASSERT_EQ(r.pixelCount, s.area);
  }
  // Asking twice makes sure that the end is stable and that a further call does not start over.
  EXPECT_TRUE(eraser.nextComponent().isNull());
  EXPECT_TRUE(eraser.nextComponent().isNull());
  EXPECT_EQ(testkit::rawWords(img), before);
}

// Pixels of the component holding p, by flood fill.
BinaryImage floodComponent(const BinaryImage& img, QPoint p, Connectivity c) {
  // out also records which pixels were visited. Each one is marked when it is pushed, so none
  // enters the stack twice. p must be a black pixel, as it is marked without a check.
  BinaryImage out(img.size(), WHITE);
  std::vector<QPoint> stack{p};
  setPixel(out, p.x(), p.y(), true);
  while (!stack.empty()) {
    const QPoint q = stack.back();
    stack.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        // Skips the pixel itself and, for four-connectivity, the diagonal neighbours.
        if ((dx == 0 && dy == 0) || (c == FourConnected && dx != 0 && dy != 0)) continue;
        const int x = q.x() + dx, y = q.y() + dy;
        // The bounds test has to come first, since pixel must not be asked about coordinates
        // outside the image.
        if (!img.rect().contains(x, y) || !pixel(img, x, y) || pixel(out, x, y)) continue;
        setPixel(out, x, y, true);
        stack.emplace_back(x, y);
      }
    }
  }
  return out;
}

}  // namespace

TEST(ComponentEraserTest, MatchesOpenCvStats) {
  uint32_t seed = 30;
  for (int w : {1, 2, 31, 32, 33, 64, 95}) {
    for (int h : {1, 2, 17, 40}) {
      for (double d : {0.1, 0.5, 0.7}) {
        const BinaryImage img = testkit::randomBinaryImage(w, h, d, seed++);
        for (Connectivity c : {FourConnected, EightConnected}) {
          SCOPED_TRACE(testing::Message() << w << "x" << h << " d " << d << " conn " << c);
          expectMatchesReference(img, c);
        }
      }
    }
  }
  for (const char* kind : {"spiral", "ushapes", "blocks", "lines"}) {
    SCOPED_TRACE(kind);
    const BinaryImage img = testkit::structuredImage(110, 80, kind, 9u);
    expectMatchesReference(img, FourConnected);
    expectMatchesReference(img, EightConnected);
  }
}

TEST(ComponentEraserTest, OrderAndShapes) {
  BinaryImage img(60, 8, WHITE);
  setPixel(img, 50, 2, true);
  for (int x = 0; x < 30; ++x) setPixel(img, x, 3, true);
  ComponentEraser e(img, FourConnected);
  // Row 2 is scanned before row 3, so the single pixel comes first although it lies further to the
  // right.
  EXPECT_EQ(e.nextComponent().seed, QPoint(50, 2));
  EXPECT_EQ(e.nextComponent().seed, QPoint(0, 3));
  EXPECT_TRUE(e.nextComponent().isNull());

  ComponentEraser white(BinaryImage(40, 5, WHITE), FourConnected);
  EXPECT_TRUE(white.nextComponent().isNull());
  EXPECT_TRUE(white.nextComponent().isNull());
  ComponentEraser null(BinaryImage(), EightConnected);
  EXPECT_TRUE(null.nextComponent().isNull());
  const ComponentRecord n;
  EXPECT_EQ(n.seed, QPoint(0, 0));
  EXPECT_EQ(n.pixelCount, 0);
  EXPECT_TRUE(n.isNull());

  // A frame touching all four borders.
  BinaryImage frame(37, 9, BLACK);
  // Clearing the inside leaves a border one pixel wide: 333 - 245 = 88 pixels in one piece.
  frame.fill(QRect(1, 1, 35, 7), WHITE);
  ComponentEraser f(frame, FourConnected);
  const ComponentRecord r = f.nextComponent();
  EXPECT_EQ(r.bounds, frame.rect());
  EXPECT_EQ(r.pixelCount, 37 * 9 - 35 * 7);
  EXPECT_TRUE(f.nextComponent().isNull());

  // U shapes open at the top and at the bottom.
  for (bool upsideDown : {false, true}) {
    BinaryImage u(12, 7, WHITE);
    for (int y = 0; y < 7; ++y) {
      setPixel(u, 2, y, true);
      setPixel(u, 9, y, true);
    }
    for (int x = 2; x <= 9; ++x) setPixel(u, x, upsideDown ? 0 : 6, true);
    ComponentEraser ue(u, FourConnected);
    const ComponentRecord ur = ue.nextComponent();
    // Two legs of 7 pixels, plus the 6 columns of the bar between them; the bar's ends are already
    // part of the legs.
    EXPECT_EQ(ur.pixelCount, 14 + 6);
    EXPECT_EQ(ur.bounds, QRect(2, 0, 8, 7));
    EXPECT_TRUE(ue.nextComponent().isNull());
  }

  BinaryImage corner(4, 4, WHITE);
  setPixel(corner, 1, 1, true);
  setPixel(corner, 2, 2, true);
  // The two pixels touch only at a corner, so they are two areas with four-connectivity and one
  // with eight.
  ComponentEraser c4(corner, FourConnected), c8(corner, EightConnected);
  EXPECT_EQ(c4.nextComponent().pixelCount, 1);
  EXPECT_EQ(c4.nextComponent().pixelCount, 1);
  EXPECT_EQ(c8.nextComponent().pixelCount, 2);
  EXPECT_TRUE(c8.nextComponent().isNull());
}

TEST(ComponentEraserTest, ComponentMasksHoldOnlyTheirPixels) {
  for (const BinaryImage& img :
       {testkit::randomBinaryImage(100, 30, 0.45, 61u), testkit::structuredImage(96, 40, "ushapes", 3u)}) {
    const std::vector<uint32_t> before = testkit::rawWords(img);
    for (Connectivity c : {FourConnected, EightConnected}) {
      ComponentEraserExt e(img, c);
      // No area has been returned yet, so there is nothing to make a mask of.
      EXPECT_TRUE(e.componentMask().isNull());
      for (;;) {
        const ComponentRecord r = e.nextComponent();
        if (r.isNull()) break;
        const BinaryImage whole = floodComponent(img, r.seed, c);
        // Without an argument the mask is cut exactly to the bounds, so its column 0 is
        // r.bounds.left(). Pixels of other areas within the same box must stay white.
        const BinaryImage mask = e.componentMask();
        ASSERT_EQ(mask.size(), r.bounds.size());
        for (int y = 0; y < mask.height(); ++y) {
          for (int x = 0; x < mask.width(); ++x) {
            ASSERT_EQ(pixel(mask, x, y), pixel(whole, x + r.bounds.left(), y + r.bounds.top()));
          }
        }
        QRect used;
        const BinaryImage wide = e.componentMask(&used);
        // With an argument the left edge moves down to a multiple of 32, so the mask starts on a
        // word boundary: an area starting in column 45 gets a mask from column 32. The right edge
        // stays where it was, and used reports the rectangle.
        ASSERT_EQ(used.left(), r.bounds.left() & ~31);
        ASSERT_EQ(used.right(), r.bounds.right());
        for (int y = 0; y < wide.height(); ++y) {
          for (int x = 0; x < wide.width(); ++x) {
            ASSERT_EQ(pixel(wide, x, y), pixel(whole, x + used.left(), y + used.top()));
          }
        }
      }
      // The null record that ended the loop also clears the current area, so the mask is null
      // again.
      EXPECT_TRUE(e.componentMask().isNull());
    }
    EXPECT_EQ(testkit::rawWords(img), before);
  }
}

TEST(ComponentEraserTest, BoxEndingAtAWordBoundary) {
  BinaryImage img(70, 6, WHITE);
  // Column 32 is the first bit of the second word, so this box reaches just one pixel into it.
  for (int x = 20; x <= 32; ++x) setPixel(img, x, 1, true);  // ends in column 32
  setPixel(img, 33, 2, true);                                // next one, 8-connected only
  for (int x = 30; x <= 40; ++x) setPixel(img, x, 4, true);
  ComponentEraserExt e(img, FourConnected);
  // Columns 20 to 32 make 13 pixels. The pixel at (33, 2) touches this run only diagonally, so it
  // must come as an area of its own.
  ASSERT_EQ(e.nextComponent().bounds, QRect(20, 1, 13, 1));
  EXPECT_EQ(e.componentMask().blackPixelCount(), 13);
  ASSERT_EQ(e.nextComponent().seed, QPoint(33, 2));
  EXPECT_EQ(e.componentMask().blackPixelCount(), 1);
  ASSERT_EQ(e.nextComponent().seed, QPoint(30, 4));
  EXPECT_EQ(e.componentMask().blackPixelCount(), 11);
  EXPECT_TRUE(e.nextComponent().isNull());
}

TEST(ComponentEraserTest, DegenerateSizes) {
  for (const QSize s : testkit::degenerateSizes()) {
    for (BitColour c : {WHITE, BLACK}) {
      const BinaryImage img = s.isEmpty() ? BinaryImage() : BinaryImage(s, c);
      ComponentEraserExt e(img, EightConnected);
      const ComponentRecord r = e.nextComponent();
      // Only a non-empty black image yields an area; it fills the image, and nothing is left for
      // the second call.
      EXPECT_EQ(r.isNull(), s.isEmpty() || c == WHITE);
      if (!r.isNull()) {
        EXPECT_EQ(r.bounds, img.rect());
        EXPECT_EQ(e.componentMask().blackPixelCount(), s.width() * s.height());
      }
      EXPECT_TRUE(e.nextComponent().isNull());
    }
  }
}
