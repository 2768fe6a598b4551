#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestKit.h"
#include "imageproc/EdgeSmoothing.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;
using testkit::firstDifference;
using testkit::pixel;
using testkit::setPixel;

namespace {

// Plain replacement: every window whose first '-' or '+' cell is inside the
// image and whose cells all match (white outside) changes its '-' and '+'
// cells; all windows are matched on the unchanged image.
void plainReplace(BinaryImage& img, const std::string& pat, int w, int h) {
  int anchor = -1;
  for (int i = 0; i < w * h; ++i) {
    if (pat[i] == '-' || pat[i] == '+') {
      anchor = i;
      break;
    }
  }
  if (anchor < 0) return;
  const BinaryImage src = img;
  auto at = [&](int x, int y) { return src.rect().contains(x, y) && pixel(src, x, y); };
  for (int ty = -h; ty < src.height() + h; ++ty) {
    for (int tx = -w; tx < src.width() + w; ++tx) {
      if (!src.rect().contains(tx + anchor % w, ty + anchor / w)) continue;
      bool match = true;
      for (int i = 0; i < w * h && match; ++i) {
        const char c = pat[i];
        const bool b = at(tx + i % w, ty + i / w);
        if ((c == 'X' || c == '-') && !b) match = false;
        if ((c == ' ' || c == '+') && b) match = false;
      }
      if (!match) continue;
      for (int i = 0; i < w * h; ++i) {
        const int x = tx + i % w, y = ty + i / w;
        if (!img.rect().contains(x, y)) continue;
        if (pat[i] == '-') setPixel(img, x, y, false);
        if (pat[i] == '+') setPixel(img, x, y, true);
      }
    }
  }
}

struct Pattern {
  std::string cells;
  int w, h;
};

// The six edge patterns as the plain reference writes them.
const std::vector<Pattern>& patterns() {
  static const std::vector<Pattern> p = {
      {"XXX -    ", 3, 3},
      {"X ?X  X- X- X  X ?", 3, 6},
      {"X ?X ?X  X- X- X- X  X ?X ?", 3, 9},
      {"XX?XX?XX X+ X+ X+ XX XX?XX?", 3, 9},
      {"XX?XX X+ X+ XX XX?", 3, 6},
      {"   X+XXXX", 3, 3},
  };
  return p;
}

std::string rotateByHand(const std::string& p, int w, int h, int quarter) {
  std::string out = p;
  int cw = w, ch = h;
  for (int q = 0; q < quarter; ++q) {
    std::string t(p.size(), ' ');
    for (int y = 0; y < ch; ++y) {
      for (int x = 0; x < cw; ++x) {
        // Clockwise: (x, y) -> (ch - 1 - y, x) in a ch-wide buffer.
        t[size_t(x * ch + (ch - 1 - y))] = out[size_t(y * cw + x)];
      }
    }
    out = t;
    std::swap(cw, ch);
  }
  return out;
}

// Image from a pattern: 'X' and '-' black, everything else white, at (ox, oy).
BinaryImage drawPattern(const Pattern& p, int margin) {
  BinaryImage img(p.w + 2 * margin, p.h + 2 * margin, WHITE);
  for (int i = 0; i < p.w * p.h; ++i) {
    if (p.cells[i] == 'X' || p.cells[i] == '-') setPixel(img, margin + i % p.w, margin + i / p.w, true);
  }
  return img;
}

// The whole smoothing done by plain replacements: each pattern in its four
// orientations, in the library's order.
void plainSmoothing(BinaryImage& img) {
  for (const Pattern& p : patterns()) {
    for (int q = 0; q < 4; ++q) {
      const bool odd = q % 2 == 1;
      plainReplace(img, rotateByHand(p.cells, p.w, p.h, q), odd ? p.h : p.w, odd ? p.w : p.h);
    }
  }
}

}  // namespace

TEST(EdgeSmoothing, PatternTurns) {
  const char* p = "abcdefghijklmnopqr";  // 3 x 6
  const std::string cw = turnPatternClockwise(p, 3, 6);
  const std::string ccw = turnPatternCounterClockwise(p, 3, 6);
  const std::string half = turnPatternHalf(p, 3, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 3; ++x) {
      const char c = p[y * 3 + x];
      EXPECT_EQ(cw[size_t(x * 6 + (6 - 1 - y))], c);        // column h-1-y, row x, 6 wide
      EXPECT_EQ(ccw[size_t((3 - 1 - x) * 6 + y)], c);       // column y, row w-1-x
      EXPECT_EQ(half[size_t((5 - y) * 3 + (2 - x))], c);
    }
  }
  EXPECT_EQ(cw, rotateByHand(p, 3, 6, 1));
  EXPECT_EQ(half, rotateByHand(p, 3, 6, 2));
  EXPECT_EQ(ccw, rotateByHand(p, 3, 6, 3));
}

