/*
 * Checks dilateBrick, erodeBrick, openBrick and closeBrick against two kinds of reference.
 * bruteMorph evaluates the definition pixel by pixel, while cvMorph and cvOpenClose run OpenCV on
 * a canvas that canvasFor fills with the outside colour before placing the source in it. A brick
 * is a rectangle of offsets around an origin, and the area is given in source coordinates but may
 * extend past the source or miss it. The large tests cross image sizes, bricks, areas and outside
 * colours; the small ones pin single rules with hand-computed results.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <string>

#include "TestKit.h"
#include "imageproc/Morphology.h"

using namespace imageproc;
using testkit::firstDifference;
using testkit::pixel;
using testkit::randomBinaryImage;
using testkit::setPixel;

namespace {

// Plain definition: result pixel for source position P combines the source
// pixels at P - b over the brick.
BinaryImage bruteMorph(const BinaryImage& src, const Brick& brick, const QRect& area,
                       BitColour outside, bool dilate) {
  // Result pixel (0, 0) stands for area.topLeft() in the source, so the result has the size of the
  // area, not of the source.
  BinaryImage dst(area.size(), WHITE);
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      // These are the neutral starting values for OR and AND: one black pixel under the brick is
      // enough for dilation, one white pixel is enough to fail erosion.
      bool any = false, all = true;
      for (int by = brick.minY(); by <= brick.maxY(); ++by) {
        for (int bx = brick.minX(); bx <= brick.maxX(); ++bx) {
          // The offset is subtracted, so a black source pixel spreads in the direction of the
          // brick's offsets. Adding it would mirror the result for bricks that are not symmetric
          // about their origin.
          const int sx = area.left() + x - bx, sy = area.top() + y - by;
          const bool black = src.rect().contains(sx, sy) ? pixel(src, sx, sy) : outside == BLACK;
          any |= black;
          all &= black;
        }
      }
      setPixel(dst, x, y, dilate ? any : all);
    }
  }
  return dst;
}

// A canvas over the area, the source and a margin, filled with the outside
// colour; returns the source's offset in it.
cv::Mat canvasFor(const BinaryImage& src, const QRect& area, int margin, BitColour outside,
                  QPoint* srcOffset) {
  // Uniting with the source rectangle keeps the copy below inside the canvas even when the area
  // lies far away. With an area starting at (-7, -3) and no margin, the canvas starts there too
  // and the source lands at (7, 3).
  const QRect c = area.united(src.rect()).adjusted(-margin, -margin, margin, margin);
  cv::Mat m(c.height(), c.width(), CV_8U, cv::Scalar(outside == BLACK ? 255 : 0));
  *srcOffset = -c.topLeft();
  testkit::toMat(src).copyTo(m(cv::Rect(srcOffset->x(), srcOffset->y(), src.width(), src.height())));
  return m;
}

BinaryImage cvMorph(const BinaryImage& src, const Brick& brick, const QRect& area,
                    BitColour outside, bool dilate) {
  QPoint off;
  // No margin is needed for a single step: the constant border passed to OpenCV has the same
  // colour as the canvas fill, so reads past the edge give the outside colour anyway.
  const cv::Mat m = canvasFor(src, area, 0, outside, &off);
  const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(brick.width(), brick.height()));
  cv::Mat out;
  // OpenCV reads the source at P + i - anchor, with i running from 0 to width - 1. Anchoring at
  // the maximum offset turns that into P - b: a brick from -2 to 1 has anchor 1 and reads from P -
  // 1 to P + 2. The anchor must lie inside the kernel, so the brick has to contain its origin.
  const cv::Point anchor(brick.maxX(), brick.maxY());
  const cv::Scalar border(outside == BLACK ? 255 : 0);
  if (dilate) {
    cv::dilate(m, out, k, anchor, 1, cv::BORDER_CONSTANT, border);
  } else {
    cv::erode(m, out, k, anchor, 1, cv::BORDER_CONSTANT, border);
  }
  return testkit::binaryFromMat(
      out(cv::Rect(area.left() + off.x(), area.top() + off.y(), area.width(), area.height())));
}

// Opening / closing as two explicit OpenCV steps on a padded canvas.
BinaryImage cvOpenClose(const BinaryImage& src, const QSize& size, const QRect& area,
                        BitColour outside, bool open) {
  QPoint off;
  // The first step can change pixels beyond the source and the area, and the second step must see
  // them. Each step reaches less than one brick size, so this margin covers both: for a 70 by 3
  // brick it is 146, against a horizontal reach of 2 * 69 = 138.
  const cv::Mat m = canvasFor(src, area, 2 * (size.width() + size.height()), outside, &off);
  const Brick b(size);
  const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(b.width(), b.height()));
  const cv::Scalar border(outside == BLACK ? 255 : 0);
  cv::Mat mid, out;
  // The second step uses the flipped brick, which cancels the shift of an even size. For width 4
  // the anchors are 1 and 2: closing a lone black pixel at 10 first gives 8 to 11, then 10 again.
  const cv::Point a1(b.maxX(), b.maxY()), a2(-b.minX(), -b.minY());
  if (open) {
    cv::erode(m, mid, k, a1, 1, cv::BORDER_CONSTANT, border);
    cv::dilate(mid, out, k, a2, 1, cv::BORDER_CONSTANT, border);
  } else {
    cv::dilate(m, mid, k, a1, 1, cv::BORDER_CONSTANT, border);
    cv::erode(mid, out, k, a2, 1, cv::BORDER_CONSTANT, border);
  }
  return testkit::binaryFromMat(
      out(cv::Rect(area.left() + off.x(), area.top() + off.y(), area.width(), area.height())));
}

// Even sizes have an off-centre origin, and the long bricks exceed some of the test images. The
// last brick has row offsets 2 to 4, so it reads only rows above the result pixel.
std::vector<Brick> testBricks() {
  return {Brick(QSize(1, 1)), Brick(QSize(3, 3)),  Brick(QSize(4, 1)), Brick(QSize(1, 4)),
          Brick(QSize(5, 2)), Brick(QSize(20, 3)), Brick(QSize(3, 30)), Brick(QSize(9, 10)),
          Brick(-3, 2, 5, 4) /* origin outside the brick */};
}

