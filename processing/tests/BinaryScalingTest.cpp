/*
 * Tests the two ways of scaling a BinaryImage. ReduceThreshold halves both sides and makes a pixel
 * black if enough of its 2x2 block is black; upscaleIntegerTimes repeats each pixel and fills what
 * remains of the target with a padding colour. reduceRef gives the expected result for the first,
 * plain index arithmetic and OpenCV for the second. Null images, bad arguments and single-colour
 * images are covered as well.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "TestKit.h"
#include "imageproc/BinaryScaling.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Expects t from 1 to 4. An odd last column or row has no partner and is dropped, so 5x3 becomes
// 2x1.
BinaryImage reduceRef(const BinaryImage& img, int t) {
  const int w = img.width(), h = img.height();
  // A single pixel cannot be halved and comes back unchanged, whatever the threshold.
  if (w == 1 && h == 1) return img;
  if (h == 1 || w == 1) {
    const bool horizontal = h == 1;
    const int n = (horizontal ? w : h) / 2;
    BinaryImage out(horizontal ? n : 1, horizontal ? 1 : n, WHITE);
    for (int i = 0; i < n; ++i) {
      const bool a = horizontal ? pixel(img, 2 * i, 0) : pixel(img, 0, 2 * i);
      const bool b = horizontal ? pixel(img, 2 * i + 1, 0) : pixel(img, 0, 2 * i + 1);
      // In a line one pixel wide each pixel counts for two of the block's four: one black pixel of
      // a pair reaches thresholds 1 and 2, while 3 and 4 need both.
      const bool black = t <= 2 ? (a || b) : (a && b);
      if (horizontal) setPixel(out, i, 0, black); else setPixel(out, 0, i, black);
    }
    return out;
  }
  BinaryImage out(w / 2, h / 2, WHITE);
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x) {
      const int n = pixel(img, 2 * x, 2 * y) + pixel(img, 2 * x + 1, 2 * y) + pixel(img, 2 * x, 2 * y + 1) +
                    pixel(img, 2 * x + 1, 2 * y + 1);
      setPixel(out, x, y, n >= t);
    }
  return out;
}

}  // namespace

TEST(ReduceThreshold, AgainstBruteForce) {
  Rng rng(1);
  // The widths run past the word boundaries at 32, 64, 96 and 128, and the halved widths past 32
  // and 64.
  for (int w = 1; w <= 130; ++w)
    for (int h = 1; h <= 9; ++h)
      for (int t = 1; t <= 4; ++t) {
        const BinaryImage img = randomBinaryImage(w, h, (t % 2) ? 0.3 : 0.7, rng);
        const BinaryImage ours = ReduceThreshold(img).reduce(t).image();
        ASSERT_EQ(firstDifference(ours, reduceRef(img, t)), "") << w << "x" << h << " t " << t;
      }
}

TEST(ReduceThreshold, SmallCases) {
  // Both black pixels sit in the third column, which has no partner, so the reduced image stays
  // white until (1, 1) is set.
  BinaryImage three(3, 3, WHITE);
  setPixel(three, 2, 2, true);
  setPixel(three, 2, 0, true);
  EXPECT_EQ(ReduceThreshold(three).reduce(1).image().size(), QSize(1, 1));
  EXPECT_EQ(ReduceThreshold(three).reduce(1).image().blackPixelCount(), 0);
  setPixel(three, 1, 1, true);
  EXPECT_EQ(ReduceThreshold(three).reduce(1).image().blackPixelCount(), 1);

  BinaryImage diag(2, 2, WHITE);
  setPixel(diag, 0, 0, true);
  setPixel(diag, 1, 1, true);
  // Two black pixels out of four satisfy the thresholds 1 and 2 only.
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(ReduceThreshold(diag).reduce(t).image().blackPixelCount(), t <= 2 ? 1 : 0);

  BinaryImage one(1, 1, BLACK);
  EXPECT_TRUE(ReduceThreshold(one).reduce(4).image() == one);
  BinaryImage five(5, 1, WHITE);
  // The pairs are columns 0-1 and 2-3. Column 1 blackens the first; column 4 is left over and must
  // not show up.
  setPixel(five, 1, 0, true);
  setPixel(five, 4, 0, true);
  const BinaryImage r = ReduceThreshold(five).reduce(2).image();
  EXPECT_EQ(r.size(), QSize(2, 1));
  EXPECT_TRUE(pixel(r, 0, 0));
  EXPECT_FALSE(pixel(r, 1, 0));
  // Chained reductions.
  const BinaryImage big = randomBinaryImage(130, 17, 0.5, 4u);
  ReduceThreshold chain(big);
  // reduce works on the object's current image, so the second call halves the result of the first:
  // 130x17, then 65x8, then 32x4.
  chain.reduce(1).reduce(2);
  EXPECT_EQ(firstDifference(chain.image(), reduceRef(reduceRef(big, 1), 2)), "");
}

TEST(ReduceThreshold, ThresholdCheckedFirst) {
  for (int t : {0, 5, -1}) {
    try {
      // Even a null image must not hide a bad threshold, so the threshold has to be checked before
      // the image is.
      ReduceThreshold(BinaryImage()).reduce(t);
      ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "ReduceThreshold: invalid threshold");
    }
  }
  EXPECT_TRUE(ReduceThreshold(BinaryImage()).reduce(3).image().isNull());
}

TEST(UpscaleIntegerTimes, FactorsAndPadding) {
  const BinaryImage src = randomBinaryImage(10, 10, 0.5, 7u);
  for (BitColour pad : {WHITE, BLACK}) {
    // 35 / 10 and 31 / 10 both give the factor 3, so 30x30 pixels hold the picture and the last
    // five columns and the last row are padding.
    const BinaryImage up = upscaleIntegerTimes(src, QSize(35, 31), pad);
    ASSERT_EQ(up.size(), QSize(35, 31));
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 35; ++x) {
        const bool want = (x < 30 && y < 30) ? pixel(src, x / 3, y / 3) : pad == BLACK;
        ASSERT_EQ(pixel(up, x, y), want) << x << "," << y;
      }
  }
  // Against OpenCV's nearest-neighbour enlargement.
  Rng rng(8);
  for (int w : kitWidths()) {
    const BinaryImage s = randomBinaryImage(w, 3, 0.5, rng);
    const BinaryImage up = upscaleIntegerTimes(s, 5, 2);
    cv::Mat ref;
    cv::resize(toMat(s), ref, cv::Size(w * 5, 6), 0, 0, cv::INTER_NEAREST);
    EXPECT_EQ(firstDifference(up, binaryFromMat(ref)), "") << w;
    // The target is an exact multiple, so both overloads must agree without padding. A factor of
    // 33 makes each pixel wider than a word.
    EXPECT_TRUE(upscaleIntegerTimes(s, QSize(w * 33, 3), WHITE) == upscaleIntegerTimes(s, 33, 1));
  }
}

TEST(UpscaleIntegerTimes, Errors) {
  const BinaryImage src(10, 10, WHITE);
  try {
    // A target smaller than the source leaves no whole factor of at least 1.
    upscaleIntegerTimes(src, QSize(9, 9), WHITE);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "upscaleIntegerTimes: bad dst_size");
  }
  EXPECT_THROW(upscaleIntegerTimes(src, QSize(20, -5), WHITE), std::invalid_argument);
  try {
    upscaleIntegerTimes(src, -1, 2);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "upscaleIntegerTimes: scaling factors can't be negative");
  }
  try {
    // Zero is not caught by the check for negative factors; the error comes from building an image
    // of width 0.
    upscaleIntegerTimes(src, 0, 2);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "BinaryImage dimensions are wrong");
  }
  // A null source has no pixels to enlarge, so the whole target is padding: 4 * 3 = 12.
  const BinaryImage padOnly = upscaleIntegerTimes(BinaryImage(), QSize(4, 3), BLACK);
  EXPECT_EQ(padOnly.blackPixelCount(), 12);
  EXPECT_THROW(upscaleIntegerTimes(BinaryImage(), QSize(0, 3), BLACK), std::invalid_argument);
  // A null source returns a null image even with a negative factor, so that case has to be settled
  // before the factors are checked.
  EXPECT_TRUE(upscaleIntegerTimes(BinaryImage(), -4, 2).isNull());
  EXPECT_TRUE(upscaleIntegerTimes(src, 1, 1) == src);
}

TEST(BinaryScaling, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    if (s.isEmpty()) continue;
    for (BitColour c : {WHITE, BLACK}) {
      const BinaryImage img(s, c);
      for (int t = 1; t <= 4; ++t) {
        const BinaryImage r = ReduceThreshold(img).reduce(t).image();
        EXPECT_EQ(r.blackPixelCount(), c == BLACK ? r.width() * r.height() : 0);
      }
      const BinaryImage up = upscaleIntegerTimes(img, QSize(s.width() * 2 + 1, s.height() * 3), WHITE);
      // The factor is 3 for a width of 1, as 3 / 1 is 3, and 2 for larger widths. The padding is
      // white, so only enlarged pixels count.
      const int fx = (s.width() * 2 + 1) / s.width();
      EXPECT_EQ(up.blackPixelCount(), c == BLACK ? s.width() * s.height() * fx * 3 : 0);
    }
  }
}