TEST(EdgeSmoothing, EachPatternFixesItsOwnPicture) {
  for (const Pattern& p : patterns()) {
    BinaryImage img = drawPattern(p, 4);
    hitMissReplaceRotated(img, p.cells.c_str(), p.w, p.h);
    BinaryImage expect = drawPattern(p, 4);
    for (int i = 0; i < p.w * p.h; ++i) {
      if (p.cells[i] == '-') setPixel(expect, 4 + i % p.w, 4 + i / p.w, false);
      if (p.cells[i] == '+') setPixel(expect, 4 + i % p.w, 4 + i / p.w, true);
    }
    EXPECT_EQ(firstDifference(img, expect), "") << p.cells;
  }
  // Step 1 in words: a pixel hanging below a black row goes.
  BinaryImage hang(7, 5, WHITE);
  hang.fill(QRect(0, 1, 7, 1), BLACK);
  setPixel(hang, 3, 2, true);
  hitMissReplaceRotated(hang, patterns()[0].cells.c_str(), 3, 3);
  EXPECT_FALSE(pixel(hang, 3, 2));
  EXPECT_EQ(hang.blackPixelCount(), 7);
}

TEST(EdgeSmoothing, WholeSmoothingEqualsPlainReplacementsOnRandomPages) {
  const TaskStatus status;
  for (uint32_t seed : {1u, 2u, 3u}) {
    for (const char* kind : {"blocks", "lines"}) {
      BinaryImage img = testkit::structuredImage(70, 45, kind, seed);
      // Single-pixel bumps and notches along the edges.
      testkit::Rng rng(seed);
      for (int i = 0; i < 60; ++i) {
        const int x = int(rng() % 70), y = int(rng() % 45);
        setPixel(img, x, y, !pixel(img, x, y));
      }
      BinaryImage expect = img;
      plainSmoothing(expect);
      smoothEdgesInPlace(img, status);
      EXPECT_EQ(firstDifference(img, expect), "") << kind << " " << seed;
    }
  }
}

TEST(EdgeSmoothing, DegenerateSizesKeepTheirPixels) {
  const TaskStatus status;
  BinaryImage null;
  smoothEdgesInPlace(null, status);
  EXPECT_TRUE(null.isNull());
  // Every pattern is at least three pixels in both directions, so nothing
  // fits a one-pixel line: white, black and random lines stay as they are.
  testkit::Rng rng(11);
  for (const QSize& s : testkit::degenerateSizes()) {
    if (s.isEmpty()) continue;
    for (int fill = 0; fill < 3; ++fill) {
      const BinaryImage before = fill == 2 ? testkit::randomBinaryImage(s.width(), s.height(), 0.5, rng)
                                           : BinaryImage(s, fill == 1 ? BLACK : WHITE);
      BinaryImage img = before;
      BinaryImage expect = before;
      plainSmoothing(expect);
      smoothEdgesInPlace(img, status);
      ASSERT_EQ(img.size(), s);
      EXPECT_EQ(firstDifference(img, before), "") << s.width() << "x" << s.height() << " fill " << fill;
      EXPECT_EQ(firstDifference(img, expect), "") << s.width() << "x" << s.height() << " fill " << fill;
    }
  }
}

TEST(EdgeSmoothing, SmallestImagesAPatternFitsMatchPlainReplacements) {
  const TaskStatus status;
  testkit::Rng rng(5);
  for (const QSize s : {QSize(3, 3), QSize(3, 6), QSize(6, 3), QSize(3, 9), QSize(9, 3), QSize(4, 4)}) {
    for (int round = 0; round < 40; ++round) {
      BinaryImage img = testkit::randomBinaryImage(s.width(), s.height(), 0.6, rng);
      BinaryImage expect = img;
      plainSmoothing(expect);
      smoothEdgesInPlace(img, status);
      EXPECT_EQ(firstDifference(img, expect), "") << s.width() << "x" << s.height() << " round " << round;
    }
  }
  // The smallest notch: white row, black-white-black, black row. It is filled.
  BinaryImage notch(3, 3, WHITE);
  notch.fill(QRect(0, 1, 3, 2), BLACK);
  setPixel(notch, 1, 1, false);
  smoothEdgesInPlace(notch, status);
  EXPECT_TRUE(pixel(notch, 1, 1));
  EXPECT_EQ(notch.blackPixelCount(), 6);
}

TEST(EdgeSmoothing, StopIsPolledAfterEachOfTheFirstFivePatterns) {
  struct Counting : TaskStatus {
    mutable int calls = 0;
    void checkStop() const override { ++calls; }
  } status;
  BinaryImage img(10, 10, WHITE);
  smoothEdgesInPlace(img, status);
  EXPECT_EQ(status.calls, 5);
}