// In order: the whole source, the source without its outer pixels, an area overhanging all four
// sides, one starting three columns before the right edge, and one fully outside. The inset is
// clamped to 1 so that thin sources still give a valid area.
std::vector<QRect> testAreas(const QSize& s) {
  return {QRect(QPoint(0, 0), s),
          QRect(1, 1, std::max(1, s.width() - 2), std::max(1, s.height() - 2)),
          QRect(-7, -3, s.width() + 12, s.height() + 5),
          QRect(s.width() - 3, s.height() / 2, 40, 9),
          QRect(s.width() + 50, -60, 10, 10)};
}

}  // namespace

TEST(MorphologyTest, BrickConstructors) {
  // Without an explicit origin it sits at size / 2, so an even size has one more offset on the
  // negative side: 4 gives -2 to 1, and 2 gives -1 to 0.
  const Brick even(QSize(4, 2));
  EXPECT_EQ(even.minX(), -2);
  EXPECT_EQ(even.maxX(), 1);
  EXPECT_EQ(even.minY(), -1);
  EXPECT_EQ(even.maxY(), 0);
  const Brick odd(QSize(3, 5));
  EXPECT_EQ(odd.minX(), -1);
  EXPECT_EQ(odd.maxX(), 1);
  EXPECT_EQ(odd.minY(), -2);
  EXPECT_EQ(odd.maxY(), 2);
  // The origin is counted from the brick's top left corner, so column 3 of 4 leaves the offsets -3
  // to 0.
  const Brick at(QSize(4, 3), QPoint(3, 0));
  EXPECT_EQ(at.minX(), -3);
  EXPECT_EQ(at.maxX(), 0);
  EXPECT_EQ(at.maxY(), 2);
  // Flipping negates each bound and swaps minimum with maximum: columns -3 to 5 become -5 to 3,
  // rows 2 to 4 become -4 to -2.
  const Brick f = Brick(-3, 2, 5, 4).flipped();
  EXPECT_EQ(f.minX(), -5);
  EXPECT_EQ(f.maxX(), 3);
  EXPECT_EQ(f.minY(), -4);
  EXPECT_EQ(f.maxY(), -2);
  // A minimum above its maximum makes an empty brick; constructing one is allowed, and the
  // morphology calls reject it.
  EXPECT_TRUE(Brick(2, 0, 1, 0).isEmpty());
}

