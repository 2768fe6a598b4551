/*
 * Checks the bitonal and grey seed fills against slower independent models. For bitonal images,
 * one model keeps the OpenCV components of the mask that a seed pixel touches, and the other
 * repeats plain word-wise sweeps until nothing changes. The grey model repeats erosion, limited
 * from below by the mask, to its fixed point. Random masks are joined by long winding shapes,
 * contacts across word boundaries, garbage in the row padding, mismatched sizes and null images.
 * Helpers return an empty string for equal pictures, so a failure shows the first difference.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "TestKit.h"
#include "imageproc/SeedFill.h"

using namespace imageproc;
using testkit::firstDifference;
using testkit::pixel;
using testkit::randomBinaryImage;
using testkit::setPixel;

namespace {

// Mask pixels whose OpenCV component holds a pixel black in seed and mask.
BinaryImage referenceFill(const BinaryImage& seed, const BinaryImage& mask, Connectivity c) {
  cv::Mat labels;
  cv::connectedComponents(testkit::toMat(mask), labels, c == EightConnected ? 8 : 4, CV_32S);
  std::set<int> hit;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      // A seed pixel outside the mask doesn't count, so the background label 0 stays out of the
      // set.
      if (pixel(seed, x, y) && pixel(mask, x, y)) hit.insert(labels.at<int>(y, x));
    }
  }
  BinaryImage out(mask.size(), WHITE);
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const int l = labels.at<int>(y, x);
      if (l != 0 && hit.count(l)) setPixel(out, x, y, true);
    }
  }
  return out;
}

// Plain version of the bitonal fill: whole forward and backward passes
// over the words, repeated until nothing changes.
inline uint32_t spreadInWord(uint32_t g, uint32_t m) {
  // Grows g by one pixel to both sides per round, without leaving m. Bits are only added, so the
  // loop ends once a round changes nothing. With m = 01110111 and g = 00010000 the rounds give
  // 00110000 and then 01110000; the gap at bit 3 keeps the lower group out. Callers mask g first.
  for (;;) {
    const uint32_t n = m & (g | (g << 1) | (g >> 1));
    if (n == g) return g;
    g = n;
  }
}

// One downward and one upward sweep for four-connectivity, changing r in place. lm selects the
// valid bits of the last word in a row, so garbage in the mask's padding can't carry the fill.
void pass4(uint32_t* r, const uint32_t* m, int wpl, int height, uint32_t lm) {
  const int L = wpl - 1;
  auto maskWord = [&](const uint32_t* line, int k) { return k == L ? line[k] & lm : line[k]; };
  for (int y = 0; y < height; ++y) {
    uint32_t* line = r + static_cast<size_t>(y) * wpl;
    // The first row stands in for its own missing neighbour: or-ing it in adds nothing and avoids
    // a read before the buffer. The upward sweep does the same with the last row.
    const uint32_t* above = y == 0 ? line : line - wpl;
    const uint32_t* ml = m + static_cast<size_t>(y) * wpl;
    uint32_t carry = 0;
    for (int k = 0; k <= L; ++k) {
      const uint32_t mk = maskWord(ml, k);
      // The leftmost pixel is the top bit, so the last pixel of the previous word, bit 0, moves to
      // bit 31 to touch this word. Using the word just finished lets the fill cross a whole row in
      // one sweep.
      const uint32_t g = spreadInWord(((carry << 31) | line[k] | above[k]) & mk, mk);
      line[k] = g;
      carry = g;
    }
  }
  // The upward sweep runs right to left and takes bit 31 of the word on the right into bit 0.
  // Paths that lead up or to the left advance here.
  for (int y = height - 1; y >= 0; --y) {
    uint32_t* line = r + static_cast<size_t>(y) * wpl;
    const uint32_t* below = y == height - 1 ? line : line + wpl;
    const uint32_t* ml = m + static_cast<size_t>(y) * wpl;
    uint32_t carry = 0;
    for (int k = L; k >= 0; --k) {
      const uint32_t mk = maskWord(ml, k);
      const uint32_t g = spreadInWord(((carry >> 31) | below[k] | line[k]) & mk, mk);
      line[k] = g;
      carry = g;
    }
  }
}

// Pixels of row n within one column of each pixel in word k, across word edges. A pixel in column
// 31 is bit 0 of word 0 and appears as bit 31 of word 1, which is column 32. The tests on k keep
// the reads inside the row.
inline uint32_t neighbours8(const uint32_t* n, int k, int L) {
  const uint32_t a = n[k];
  uint32_t v = a | (a << 1) | (a >> 1);
  if (k > 0) v |= n[k - 1] << 31;
  if (k < L) v |= n[k + 1] >> 31;
  return v;
}

void pass8(uint32_t* r, const uint32_t* m, int wpl, int height, uint32_t lm) {
  const int L = wpl - 1;
  auto maskWord = [&](const uint32_t* line, int k) { return k == L ? line[k] & lm : line[k]; };
  for (int y = 0; y < height; ++y) {
    uint32_t* line = r + static_cast<size_t>(y) * wpl;
    const uint32_t* above = y == 0 ? line : line - wpl;
    const uint32_t* ml = m + static_cast<size_t>(y) * wpl;
    uint32_t carry = 0;
    for (int k = 0; k <= L; ++k) {
      const uint32_t mk = maskWord(ml, k);
      const uint32_t g =
          spreadInWord((line[k] | neighbours8(above, k, L) | (carry << 31)) & mk, mk);
      line[k] = g;
      carry = g;
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    uint32_t* line = r + static_cast<size_t>(y) * wpl;
    const uint32_t* below = y == height - 1 ? line : line + wpl;
    const uint32_t* ml = m + static_cast<size_t>(y) * wpl;
    uint32_t carry = 0;
    for (int k = L; k >= 0; --k) {
      const uint32_t mk = maskWord(ml, k);
      const uint32_t g =
          spreadInWord((line[k] | neighbours8(below, k, L) | (carry >> 31)) & mk, mk);
      line[k] = g;
      carry = g;
    }
  }
}

// Both images must have the same size, since one word count is used for both.
BinaryImage seedFillByPasses(const BinaryImage& seed, const BinaryImage& mask, Connectivity c) {
  const int wpl = seed.wordsPerLine(), h = seed.height();
  const size_t words = size_t(wpl) * size_t(h);
  const uint32_t lm = mask.lastWordMask();
  BinaryImage result(seed.size());
  uint32_t* r = result.data();
  // Starting from seed and mask together drops seeds outside the mask. The next loop clears the
  // padding, where both inputs may hold set bits.
  for (size_t i = 0; i < words; ++i) r[i] = seed.constData()[i] & mask.constData()[i];
  for (int y = 0; y < h; ++y) r[size_t(y) * wpl + wpl - 1] &= lm;
  std::vector<uint32_t> before(words);
  // A sweep keeps the bits already set and adds only bits of the mask, so the loop must reach a
  // fixed point. One round isn't enough for winding shapes, where the path changes direction many
  // times.
  do {
    std::copy(r, r + words, before.begin());
    if (c == FourConnected) {
      pass4(r, mask.constData(), wpl, h, lm);
    } else {
      pass8(r, mask.constData(), wpl, h, lm);
    }
  } while (!std::equal(before.begin(), before.end(), r));
  return result;
}

// Bits after the last column must be zero in a result. A failing ASSERT leaves this helper but not
// the test that called it.
void expectZeroPadding(const BinaryImage& img) {
  const uint32_t lm = img.lastWordMask();
  const int wpl = img.wordsPerLine();
  for (int y = 0; y < img.height(); ++y) {
    ASSERT_EQ(img.constData()[static_cast<size_t>(y) * wpl + wpl - 1] & ~lm, 0u) << "row " << y;
  }
}

// Iterates S <- max(M, erode(S)) with OpenCV from max(seed, mask) until
// nothing changes.
cv::Mat referenceGrey(const cv::Mat& seed, const cv::Mat& mask, Connectivity c) {
  // The full 3 x 3 square takes the minimum over the diagonals too; the cross takes it over the
  // four direct neighbours.
  const cv::Mat k = cv::getStructuringElement(
      c == EightConnected ? cv::MORPH_RECT : cv::MORPH_CROSS, cv::Size(3, 3));
  cv::Mat s = cv::max(seed, mask);
  for (;;) {
    cv::Mat next;
    // With OpenCV's default border value, pixels outside the picture don't lower the minimum. The
    // kernel contains its centre, so s can only fall, and the mask bounds it from below; the loop
    // therefore ends.
    cv::erode(s, next, k);
    next = cv::max(next, mask);
    if (cv::countNonZero(next != s) == 0) return s;
    s = next;
  }
}

// Describes the first differing pixel in raster order. Only a's size is used, so b must be at
// least as large.
std::string greyDiff(const QImage& a, const cv::Mat& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.constScanLine(y)[x] != b.at<uchar>(y, x)) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(a.constScanLine(y)[x]) + " vs " + std::to_string(b.at<uchar>(y, x));
      }
    }
  }
  return "";
}

}  // namespace

TEST(SeedFillTest, BinaryMatchesComponentLabels) {
  // Incremented after every use, so no mask or seed image repeats a random seed and the failing
  // case can be reproduced.
  uint32_t seed = 1;
  for (int w : {1, 2, 31, 32, 33, 65, 100}) {
    for (int h : {1, 2, 17, 40}) {
      for (double d : {0.3, 0.55, 0.8}) {
        const BinaryImage mask = randomBinaryImage(w, h, d, seed++);
        const BinaryImage s = randomBinaryImage(w, h, 0.01, seed++);
        for (Connectivity c : {FourConnected, EightConnected}) {
          SCOPED_TRACE(testing::Message() << w << "x" << h << " density " << d << " conn " << c);
          const BinaryImage got = seedFill(s, mask, c);
          // The two models share no code, so an error in one of them shows up as a disagreement
          // with the other.
          ASSERT_EQ(firstDifference(got, referenceFill(s, mask, c)), "");
          ASSERT_EQ(firstDifference(got, seedFillByPasses(s, mask, c)), "");
          expectZeroPadding(got);
        }
      }
    }
  }
}

TEST(SeedFillTest, SerpentineMasks) {
  for (const char* kind : {"spiral", "ushapes", "lines"}) {
    const BinaryImage mask = testkit::structuredImage(90, 70, kind, 4u);
    BinaryImage s(mask.size(), WHITE);
    // Limits the search for the seed to the rows and columns that contain black. Starting from the
    // last black pixel makes the fill run against raster order.
    const QRect box = mask.boundingBoxOf(BLACK);
    // Seed the last black pixel in raster order.
    for (int y = box.bottom(), done = 0; y >= box.top() && !done; --y) {
      for (int x = box.right(); x >= box.left(); --x) {
        if (pixel(mask, x, y)) {
          setPixel(s, x, y, true);
          // The break leaves the inner loop only; done ends the outer one, so exactly one pixel is
          // seeded.
          done = 1;
          break;
        }
      }
    }
    for (Connectivity c : {FourConnected, EightConnected}) {
      EXPECT_EQ(firstDifference(seedFill(s, mask, c), referenceFill(s, mask, c)), "") << kind;
    }
  }
}

// Long paths up and down word columns and across words, seeded in several places.
TEST(SeedFillTest, LongPathsAgainstThePlainPasses) {
  testkit::Rng rng(5);
  for (const char* kind : {"spiral", "ushapes", "lines"}) {
    for (QSize size : {QSize(333, 200), QSize(97, 301)}) {
      const BinaryImage mask = testkit::structuredImage(size.width(), size.height(), kind, 6u);
      BinaryImage s(mask.size(), WHITE);
      std::uniform_int_distribution<int> ux(0, size.width() - 1), uy(0, size.height() - 1);
      // A random seed may fall on white, where the fill has to ignore it.
      for (int i = 0; i < 3; ++i) setPixel(s, ux(rng), uy(rng), true);
      setPixel(s, size.width() / 2, size.height() / 2, true);
      for (Connectivity c : {FourConnected, EightConnected}) {
        SCOPED_TRACE(testing::Message() << kind << " " << size.width() << "x" << size.height() << " conn " << c);
        const BinaryImage got = seedFill(s, mask, c);
        EXPECT_EQ(firstDifference(got, seedFillByPasses(s, mask, c)), "");
        EXPECT_EQ(firstDifference(got, referenceFill(s, mask, c)), "");
      }
    }
  }
}

TEST(SeedFillTest, CornerContactAcrossWordBoundary) {
  for (bool mirrored : {false, true}) {
    // Columns 31 and 32 are the last pixel of word 0 and the first of word 1. The two black pixels
    // touch only at a corner, in one diagonal direction or the other depending on mirrored.
    BinaryImage mask(64, 2, WHITE);
    setPixel(mask, mirrored ? 32 : 31, 0, true);
    setPixel(mask, mirrored ? 31 : 32, 1, true);
    // Seeds the upper pixel first, then the lower, so the corner is crossed downwards and upwards.
    // Eight-connectivity must reach both pixels and four-connectivity just the seed itself.
    for (int from = 0; from < 2; ++from) {
      BinaryImage s(64, 2, WHITE);
      setPixel(s, from == 0 ? (mirrored ? 32 : 31) : (mirrored ? 31 : 32), from, true);
      EXPECT_EQ(seedFill(s, mask, EightConnected).blackPixelCount(), 2);
      EXPECT_EQ(seedFill(s, mask, FourConnected).blackPixelCount(), 1);
    }
  }
}

TEST(SeedFillTest, PaddingAndSeedsOutsideTheMask) {
  testkit::Rng rng(11);
  // 45 columns take two words, which leaves 19 padding bits in each row.
  BinaryImage mask(45, 3, WHITE);
  for (int x = 0; x < 45; ++x) setPixel(mask, x, 1, true);
  BinaryImage s(45, 3, WHITE);
  setPixel(s, 10, 0, true);  // above the mask line, not in it
  // Padding is scrambled after drawing, in both images. The seed at (10, 0) is directly above the
  // black row, yet the result must be empty: growing the seed before masking it would wrongly fill
  // the row.
  testkit::scramblePadding(mask, rng);
  testkit::scramblePadding(s, rng);
  for (Connectivity c : {FourConnected, EightConnected}) {
    const BinaryImage r = seedFill(s, mask, c);
    EXPECT_EQ(r.blackPixelCount(), 0);
    expectZeroPadding(r);
  }
  // Garbage padding of the seed next to a mask line ending at the padding.
  setPixel(s, 44, 1, true);
  // The new seed is the last pixel of the black row, right beside the garbage bits. Exactly the 45
  // real pixels must be filled.
  const BinaryImage r = seedFill(s, mask, EightConnected);
  EXPECT_EQ(r.blackPixelCount(), 45);
  expectZeroPadding(r);
  EXPECT_EQ(seedFill(BinaryImage(45, 3, WHITE), mask, EightConnected).blackPixelCount(), 0);
}

TEST(SeedFillTest, SizeErrorsAndNullImages) {
  try {
    seedFill(BinaryImage(5, 4), BinaryImage(5, 3), FourConnected);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "seedFill: seed and mask have different sizes");
  }
  // Widths 5 and 6 both fit in one word, so comparing the words per row wouldn't notice this
  // difference.
  EXPECT_THROW(seedFill(BinaryImage(6, 3), BinaryImage(5, 3), FourConnected), std::invalid_argument);
  EXPECT_TRUE(seedFill(BinaryImage(), BinaryImage(), EightConnected).isNull());

  QImage a = GreyPlane(QSize(5, 4)).image(), b = GreyPlane(QSize(4, 4)).image();
  try {
    seedFillGrayInPlace(a, b, EightConnected);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "seedFillGrayInPlace: seed and mask have different sizes");
  }
  // Two null images have equal sizes and are accepted; the result stays null.
  QImage n;
  seedFillGrayInPlace(n, QImage(), FourConnected);
  EXPECT_TRUE(n.isNull());
}

TEST(SeedFillTest, GreyMatchesFixedPointOfErosion) {
  testkit::Rng rng(21);
  for (const QSize s : {QSize(1, 1), QSize(1, 9), QSize(9, 1), QSize(2, 2), QSize(37, 23),
                        QSize(64, 3), QSize(3, 50)}) {
    for (int trial = 0; trial < 3; ++trial) {
      // Mask and seed are drawn independently, so the seed is below the mask in places. This
      // covers the initial step that raises it.
      const GreyPlane mask = testkit::randomGreyPlane(s.width(), s.height(), rng, 0, 200);
      const GreyPlane seed = testkit::randomGreyPlane(s.width(), s.height(), rng, 0, 255);
      for (Connectivity c : {FourConnected, EightConnected}) {
        SCOPED_TRACE(testing::Message() << s.width() << "x" << s.height() << " conn " << c);
        const cv::Mat ref = referenceGrey(testkit::toMat(seed), testkit::toMat(mask), c);
        // A deep copy, because the in-place call overwrites its argument and the two calls below
        // need the original seed.
        QImage got = seed.image().copy();
        seedFillGrayInPlace(got, mask.image(), c);
        ASSERT_EQ(greyDiff(got, ref), "");
        ASSERT_EQ(greyDiff(seedFillGray(seed.image(), mask.image(), c), ref), "");
        ASSERT_EQ(greyDiff(seedFillGraySlow(seed.image(), mask.image(), c), ref), "");
      }
    }
  }
}

TEST(SeedFillTest, GreySpecialCases) {
  // A seed darker than its mask rises to the mask.
  GreyPlane mask(QSize(4, 4)), seed(QSize(4, 4));
  // The dark pixel, 20, is raised to 100, and the 255s around it come down until the mask stops
  // them at 100. The whole picture ends at the mask's level.
  mask.fill(100);
  seed.fill(255);
  seed.scanLine(1)[1] = 20;
  QImage s = seed.image().copy();
  seedFillGrayInPlace(s, mask.image(), EightConnected);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.constScanLine(y)[x], 100);
  }
  // One dark seed pixel floods a zero mask.
  mask.fill(0);
  // With a mask of 0 nothing holds the level up, so the single 0 spreads over all 16 pixels under
  // either connectivity.
  seed.scanLine(1)[1] = 0;
  for (Connectivity c : {FourConnected, EightConnected}) {
    QImage t = seed.image().copy();
    seedFillGrayInPlace(t, mask.image(), c);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(t.constScanLine(y)[x], 0);
    }
  }
  // A bright mask column stops the flood under both connectivities.
  GreyPlane wall(QSize(7, 5));
  wall.fill(0);
  // Column 3 is closed from top to bottom, so diagonal steps can't pass it either. The 0 at (0, 2)
  // fills columns 0 to 2, the wall keeps its 255, and columns 4 to 6 stay at 255 because nothing
  // darker reaches them.
  for (int y = 0; y < 5; ++y) wall.scanLine(y)[3] = 255;
  GreyPlane start(QSize(7, 5));
  start.fill(255);
  start.scanLine(2)[0] = 0;
  for (Connectivity c : {FourConnected, EightConnected}) {
    // Each connectivity starts from a new copy; reusing the flooded picture would hide a second
    // call that does nothing.
    QImage t = start.image().copy();
    seedFillGrayInPlace(t, wall.image(), c);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) EXPECT_EQ(t.constScanLine(y)[x], x < 3 ? 0 : 255) << x << "," << y;
    }
  }
}
