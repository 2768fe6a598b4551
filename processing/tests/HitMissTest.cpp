/*
 * Checks hitMissMatch and hitMissReplace against independent references. A pattern is a string in
 * row order: 'X' needs black, a space needs white, '?' accepts both, '-' needs black and clears
 * it, '+' needs white and fills it. cvHitMiss lets OpenCV do the matching on a padded canvas,
 * while bruteReplace collects matches cell by cell and then edits a copy; both treat pixels beyond
 * the image as the outside colour. Further tests pin errors, null images and overlapping matches.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestKit.h"
#include "imageproc/HitMiss.h"

using namespace imageproc;
using testkit::firstDifference;
using testkit::pixel;
using testkit::setPixel;

namespace {

bool at(const BinaryImage& img, int x, int y, BitColour outside) {
  return img.rect().contains(x, y) ? pixel(img, x, y) : outside == BLACK;
}

// OpenCV's hit-miss on a canvas padded with the outside colour.
BinaryImage cvHitMiss(const BinaryImage& src, BitColour outside, const std::string& pat, int w,
                      int h, QPoint origin) {
  // The margin exceeds the pattern's reach in both directions, so no window for a source pixel
  // leaves the canvas and OpenCV's own border rule cannot affect the cropped result. A 3 by 2
  // pattern gets 5 extra pixels on each side.
  const int m = w + h;
  cv::Mat canvas(src.height() + 2 * m, src.width() + 2 * m, CV_8U,
                 cv::Scalar(outside == BLACK ? 255 : 0));
  testkit::toMat(src).copyTo(canvas(cv::Rect(m, m, src.width(), src.height())));
  cv::Mat k(h, w, CV_32S);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char c = pat[y * w + x];
      // OpenCV's kernel wants 1 for a set pixel, -1 for a clear one and 0 for a cell to ignore.
      k.at<int>(y, x) = c == 'X' ? 1 : c == ' ' ? -1 : 0;
    }
  }
  cv::Mat out;
  cv::morphologyEx(canvas, out, cv::MORPH_HITMISS, k, cv::Point(origin.x(), origin.y()));
  return testkit::binaryFromMat(out(cv::Rect(m, m, src.width(), src.height())));
}

// Plain replacement: all matches on the unchanged image, then '+' and '-'.
BinaryImage bruteReplace(const BinaryImage& src, BitColour outside, const std::string& pat, int w,
                         int h) {
  // The first '-' or '+' in row order is the origin: "  -XX?" at width 3 gives index 2, so column
  // 2, row 0. The pattern must contain such a cell, as the search has no other stop. Only matches
  // with the origin inside the image are collected.
  int o = 0;
  while (pat[o] != '-' && pat[o] != '+') ++o;
  const int ox = o % w, oy = o / w;
  std::vector<QPoint> hits;
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      bool ok = true;
      for (int i = 0; i < w * h && ok; ++i) {
        const bool b = at(src, x + i % w - ox, y + i / w - oy, outside);
        const char c = pat[i];
        if ((c == 'X' || c == '-') && !b) ok = false;
        if ((c == ' ' || c == '+') && b) ok = false;
      }
      if (ok) hits.emplace_back(x, y);
    }
  }
  BinaryImage dst = src;
  // A '+' cell matched white and a '-' cell matched black in the same source, so the two passes
  // cannot claim the same pixel.
  for (char pass : {'+', '-'}) {
    for (const QPoint& p : hits) {
      for (int i = 0; i < w * h; ++i) {
        if (pat[i] != pass) continue;
        const int x = p.x() + i % w - ox, y = p.y() + i / w - oy;
        if (dst.rect().contains(x, y)) setPixel(dst, x, y, pass == '+');
      }
    }
  }
  return dst;
}

}  // namespace

TEST(HitMissTest, MatchEqualsOpenCvHitMiss) {
  struct Case {
    std::string pat;
    int w, h;
    QPoint origin;
  };
  const std::vector<Case> cases = {
      {"X", 1, 1, {0, 0}},
      {" ", 1, 1, {0, 0}},
      {"XX?  X", 3, 2, {1, 0}},
      {"   ", 3, 1, {2, 0}},
      {" X ?X? X ", 3, 3, {1, 1}},
      {"X??? ", 5, 1, {0, 0}},
      {"  X  X  ", 4, 2, {3, 1}},
  };
  uint32_t seed = 40;
  for (const Case& c : cases) {
    for (const QSize s : {QSize(35, 12), QSize(64, 5), QSize(1, 9)}) {
      const BinaryImage src = testkit::randomBinaryImage(s.width(), s.height(), 0.5, seed++);
      for (BitColour outside : {WHITE, BLACK}) {
        SCOPED_TRACE("pattern '" + c.pat + "' outside " + std::to_string(outside));
        EXPECT_EQ(firstDifference(hitMissMatch(src, outside, c.pat.c_str(), c.w, c.h, c.origin),
                                  cvHitMiss(src, outside, c.pat, c.w, c.h, c.origin)),
                  "");
      }
    }
  }
}

TEST(HitMissTest, MatchEdgeCases) {
  const BinaryImage src = testkit::randomBinaryImage(20, 6, 0.5, 3u);
  // A pattern of '?' alone yields an empty result, although no cell rules out a match.
  EXPECT_EQ(hitMissMatch(src, BLACK, "??", 2, 1, QPoint(0, 0)).blackPixelCount(), 0);
  EXPECT_TRUE(hitMissMatch(BinaryImage(), BLACK, "X", 1, 1, QPoint(0, 0)).isNull());
  try {
    hitMissMatch(src, WHITE, "X-", 2, 1, QPoint(0, 0));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "hitMissMatch: invalid character in pattern");
  }
}

TEST(HitMissTest, ReplaceEqualsPlainDefinition) {
  const std::vector<std::pair<std::string, QSize>> patterns = {
      {"X-X", {3, 1}},           // fill single-pixel gaps... inverted: remove
      {" + ", {3, 1}},           // isolated white run ends
      {"XX ?+ ?? ", {3, 3}},     // corner fill
      {"  -XX?", {3, 2}},        // '-' first in row order, 'X' later
      {"+?X- ", {5, 1}},
  };
  uint32_t seed = 90;
  for (const auto& p : patterns) {
    for (BitColour outside : {WHITE, BLACK}) {
      const BinaryImage src = testkit::randomBinaryImage(47, 13, 0.5, seed++);
      // The in-place call must leave src untouched, since the reference and the copying overload
      // read it afterwards.
      BinaryImage img = src;
      hitMissReplace(img, outside, p.first.c_str(), p.second.width(), p.second.height());
      EXPECT_EQ(firstDifference(img, bruteReplace(src, outside, p.first, p.second.width(),
                                                  p.second.height())),
                "")
          << "'" << p.first << "'";
      const BinaryImage copy = hitMissReplace(static_cast<const BinaryImage&>(src), outside,
                                              p.first.c_str(), p.second.width(), p.second.height());
      EXPECT_TRUE(testkit::samePixels(copy, img));
    }
  }
}

TEST(HitMissTest, OverlappingMatchesSeeTheOriginalImage) {
  // "X-" removes a black pixel right of a black one; on a run every pixel
  // but the first matches, so only the first survives.
  BinaryImage img(10, 1, WHITE);
  // Black at 2 to 6 gives matches at 3 to 6. Editing during a left-to-right scan would instead
  // leave 2, 4 and 6, as each removal hides the next match.
  for (int x = 2; x < 7; ++x) setPixel(img, x, 0, true);
  hitMissReplace(img, WHITE, "X-", 2, 1);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(pixel(img, x, 0), x == 2) << x;
}

TEST(HitMissTest, PatternWithoutChangesIsNotChecked) {
  BinaryImage img = testkit::randomBinaryImage(33, 4, 0.5, 5u);
  const std::vector<uint32_t> before = testkit::rawWords(img);
  // Without '+' or '-' there is nothing to change, so the bad characters raise no exception.
  hitMissReplace(img, WHITE, "X!Z", 3, 1);
  EXPECT_EQ(testkit::rawWords(img), before);
  try {
    // One '-' is enough to have the pattern checked, and the exception must come before a pixel is
    // written.
    hitMissReplace(img, WHITE, "X-Z", 3, 1);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "hitMissReplace: invalid character in pattern");
  }
  EXPECT_EQ(testkit::rawWords(img), before);
}

TEST(HitMissTest, DegenerateSizes) {
  for (const QSize s : testkit::degenerateSizes()) {
    for (BitColour c : {WHITE, BLACK}) {
      const BinaryImage src = s.isEmpty() ? BinaryImage() : BinaryImage(s, c);
      BinaryImage img = src;
      // In a uniform image this matches only with help from outside: a black row 3 wide loses its
      // middle pixel, because the white ends of the pattern fall beyond the image.
      hitMissReplace(img, WHITE, " X-X ", 5, 1);
      if (s.isEmpty()) {
        EXPECT_TRUE(img.isNull());
        continue;
      }
      EXPECT_EQ(firstDifference(img, bruteReplace(src, WHITE, " X-X ", 5, 1)), "");
      // A white image one row high matches everywhere here, since the black above and below comes
      // from outside.
      EXPECT_EQ(firstDifference(hitMissMatch(src, BLACK, "X X", 1, 3, QPoint(0, 1)),
                                cvHitMiss(src, BLACK, "X X", 1, 3, QPoint(0, 1))),
                "");
    }
  }
}