TEST(MorphologyTest, DilateErodeMatchBruteForceAndOpenCv) {
  uint32_t seed = 1;
  for (const QSize size : {QSize(37, 23), QSize(70, 9), QSize(5, 41)}) {
    for (double density : {0.1, 0.9}) {
      const BinaryImage src = randomBinaryImage(size.width(), size.height(), density, seed++);
      for (const Brick& brick : testBricks()) {
        for (const QRect& area : testAreas(size)) {
          for (BitColour outside : {WHITE, BLACK}) {
            for (bool dilate : {true, false}) {
              SCOPED_TRACE(testing::Message()
                           << (dilate ? "dilate " : "erode ") << size.width() << "x"
                           << size.height() << " brick " << brick.minX() << "," << brick.minY()
                           << ".." << brick.maxX() << "," << brick.maxY() << " area "
                           << area.x() << "," << area.y() << " " << area.width() << "x"
                           << area.height() << " outside " << outside);
              const BinaryImage got = dilate ? dilateBrick(src, brick, area, outside)
                                             : erodeBrick(src, brick, area, outside);
              ASSERT_EQ(firstDifference(got, bruteMorph(src, brick, area, outside, dilate)), "");
              // cvMorph needs an anchor inside the kernel, so a brick that does not contain its
              // origin is compared with bruteMorph alone.
              if (brick.minX() <= 0 && brick.maxX() >= 0 && brick.minY() <= 0 &&
                  brick.maxY() >= 0) {
                ASSERT_EQ(firstDifference(got, cvMorph(src, brick, area, outside, dilate)), "");
              }
            }
          }
        }
      }
    }
  }
}

TEST(MorphologyTest, LongRunsEqualOneByOneCombination) {
  const BinaryImage src = randomBinaryImage(150, 120, 0.02, 77u);
  // The lengths sit just below, at and just above 8 and 64, with 1 and 100 as extremes, so a run
  // that is combined in larger steps is tested with and without a remainder.
  for (int n : {1, 2, 7, 8, 9, 63, 64, 65, 100}) {
    for (BitColour outside : {WHITE, BLACK}) {
      for (const Brick& brick : {Brick(QSize(n, 1)), Brick(QSize(1, n)), Brick(QSize(n, 3)),
                                 Brick(QSize(2, n))}) {
        SCOPED_TRACE(testing::Message() << "n " << n << " brick " << brick.width() << "x"
                                        << brick.height() << " outside " << outside);
        // The area reaches five pixels past the 150 by 120 source on each side, so the outside
        // colour takes part as well.
        const QRect area(-5, -5, 160, 130);
        ASSERT_EQ(firstDifference(dilateBrick(src, brick, area, outside),
                                  bruteMorph(src, brick, area, outside, true)),
                  "");
        // Inverting the source makes this the counterpart of the dilation above: eroding black is
        // the same as dilating white, with the outside colour swapped too.
        ASSERT_EQ(firstDifference(erodeBrick(src.inverted(), brick, area, outside),
                                  bruteMorph(src.inverted(), brick, area, outside, false)),
                  "");
      }
    }
  }
}

