/*
 * Checks image shears and slice counts of black pixels against slow models that work one pixel at
 * a time. In the main shear test, one random source goes through the copying, in-place and
 * returning calls, and each result must equal what referenceShear builds from the same arguments.
 * The histogram tests recount rows and columns inside random areas. The remaining cases pin down
 * buffer sharing, vacated pixels, degenerate sizes and the exact error messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/Shear.h"
#include "imageproc/SlicedHistogram.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Only std::invalid_argument is turned into text. Another exception type escapes to gtest, and a
// call that returns normally gives "no exception", so a comparison with the expected message fails
// in a readable way.
template <typename F>
std::string errorText(F f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no exception";
}

// Per-pixel shear: line i moves by floor(v(i)), v accumulated line by line.
BinaryImage referenceShear(const BinaryImage& src, double shear, double origin, BitColour bg, bool vertical) {
  const int w = src.width(), h = src.height();
  const int lines = vertical ? w : h, length = vertical ? h : w;
  BinaryImage out(w, h);
  // Offsets of the first and last line, taken at the line centres. The offset changes in one
  // direction from line to line, so equal ends mean that all lines share it, and the model then
  // moves nothing, even if the shared value is not 0. With 20 lines, shear 0.01 and origin -200,
  // both ends are 2 (from 2.505 and 2.695), yet k is 0.
  const int first = static_cast<int>(std::floor((0.5 - origin) * shear + 0.5));
  const int last = static_cast<int>(std::floor((lines - 0.5 - origin) * shear + 0.5));
  // Repeated addition rounds differently from computing i * shear afresh. Close to a whole number
  // that can change the floor, so keep the summation as it is.
  double v = (0.5 - origin) * shear + 0.5;
  for (int i = 0; i < lines; ++i, v += shear) {
    const int k = first == last ? 0 : static_cast<int>(std::floor(v));
    for (int j = 0; j < length; ++j) {
      // Reads backwards from the target: a positive k moves content towards higher coordinates.
      // With k = 2, targets 0 and 1 map to -2 and -1, outside the line, and take the background.
      const int from = j - k;
      const bool black = from >= 0 && from < length ? (vertical ? pixel(src, i, from) : pixel(src, from, i))
                                                    : bg == BLACK;
      if (vertical) {
        setPixel(out, i, j, black);
      } else {
        setPixel(out, j, i, black);
      }
    }
  }
  return out;
}

}  // namespace

TEST(Shear, MatchesPerPixelReference) {
  Rng rng(17);
  const double shears[] = {0.013, -0.07, 0.31, -0.5, 1.7, -3.2, 25.0};
  // Width 1 gives the vertical shear a single line, where first equals last and nothing may move,
  // whatever the slope. Widths 31, 33 and 65 lie next to multiples of 32.
  for (int w : {1, 2, 31, 33, 65, 100}) {
    for (int h : {1, 3, 17, 40}) {
      const BinaryImage src = randomBinaryImage(w, h, 0.4, rng);
      for (double s : shears) {
        for (BitColour bg : {WHITE, BLACK}) {
          for (bool vertical : {true, false}) {
            // The origin is kept off the centre, so the shifts at the two ends are not mirror
            // images and a mistaken sign or origin shows up.
            const double origin = (vertical ? w : h) * 0.5 + (s > 0 ? 3.0 : -2.0);
            const BinaryImage ref = referenceShear(src, s, origin, bg, vertical);
            BinaryImage dst = randomBinaryImage(w, h, 0.5, rng);  // starts as garbage
            // src is read again for fresh and in later rounds, so shearing this copy must leave
            // the source pixels alone.
            BinaryImage inPlace = src;
            if (vertical) {
              shearVertically(src, dst, s, origin, bg);
              shearVerticallyInPlace(inPlace, s, origin, bg);
            } else {
              shearHorizontally(src, dst, s, origin, bg);
              shearHorizontallyInPlace(inPlace, s, origin, bg);
            }
            const BinaryImage fresh = vertical ? shearVertically(src, s, origin, bg)
                                               : shearHorizontally(src, s, origin, bg);
            ASSERT_EQ(firstDifference(dst, ref), "") << w << "x" << h << " shear " << s << " v " << vertical;
            ASSERT_EQ(firstDifference(inPlace, ref), "") << w << "x" << h << " shear " << s << " in place";
            ASSERT_EQ(firstDifference(fresh, ref), "") << w << "x" << h << " shear " << s << " fresh";
          }
        }
      }
    }
  }
}

TEST(Shear, TooSmallToMoveTheLastLineGivesASharedCopy) {
  Rng rng(2);
  const BinaryImage src = randomBinaryImage(64, 20, 0.5, rng);
  BinaryImage dst(64, 20);
  // Origin in the middle: +-32 columns * 0.01 never reaches half a pixel.
  shearVertically(src, dst, 0.01, 32.0, BLACK);
  // Equal pointers prove that dst shares the source's buffer; equal pixels alone would not.
  EXPECT_EQ(dst.constData(), src.constData());
  shearHorizontally(src, dst, -0.02, 10.0, BLACK);
  EXPECT_EQ(dst.constData(), src.constData());
  EXPECT_TRUE(samePixels(dst, src));
}

TEST(Shear, VacatedPixelsAndErrors) {
  // A positive shift moves content down and leaves background on top.
  BinaryImage img(2, 4, BLACK);
  // Source and destination are the same object, so the result must not depend on pixels already
  // overwritten. Column 0 loses row 0 to the background, column 1 rows 0 and 1.
  shearVertically(img, img, 1.0, 0.0, WHITE);  // shifts floor(1), floor(2)
  EXPECT_FALSE(pixel(img, 0, 0));
  EXPECT_TRUE(pixel(img, 0, 1));
  EXPECT_FALSE(pixel(img, 1, 1));
  EXPECT_TRUE(pixel(img, 1, 2));
  // A null image on either side is reported as such, ahead of the size mismatch that it also
  // causes.
  BinaryImage a(3, 3), b(3, 4), n;
  EXPECT_EQ(errorText([&] { shearVertically(n, a, 0.1, 0, WHITE); }), "Can't shear a null image");
  EXPECT_EQ(errorText([&] { shearHorizontally(a, n, 0.1, 0, WHITE); }), "Can't shear a null image");
  EXPECT_EQ(errorText([&] { shearVertically(a, b, 0.1, 0, WHITE); }), "Can't shear when dst.size() != src.size()");
  EXPECT_EQ(errorText([&] { shearHorizontally(a, b, 0.1, 0, WHITE); }),
            "Can't shear when dst.size() != src.size()");
  EXPECT_EQ(errorText([&] { shearVertically(n, 0.1, 0, WHITE); }), "Can't shear a null image");
}

TEST(SlicedHistogram, MatchesBruteForceCounts) {
  Rng rng(8);
  for (int w : kitWidths()) {
    for (int h : kitHeights()) {
      const BinaryImage img = randomBinaryImage(w, h, 0.5, rng);
      std::uniform_int_distribution<int> ux(0, w - 1), uy(0, h - 1);
      for (int t = 0; t < 6; ++t) {
        int x1 = ux(rng), x2 = ux(rng), y1 = uy(rng), y2 = uy(rng);
        // QRect built from two points includes both corners, so they must be in order. Corners 5
        // and 3 become 3 to 5, a width of 3.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        const QRect area = t == 0 ? img.rect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
        const SlicedHistogram rows(img, area, SlicedHistogram::Rows);
        const SlicedHistogram cols(img, area, SlicedHistogram::Columns);
        ASSERT_EQ(rows.size(), static_cast<size_t>(area.height()));
        ASSERT_EQ(cols.size(), static_cast<size_t>(area.width()));
        for (int y = area.top(); y <= area.bottom(); ++y) {
          int n = 0;
          for (int x = area.left(); x <= area.right(); ++x) n += pixel(img, x, y);
          // Slices are numbered from the edge of the area, not of the image: for an area starting
          // at y = 4, slice 0 is row 4.
          ASSERT_EQ(rows[static_cast<size_t>(y - area.top())], n) << w << "x" << h;
        }
        for (int x = area.left(); x <= area.right(); ++x) {
          int n = 0;
          for (int y = area.top(); y <= area.bottom(); ++y) n += pixel(img, x, y);
          ASSERT_EQ(cols[static_cast<size_t>(x - area.left())], n) << w << "x" << h;
        }
      }
      EXPECT_EQ(SlicedHistogram(img, SlicedHistogram::Rows).size(), static_cast<size_t>(h));
    }
  }
}

TEST(SlicedHistogram, EdgesAndErrors) {
  BinaryImage img(40, 5, WHITE);
  setPixel(img, 33, 2, true);
  const SlicedHistogram one(img, QRect(33, 0, 1, 5), SlicedHistogram::Rows);
  EXPECT_EQ(one.values(), std::vector<int>({0, 0, 1, 0, 0}));
  EXPECT_EQ(SlicedHistogram(img, QRect(33, 0, 1, 5), SlicedHistogram::Columns).values(), std::vector<int>{1});
  // A slice kind outside the enum gives an empty histogram and no exception.
  EXPECT_EQ(SlicedHistogram(img, QRect(0, 0, 40, 5), static_cast<SlicedHistogram::SliceKind>(2)).size(), 0u);
  EXPECT_EQ(errorText([&] { SlicedHistogram(img, QRect(0, 0, 41, 5), SlicedHistogram::Rows); }),
            "SlicedHistogram: area exceeds the image");
  EXPECT_EQ(errorText([&] { SlicedHistogram(img, QRect(-1, 0, 3, 3), SlicedHistogram::Rows); }),
            "SlicedHistogram: area exceeds the image");
  EXPECT_EQ(SlicedHistogram(BinaryImage(), SlicedHistogram::Columns).size(), 0u);
  for (QSize s : degenerateSizes()) {
    // A null image has no slices, so an empty entry in the size list must be 0 on both sides for
    // these checks to hold.
    const BinaryImage b = s.isEmpty() ? BinaryImage() : BinaryImage(s, BLACK);
    EXPECT_EQ(SlicedHistogram(b, SlicedHistogram::Rows).size(), static_cast<size_t>(s.height()));
    EXPECT_EQ(SlicedHistogram(b, SlicedHistogram::Columns).size(), static_cast<size_t>(s.width()));
  }
}
