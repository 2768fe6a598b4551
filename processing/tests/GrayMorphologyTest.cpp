/*
 * Checks grey dilation, erosion, opening and closing against two independent references, a
 * brute-force loop and OpenCV's filters, and then against hand-worked values and error texts. For
 * the OpenCV side, canvasFor places the source on a larger matrix filled with the outside value
 * and reports an offset, cvStep filters that matrix, and crop uses the offset to cut the
 * destination area back out. Areas are given in source coordinates and may lie partly or wholly
 * off the source. Here dilation takes the minimum, so dark regions grow, which is the reverse of
 * OpenCV's naming.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <string>

#include "TestKit.h"
#include "imageproc/GrayMorphology.h"

using namespace imageproc;

namespace {

// Minimum (dilate) or maximum (erode) of the source at P - b.
GreyPlane bruteGrey(const GreyPlane& src, const Brick& brick, const QRect& area, uint8_t outside,
                    bool dilate) {
  GreyPlane dst(area.size());
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      // Starts at the neutral value of the operation, 255 for a minimum and 0 for a maximum, so
      // the first sample replaces it.
      int v = dilate ? 255 : 0;
      for (int by = brick.minY(); by <= brick.maxY(); ++by) {
        for (int bx = brick.minX(); bx <= brick.maxX(); ++bx) {
          // The brick offset is subtracted, so a brick point to the right of the origin reads a
          // sample to the left of P. With symmetric bricks the sign makes no difference; with even
          // sizes it does.
          const int sx = area.left() + x - bx, sy = area.top() + y - by;
          // The bounds test has to come before scanLine, since the area may reach far off the
          // source. Such samples count with the outside value instead of being skipped.
          const int s = src.rect().contains(sx, sy) ? src.scanLine(sy)[sx] : outside;
          v = dilate ? std::min(v, s) : std::max(v, s);
        }
      }
      dst.scanLine(y)[x] = static_cast<uchar>(v);
    }
  }
  return dst;
}

// Covers both the area and the source, widened by margin on all sides. *off turns source
// coordinates into canvas coordinates: with margin 0 and an area starting at (-6, -4), the canvas
// starts there too, off is (6, 4) and source pixel (0, 0) lands at canvas (6, 4).
cv::Mat canvasFor(const GreyPlane& src, const QRect& area, int margin, uint8_t outside,
                  QPoint* off) {
  const QRect c = area.united(src.rect()).adjusted(-margin, -margin, margin, margin);
  cv::Mat m(c.height(), c.width(), CV_8U, cv::Scalar(outside));
  *off = -c.topLeft();
  // The submatrix is a view into m, so copyTo writes into the canvas itself. That holds because
  // the view has the source's size and type; otherwise copyTo would allocate new storage and leave
  // m unchanged.
  testkit::toMat(src).copyTo(m(cv::Rect(off->x(), off->y(), src.width(), src.height())));
  return m;
}

// Our dilation (minimum) is OpenCV's erosion and the other way round.
cv::Mat cvStep(const cv::Mat& m, const Brick& b, uint8_t outside, bool ourDilate) {
  const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(b.width(), b.height()));
  cv::Mat out;
  // OpenCV's kernel reads from x - anchor.x onwards. Anchoring at the brick's maximum makes it
  // span x - maxX to x - minX, the same P - b samples that bruteGrey reads.
  const cv::Point anchor(b.maxX(), b.maxY());
  if (ourDilate) {
    // The constant border repeats the outside value beyond the canvas, so a single step needs no
    // margin.
    cv::erode(m, out, k, anchor, 1, cv::BORDER_CONSTANT, cv::Scalar(outside));
  } else {
    cv::dilate(m, out, k, anchor, 1, cv::BORDER_CONSTANT, cv::Scalar(outside));
  }
  return out;
}

// Returns an empty string for equal planes, otherwise the first mismatch in row order, so that a
// failed comparison prints its position and both values. Sizes are compared first because the
// loops index both planes by a's size.
std::string diff(const GreyPlane& a, const GreyPlane& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.scanLine(y)[x] != b.scanLine(y)[x]) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(a.scanLine(y)[x]) + " vs " + std::to_string(b.scanLine(y)[x]);
      }
    }
  }
  return "";
}

// The area is in source coordinates; off moves it onto the canvas, which canvasFor made large
// enough to hold it.
GreyPlane crop(const cv::Mat& m, const QRect& area, const QPoint& off) {
  return testkit::greyFromMat(
      m(cv::Rect(area.left() + off.x(), area.top() + off.y(), area.width(), area.height())));
}

}  // namespace

TEST(GrayMorphologyTest, MatchesOpenCvAndBruteForce) {
  testkit::Rng rng(5);
  for (const QSize size : {QSize(41, 29), QSize(7, 50)}) {
    const GreyPlane src = testkit::randomGreyPlane(size.width(), size.height(), rng, 20, 230);
    // Even sizes cannot be symmetric about the origin, so they expose a reversed or shifted
    // window. 20x3, 3x30 and 64x1 exceed at least one of the sources in a dimension.
    for (const QSize bs : {QSize(1, 1), QSize(3, 3), QSize(4, 1), QSize(1, 4), QSize(5, 2),
                           QSize(20, 3), QSize(3, 30), QSize(64, 1)}) {
      const Brick brick(bs);
      // The areas are the whole source, an inner part, one that overhangs on all four sides, and
      // one that ends at x = -171. Even the 64-wide brick cannot reach the source from the last,
      // so it must be filled with the outside value.
      for (const QRect area : {QRect(QPoint(0, 0), size), QRect(2, 3, 10, 10),
                               QRect(-6, -4, size.width() + 9, size.height() + 11),
                               QRect(-200, 5, 30, 4)}) {
        // For dilation an outside value of 0 wins over any sample and 255 changes nothing; for
        // erosion the roles swap. 128 can go either way against the source's levels.
        for (uint8_t outside : {uint8_t(0), uint8_t(255), uint8_t(128)}) {
          for (bool dilate : {true, false}) {
            SCOPED_TRACE(testing::Message() << (dilate ? "dilate " : "erode ") << bs.width() << "x"
                                            << bs.height() << " area " << area.x() << ","
                                            << area.y() << " outside " << int(outside));
            const GreyPlane got = dilate ? dilateGray(src, brick, area, outside)
                                         : erodeGray(src, brick, area, outside);
            ASSERT_EQ(diff(got, bruteGrey(src, brick, area, outside, dilate)), "");
            QPoint off;
            const cv::Mat m = canvasFor(src, area, 0, outside, &off);
            ASSERT_EQ(diff(got, crop(cvStep(m, brick, outside, dilate), area, off)), "");
          }
        }
      }
    }
  }
}

TEST(GrayMorphologyTest, OpenCloseMatchTwoOpenCvSteps) {
  testkit::Rng rng(6);
  const GreyPlane src = testkit::noisyBimodalPlane(60, 45, rng);
  for (const QSize bs : {QSize(3, 3), QSize(4, 6), QSize(15, 1), QSize(2, 20)}) {
    const Brick b(bs);
    for (const QRect area : {QRect(0, 0, 60, 45), QRect(-5, 10, 80, 7)}) {
      for (uint8_t outside : {uint8_t(0), uint8_t(255)}) {
        for (bool open : {true, false}) {
          QPoint off;
          // The margin leaves a band of pure outside value around the canvas after the first step,
          // so the constant border of the second step still continues it correctly. For a 3x3
          // brick it is 12 pixels.
          const cv::Mat m = canvasFor(src, area, 2 * (bs.width() + bs.height()), outside, &off);
          // Opening erodes and then dilates; closing does the reverse. The second step uses the
          // flipped brick so that the shift caused by an even-sized brick in the first step is
          // undone.
          const cv::Mat out = cvStep(cvStep(m, b, outside, !open), b.flipped(), outside, open);
          const GreyPlane got = open ? openGray(src, bs, area, outside)
                                     : closeGray(src, bs, area, outside);
          EXPECT_EQ(diff(got, crop(out, area, off)), "")
              << (open ? "open " : "close ") << bs.width() << "x" << bs.height();
        }
      }
    }
  }
}

TEST(GrayMorphologyTest, DarkPixelSpreadsAndOutsideTakesPart) {
  GreyPlane src(QSize(7, 7));
  src.fill(200);
  src.scanLine(3)[3] = 10;
  const GreyPlane d = dilateGray(src, Brick(QSize(3, 3)), 255);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      // A 3x3 minimum spreads the single dark pixel at (3, 3) over rows and columns 2 to 4. The
      // outside value of 255 cannot darken the edges.
      const bool dark = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
      EXPECT_EQ(d.scanLine(y)[x], dark ? 10 : 200);
    }
  }
  // The area covers x = -1, 0 and 1 in row 1. The first two windows reach column -1 and take the
  // outside 50; the third reads columns 0 to 2 of rows 0 to 2, all 200.
  const GreyPlane e = dilateGray(src, Brick(QSize(3, 3)), QRect(-1, 1, 3, 1), 50);
  EXPECT_EQ(e.scanLine(0)[0], 50);
  EXPECT_EQ(e.scanLine(0)[1], 50);
  EXPECT_EQ(e.scanLine(0)[2], 200);
}

TEST(GrayMorphologyTest, OriginPassesDeriveTheWindow) {
  testkit::Rng rng(8);
  const GreyPlane src = testkit::randomGreyPlane(30, 20, rng);
  GreyPlane dst(QSize(10, 5));
  // dst (0, 0) is position (12, 7); src (0, 0) is position (2, 1).
  minRows(dst, QPoint(12, 7), src, QPoint(2, 1), -2, 3);
  // The two origins differ by (10, 6), so dst (x, y) corresponds to src (x + 10, y + 6). The row
  // window then covers source columns x + 8 to x + 13, which stay within the 30 available.
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 10; ++x) {
      int v = 255;
      for (int i = -2; i <= 3; ++i) v = std::min<int>(v, src.scanLine(y + 6)[x + 10 + i]);
      ASSERT_EQ(dst.scanLine(y)[x], v);
    }
  }
  // The window offsets are added to the position here, unlike the brick's P - b, so -4 to 0 reads
  // the four rows above and the row itself.
  maxColumns(dst, QPoint(12, 7), src, QPoint(2, 1), -4, 0);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 10; ++x) {
      int v = 0;
      for (int i = -4; i <= 0; ++i) v = std::max<int>(v, src.scanLine(y + 6 + i)[x + 10]);
      ASSERT_EQ(dst.scanLine(y)[x], v);
    }
  }
  // These passes take no outside value. With equal origins, column 0 would need source column -1,
  // so the call must be refused.
  EXPECT_THROW(maxRows(dst, QPoint(0, 0), src, QPoint(0, 0), -1, 1), std::invalid_argument);
}

TEST(GrayMorphologyTest, ErrorTextsAndDegenerateSizes) {
  GreyPlane img(QSize(4, 4));
  img.fill(9);
  auto text = [](auto&& f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(text([&] { dilateGray(GreyPlane(), Brick(QSize(3, 3)), 0); }), "dilateGray: src image is null");
  EXPECT_EQ(text([&] { dilateGray(img, Brick(1, 0, 0, 0), 0); }), "dilateGray: brick is empty");
  EXPECT_EQ(text([&] { dilateGray(img, Brick(QSize(3, 3)), QRect(), 0); }), "dilateGray: dst_area is empty");
  EXPECT_EQ(text([&] { erodeGray(GreyPlane(), Brick(QSize(3, 3)), 0); }), "erodeGray: src image is null");
  EXPECT_EQ(text([&] { erodeGray(img, Brick(0, 1, 0, 0), 0); }), "erodeGray: brick is empty");
  EXPECT_EQ(text([&] { erodeGray(img, Brick(QSize(3, 3)), QRect(0, 0, 3, 0), 0); }), "erodeGray: dst_area is empty");
  EXPECT_EQ(text([&] { openGray(GreyPlane(), QSize(3, 3), 0); }), "openGray: src image is null");
  EXPECT_EQ(text([&] { openGray(img, QSize(0, 3), 0); }), "openGray: brick is empty");
  EXPECT_EQ(text([&] { openGray(img, QSize(3, 3), QRect(), 0); }), "openGray: dst_area is empty");
  EXPECT_EQ(text([&] { closeGray(GreyPlane(), QSize(3, 3), 0); }), "closeGray: src image is null");
  EXPECT_EQ(text([&] { closeGray(img, QSize(3, 0), 0); }), "closeGray: brick is empty");
  EXPECT_EQ(text([&] { closeGray(img, QSize(3, 3), QRect(), 0); }), "closeGray: dst_area is empty");

  testkit::Rng rng(3);
  for (const QSize s : testkit::degenerateSizes()) {
    // An empty size would give a null source, which the calls below reject with an exception.
    if (s.isEmpty()) continue;
    const GreyPlane src = testkit::randomGreyPlane(s.width(), s.height(), rng);
    // One extra pixel on each side brings the outside value into the result even for the 1x1
    // brick.
    const QRect area(-1, -1, s.width() + 2, s.height() + 2);
    for (const QSize b : {QSize(1, 1), QSize(3, 3), QSize(8, 2)}) {
      EXPECT_EQ(diff(dilateGray(src, Brick(b), area, 7), bruteGrey(src, Brick(b), area, 7, true)), "");
      EXPECT_EQ(diff(erodeGray(src, Brick(b), area, 7), bruteGrey(src, Brick(b), area, 7, false)), "");
      EXPECT_EQ(openGray(src, b, area, 0).size(), area.size());
      EXPECT_EQ(closeGray(src, b, area, 0).size(), area.size());
    }
  }
}