TEST(MorphologyTest, EvenBrickSpreadsLeftOfCentre) {
  BinaryImage src(20, 1, WHITE);
  setPixel(src, 10, 0, true);
  // The offsets are -2 to 1, so the black pixel at 10 covers 8 to 11.
  const BinaryImage d = dilateBrick(src, Brick(QSize(4, 1)), WHITE);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(pixel(d, x, 0), x >= 8 && x <= 11) << x;
}

TEST(MorphologyTest, OutsideColourAtTheBorder) {
  const BinaryImage white(10, 10, WHITE);
  const BinaryImage black(10, 10, BLACK);
  // Dilation with black outside blackens where the window leaves the source.
  const BinaryImage d = dilateBrick(white, Brick(QSize(3, 3)), BLACK);
  EXPECT_TRUE(pixel(d, 0, 5));
  EXPECT_TRUE(pixel(d, 9, 9));
  // The 3 by 3 window around (1, 1) covers 0 to 2 and stays inside, whereas the one around (0, 5)
  // reads column -1.
  EXPECT_FALSE(pixel(d, 1, 1));
  EXPECT_EQ(dilateBrick(white, Brick(QSize(3, 3)), WHITE).blackPixelCount(), 0);
  // Erosion with white outside whitens the border band.
  const BinaryImage e = erodeBrick(black, Brick(QSize(3, 3)), WHITE);
  // Only windows centred on 1 to 8 stay within the black source, which leaves 8 * 8 = 64 pixels.
  EXPECT_EQ(e.blackPixelCount(), 64);
  EXPECT_EQ(e.boundingBoxOf(BLACK), QRect(1, 1, 8, 8));
  // An area far away is all outside colour.
  EXPECT_EQ(dilateBrick(black, Brick(QSize(3, 3)), QRect(100, 100, 5, 5), WHITE).blackPixelCount(), 0);
  // No window touches the white source here, so all 5 * 5 pixels see only black.
  EXPECT_EQ(erodeBrick(white, Brick(QSize(3, 3)), QRect(100, 100, 5, 5), BLACK).blackPixelCount(), 25);
}

TEST(MorphologyTest, OpenCloseMatchTwoOpenCvSteps) {
  uint32_t seed = 100;
  for (const QSize size : {QSize(60, 40), QSize(33, 70)}) {
    const BinaryImage src = testkit::structuredImage(size.width(), size.height(), "blocks", seed++);
    const BinaryImage noisy = randomBinaryImage(size.width(), size.height(), 0.6, seed++);
    // The 70 by 3 brick is wider than both sources, so each of its windows also reads outside
    // pixels.
    for (const QSize brick : {QSize(1, 1), QSize(3, 3), QSize(4, 2), QSize(20, 2), QSize(2, 25),
                              QSize(70, 3)}) {
      for (const QRect& area : testAreas(size)) {
        for (BitColour outside : {WHITE, BLACK}) {
          for (bool open : {true, false}) {
            for (const BinaryImage* img : {&src, &noisy}) {
              SCOPED_TRACE(testing::Message()
                           << (open ? "open " : "close ") << brick.width() << "x" << brick.height()
                           << " area " << area.x() << "," << area.y() << " " << area.width()
                           << "x" << area.height() << " outside " << outside);
              const BinaryImage got = open ? openBrick(*img, brick, area, outside)
                                           : closeBrick(*img, brick, area, outside);
              ASSERT_EQ(firstDifference(got, cvOpenClose(*img, brick, area, outside, open)), "");
            }
          }
        }
      }
    }
  }
}

TEST(MorphologyTest, SourceNarrowerThanBrick) {
  const BinaryImage src = randomBinaryImage(5, 30, 0.5, 9u);
  const BinaryImage c = closeBrick(src, QSize(9, 3), QRect(-2, 0, 12, 30), BLACK);
  EXPECT_EQ(c.size(), QSize(12, 30));
  // A window 9 wide covers at most 5 source columns, so the dilation finds black outside at each
  // position. The erosion then sees nothing but black.
  EXPECT_EQ(c.whitePixelCount(), 0);
  const BinaryImage o = openBrick(src, QSize(9, 3), WHITE);
  EXPECT_EQ(o.size(), QSize(5, 30));
  // The same holds with colours swapped: each erosion window reads some white outside, so nothing
  // is left to dilate.
  EXPECT_EQ(o.blackPixelCount(), 0);
}

