/*
 * Checks WhitespaceSearch on small bitmaps whose answers can be worked out by hand, and on random
 * ones whose largest white area comes from a separate routine. A test hands an image to a search
 * and calls next() with a mode and a step budget. The search keeps state between calls: an answer
 * given in mode 0 blocks later ones, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/WhitespaceSearch.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Largest all-white rectangle area by the histogram method, row by row.
long long largestWhiteArea(const BinaryImage& img) {
  const int w = img.width(), h = img.height();
  std::vector<int> heights(static_cast<size_t>(w), 0);
  long long best = 0;
  for (int y = 0; y < h; ++y) {
    // Length of the white run that ends at row y in column x; a black pixel resets it.
    for (int x = 0; x < w; ++x) heights[x] = pixel(img, x, y) ? 0 : heights[x] + 1;
    std::vector<int> stack;
    // The extra step at x == w has height 0 and pops whatever is still stacked; without it,
    // rectangles that reach the right edge would be missed.
    for (int x = 0; x <= w; ++x) {
      const int cur = x < w ? heights[x] : 0;
      while (!stack.empty() && heights[stack.back()] >= cur) {
        const int top = heights[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? -1 : stack.back();
        // The popped height spans the columns strictly between the new stack top and x. Heights 2,
        // 3, 1 give 3 x 1, then 2 x 2, then 1 x 3, so best is 4.
        best = std::max(best, static_cast<long long>(top) * (x - left - 1));
      }
      stack.push_back(x);
    }
  }
  return best;
}

// Both corners of a QRect are inclusive. A null rectangle passes without a pixel being read, so
// callers rule that out first.
bool isWhite(const BinaryImage& img, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (pixel(img, x, y)) return false;
  return true;
}

}  // namespace

TEST(WhitespaceSearch, FirstAnswerIsALargestWhiteRectangle) {
  Rng rng(31);
  int checked = 0;
  for (int round = 0; round < 40; ++round) {
    const int w = 20 + round % 7 * 9, h = 15 + round % 5 * 7;
    const double density = 0.002 + 0.004 * (round % 6);
    const BinaryImage img = randomBinaryImage(w, h, density, rng);
    WhitespaceSearch search(img);
    const QRect first = search.next(0, 100000);
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(img.rect().contains(first));
    ASSERT_TRUE(isWhite(img, first));
    ASSERT_EQ(static_cast<long long>(first.width()) * first.height(), largestWhiteArea(img))
        << w << "x" << h << " round " << round;
    ++checked;
    // Later answers are white and never overlap earlier ones.
    std::vector<QRect> answers{first};
    for (int i = 0; i < 8; ++i) {
      const QRect r = search.next(0, 100000);
      if (r.isNull()) break;
      ASSERT_TRUE(isWhite(img, r));
      for (const QRect& a : answers) ASSERT_FALSE(a.intersects(r)) << round;
      answers.push_back(r);
    }
  }
  EXPECT_EQ(checked, 40);
}

// The pixel leaves 2940 px to the left, 2900 above and 3000 both below and to the right. Below
// must win that tie; it cuts the right strip to 50 x 30, so the untouched 2900 px above come next.
TEST(WhitespaceSearch, SingleBlackPixelTieKeepsTheEarlierRegion) {
  BinaryImage img(100, 60, WHITE);
  setPixel(img, 49, 29, true);
  WhitespaceSearch search(img, 1, 1);
  EXPECT_EQ(search.next(0, 1000), QRect(QPoint(0, 30), QPoint(99, 59)));
  // The right strip now holds the first answer; the strip above is white.
  EXPECT_EQ(search.next(0, 1000), QRect(QPoint(0, 0), QPoint(99, 28)));
}

TEST(WhitespaceSearch, PlainCases) {
  BinaryImage white(37, 11, WHITE);
  WhitespaceSearch a(white);
  EXPECT_EQ(a.next(0, 1000), white.rect());
  EXPECT_TRUE(a.next(0, 1000).isNull());

  WhitespaceSearch b(BinaryImage(37, 11, BLACK));
  EXPECT_TRUE(b.next(0, 1000).isNull());

  WhitespaceSearch c{BinaryImage()};
  const QRect none = c.next(0, 1000);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(none, QRect(QPoint(0, 0), QPoint(-1, -1)));

  WhitespaceSearch d(white);
  // A zero or negative budget must not use up the waiting region: the call after these two still
  // finds the whole image in one step.
  EXPECT_TRUE(d.next(0, 0).isNull());
  EXPECT_TRUE(d.next(0, -5).isNull());
  EXPECT_EQ(d.next(0, 1), white.rect());

  // Mode other than 0 does not record the answer.
  WhitespaceSearch e(white);
  EXPECT_EQ(e.next(1, 10), white.rect());
  EXPECT_TRUE(e.next(1, 10).isNull());  // nothing else was waiting

  for (QSize s : degenerateSizes()) {
    for (BitColour colour : {WHITE, BLACK}) {
      WhitespaceSearch f(s.isEmpty() ? BinaryImage() : BinaryImage(s, colour));
      const QRect r = f.next(0, 1000);
      if (s.isEmpty() || colour == BLACK) {
        EXPECT_TRUE(r.isNull());
      } else {
        EXPECT_EQ(r, QRect(QPoint(0, 0), QPoint(s.width() - 1, s.height() - 1)));
      }
    }
  }
}

TEST(WhitespaceSearch, TooFewStepsGivesNull) {
  Rng rng(4);
  // About 180 of the 3600 pixels are black, so three steps are too few to get down to an all-white
  // region.
  const BinaryImage img = randomBinaryImage(60, 60, 0.05, rng);
  WhitespaceSearch s(img);
  EXPECT_TRUE(s.next(0, 3).isNull());
}

TEST(WhitespaceSearch, StripsThinnerThanTheMinimumAreNeverReturned) {
  BinaryImage img(50, 40, BLACK);
  img.fill(QRect(10, 0, 3, 40), WHITE);   // 120 px strip, 3 wide
  img.fill(QRect(30, 10, 8, 8), WHITE);   // 64 px block
  img.fill(QRect(0, 30, 9, 2), WHITE);    // 18 px, 2 high
  WhitespaceSearch unrestricted(img);
  EXPECT_EQ(unrestricted.next(0, 1000), QRect(10, 0, 3, 40));

  WhitespaceSearch search(img, 5, 5);
  const QRect first = search.next(0, 1000);
  EXPECT_EQ(first, QRect(30, 10, 8, 8));
  for (int i = 0; i < 10; ++i) {
    const QRect r = search.next(0, 1000);
    if (r.isNull()) break;
    EXPECT_GE(r.width(), 5);
    EXPECT_GE(r.height(), 5);
  }
}

TEST(WhitespaceSearch, AddedObstaclesAreAvoided) {
  BinaryImage white(40, 20, WHITE);
  WhitespaceSearch one(white);
  one.addObstacle(QRect(0, 0, 40, 12));  // single waiting region takes it
  EXPECT_EQ(one.next(0, 1000), QRect(0, 12, 40, 8));

  // The pixel leaves 400 px above, 400 left, 380 right and 360 below. Once the first answer and
  // the obstacle are taken out, 5 x 10 remain on the left, 19 x 10 on the right and 25 x 9 = 225
  // below, which wins.
  BinaryImage img(40, 20, WHITE);
  setPixel(img, 20, 10, true);
  WhitespaceSearch many(img);
  EXPECT_EQ(many.next(0, 1000), QRect(0, 0, 40, 10));  // above wins the tie with left
  many.addObstacle(QRect(0, 10, 15, 10));  // several waiting: recorded
  const QRect r = many.next(0, 1000);
  ASSERT_FALSE(r.isNull());
  EXPECT_TRUE(isWhite(img, r));
  EXPECT_FALSE(r.intersects(QRect(0, 0, 40, 10)));
  EXPECT_FALSE(r.intersects(QRect(0, 10, 15, 10)));
  EXPECT_EQ(r, QRect(QPoint(15, 11), QPoint(39, 19)));
}

TEST(WhitespaceSearch, OtherComparatorsOrderByTheirMeasure) {
  using namespace max_whitespace_finder;
  // Wide strip 40 x 3 (120) against tall strip 4 x 20 (80): area and
  // horizontal preference pick the wide one, vertical the tall one.
  BinaryImage img(44, 23, BLACK);
  // The two strips meet only at a corner, so no white rectangle can span both.
  img.fill(QRect(0, 0, 40, 3), WHITE);
  img.fill(QRect(40, 3, 4, 20), WHITE);
  WhitespaceSearch h(img, std::make_unique<PriorityStorageImpl<PreferHorizontal>>());
  EXPECT_EQ(h.next(0, 1000), QRect(0, 0, 40, 3));
  WhitespaceSearch v(img, std::make_unique<PriorityStorageImpl<PreferVertical>>());
  EXPECT_EQ(v.next(0, 1000), QRect(40, 3, 4, 20));
}