TEST(MorphologyTest, ErrorTexts) {
  const BinaryImage img(8, 8, WHITE);
  // Returns the message of the exception, or a fixed text if none came, so a missing exception
  // shows up as a plain string mismatch. Exceptions of other types pass through and fail the test.
  auto text = [](auto&& f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(text([&] { dilateBrick(BinaryImage(), Brick(QSize(3, 3)), WHITE); }),
            "dilateBrick: src image is null");
  EXPECT_EQ(text([&] { dilateBrick(img, Brick(1, 0, 0, 0), WHITE); }), "dilateBrick: brick is empty");
  EXPECT_EQ(text([&] { dilateBrick(img, Brick(QSize(3, 3)), QRect(), WHITE); }),
            "dilateBrick: dst_area is empty");
  EXPECT_EQ(text([&] { erodeBrick(BinaryImage(), Brick(QSize(3, 3)), WHITE); }),
            "erodeBrick: src image is null");
  EXPECT_EQ(text([&] { erodeBrick(img, Brick(0, 1, 0, 0), WHITE); }), "erodeBrick: brick is empty");
  EXPECT_EQ(text([&] { erodeBrick(img, Brick(QSize(3, 3)), QRect(0, 0, 0, 5), BLACK); }),
            "erodeBrick: dst_area is empty");
  EXPECT_EQ(text([&] { openBrick(BinaryImage(), QSize(3, 3), WHITE); }), "openBrick: src image is null");
  EXPECT_EQ(text([&] { openBrick(img, QSize(0, 3), WHITE); }), "openBrick: brick is empty");
  EXPECT_EQ(text([&] { closeBrick(BinaryImage(), QSize(3, 3), WHITE); }),
            "closeBrick: src image is null");
  EXPECT_EQ(text([&] { closeBrick(img, QSize(3, -1), WHITE); }), "closeBrick: brick is empty");
  // The empty area is reported under erodeBrick's name because erosion is the first step of
  // opening.
  EXPECT_EQ(text([&] { openBrick(img, QSize(3, 3), QRect(), WHITE); }), "erodeBrick: dst_area is empty");
}

TEST(MorphologyTest, DegenerateSizes) {
  for (const QSize s : testkit::degenerateSizes()) {
    // Empty sizes are left out because a null source raises an exception, which the error text
    // test covers.
    if (s.isEmpty()) continue;
    for (BitColour c : {WHITE, BLACK}) {
      const BinaryImage img(s, c);
      for (BitColour outside : {WHITE, BLACK}) {
        for (const QSize b : {QSize(1, 1), QSize(3, 3), QSize(9, 2)}) {
          // One extra pixel on each side turns a 1 by 1 image into a 3 by 3 result, so even the
          // smallest source is tested together with its surroundings.
          const QRect area(-1, -1, s.width() + 2, s.height() + 2);
          EXPECT_EQ(firstDifference(dilateBrick(img, Brick(b), area, outside),
                                    bruteMorph(img, Brick(b), area, outside, true)),
                    "");
          EXPECT_EQ(firstDifference(erodeBrick(img, Brick(b), area, outside),
                                    bruteMorph(img, Brick(b), area, outside, false)),
                    "");
          EXPECT_EQ(firstDifference(openBrick(img, b, area, outside),
                                    cvOpenClose(img, b, area, outside, true)),
                    "");
          EXPECT_EQ(firstDifference(closeBrick(img, b, area, outside),
                                    cvOpenClose(img, b, area, outside, false)),
                    "");
        }
      }
    }
  }
}
