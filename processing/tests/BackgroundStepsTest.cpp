/*
 * Tests the steps that estimate a page's paper brightness and divide it out. Several tests check
 * one step against a direct formula or a hand-made result; others run fitPaper as a whole and look
 * at its fit or, through flatten, at the divided page. Recorder plugs into the stage hooks to
 * capture the labels and sizes of intermediate pictures. Random planes come from an Rng with a
 * constant seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <vector>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GrayRasterOp.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/PolynomialSurface.h"
#include "page_output/BackgroundSteps.h"

using namespace imageproc;
using namespace imageproc::background;
using namespace testkit;

namespace {

GreyPlane filledPlane(int w, int h, uchar level) {
  GreyPlane p(QSize(w, h));
  p.fill(level);
  return p;
}

// Records labels and sizes of the pictures a stage shows.
struct Recorder {
  QStringList labels;
  std::vector<QSize> sizes;
  StageHooks hooks() {
    StageHooks h;
    // The hook captures a pointer to this Recorder, which must therefore outlive the StageHooks
    // and not be moved.
    h.keep = [this](const QImage& img, const QString& label) {
      labels << label;
      sizes.push_back(img.size());
    };
    return h;
  }
};

// Fit, render at page size and divide, as the flattening does after the
// resampling.
GreyPlane flatten(const GreyPlane& page) {
  const BackgroundFit fit = fitPaper(page, QPolygonF(), StageHooks());
  if (!fit.usable) return page;
  QImage bg = fit.surface.render(page.size());
  divideByBackground(bg, page.image());
  GreyPlane out(bg.size());
  // Copied row by row, since QImage pads its scan lines to four bytes and the plane's stride may
  // differ.
  for (int y = 0; y < bg.height(); ++y) std::copy_n(bg.constScanLine(y), bg.width(), out.scanLine(y));
  return out;
}

}  // namespace

TEST(BackgroundSteps, DivisionMatchesTheFormulaForEveryPair) {
  GreyPlane page(QSize(256, 256)), bg(QSize(256, 256));
  for (int b = 0; b < 256; ++b) {
    for (int p = 0; p < 256; ++p) {
      bg.scanLine(b)[p] = uchar(b);
      page.scanLine(b)[p] = uchar(p);
    }
  }
  QImage out = bg.image().copy();
  divideByBackground(out, page.image());
  for (int b = 0; b < 256; ++b) {
    for (int p = 0; p < 256; ++p) {
      // For b = 0 the first branch is taken whatever p is, so b is never a zero divisor. Adding b
      // / 2 rounds to nearest: p = 100 and b = 200 give (25500 + 100) / 200 = 128.
      const int expect = p >= b ? 255 : (p * 255 + b / 2) / b;
      ASSERT_EQ(out.constScanLine(b)[p], expect) << "p=" << p << " b=" << b;
    }
  }
  EXPECT_EQ(out.constScanLine(200)[100], 128);
  EXPECT_EQ(out.constScanLine(200)[0], 0);
  EXPECT_EQ(out.constScanLine(200)[200], 255);
  QImage other = GreyPlane(QSize(5, 5)).image();
  EXPECT_THROW(divideByBackground(other, page.image()), std::invalid_argument);
  QImage none;
  EXPECT_THROW(divideByBackground(none, page.image()), std::invalid_argument);
}

TEST(BackgroundSteps, FitSizeKeepsTheAspectAndNeverHasAZeroSide) {
  // The longer side is expected to become 300, even for smaller pages. For 3000 x 2 the exact
  // height would be 0.2, yet 2 is expected. A page with a side of 0 or 1 gives a default QSize,
  // which is invalid.
  struct Case {
    QSize page, fit;
  } cases[] = {
      {{1200, 600}, {300, 150}}, {{600, 1200}, {150, 300}}, {{300, 300}, {300, 300}},
      {{100, 50}, {300, 150}},   {{3000, 2}, {300, 2}},     {{2, 3000}, {2, 300}},
      {{2, 2}, {300, 300}},      {{1, 7}, {}},              {{1000, 1}, {}},
      {{0, 0}, {}},              {{1, 1}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitSize(c.page), c.fit) << c.page.width() << "x" << c.page.height();
  }
}

TEST(BackgroundSteps, RowsThenColumnsUnderAQuarterAreCleared) {
  // 40 x 8: rows need 10 black pixels, columns 2 (counted after the rows).
  BinaryImage mask(40, 8, WHITE);
  mask.fill(QRect(0, 1, 10, 1), BLACK);   // exactly a quarter: stays
  mask.fill(QRect(0, 2, 9, 1), BLACK);    // one fewer: cleared
  mask.fill(QRect(0, 3, 12, 1), BLACK);   // stays
  mask.fill(QRect(20, 5, 9, 1), BLACK);   // cleared, and so column 20..28 has none
  clearSparseLines(mask);
  // Columns 0 to 8 hold three black pixels at first and two once row 2 is gone, which is exactly
  // the column limit, so they stay.
  BinaryImage expect(40, 8, WHITE);
  expect.fill(QRect(0, 1, 10, 1), BLACK);
  expect.fill(QRect(0, 3, 10, 1), BLACK);  // columns 10, 11 have a single black pixel: < 2
  EXPECT_EQ(firstDifference(mask, expect), "");
}

TEST(BackgroundSteps, ColumnRunsAreRaisedToTheLowerOfTheirBounds) {
  Rng rng(5);
  for (QSize s : {QSize(1, 1), QSize(7, 1), QSize(1, 9), QSize(37, 23)}) {
    GreyPlane g = randomGreyPlane(s.width(), s.height(), rng);
    const GreyPlane in = toGreyPlane(g.image().copy());
    raiseColumnRuns(g);
    for (int x = 0; x < s.width(); ++x) {
      for (int y = 0; y < s.height(); ++y) {
        // up and down are the brightest levels from y to either end of the column, y included. For
        // a column 5, 2, 9, 4 the smaller of the two gives 5, 5, 9, 4: the dip is raised and the
        // falling end stays.
        int up = 0, down = 0;
        for (int k = 0; k <= y; ++k) up = std::max<int>(up, in.scanLine(k)[x]);
        for (int k = y; k < s.height(); ++k) down = std::max<int>(down, in.scanLine(k)[x]);
        ASSERT_EQ(g.scanLine(y)[x], std::min(up, down)) << x << "," << y;
      }
    }
  }
}

TEST(BackgroundSteps, FirstMethodFillsPitsAndRemovesShortDarkMarks) {
  GreyPlane g = filledPlane(60, 60, 200);
  g.image().fill(200);
  for (int y = 20; y < 30; ++y) std::fill_n(g.scanLine(y) + 20, 10, uchar(40));   // pit
  for (int y = 35; y < 50; ++y) std::fill_n(g.scanLine(y), 3, uchar(40));  // touches the left edge
  // The first patch has paper on all sides while the second is open to the page edge, so filling
  // enclosed pits is not enough to pass; both must end as plain paper.
  const GreyPlane m1 = fillPitsAndOpen(g);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) ASSERT_EQ(m1.scanLine(y)[x], 200) << x << "," << y;
  }
}

TEST(BackgroundSteps, MethodChoiceFollowsTheOnePercentRule) {
  Rng rng(9);
  const GreyPlane m1 = randomGreyPlane(100, 80, rng, 100, 140);
  // A smooth slope only: method 1 wins.
  GreyPlane slope(m1.size());
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) slope.scanLine(y)[x] = uchar(m1.scanLine(y)[x] + x / 5 + y / 8);
  }
  EXPECT_TRUE(preferFirstMethod(m1, slope, StageHooks()));
  // The slope plus 2 % of pixels off by 40: method 2 wins; 0.5 % still loses.
  for (double share : {0.02, 0.005}) {
    GreyPlane m2 = toGreyPlane(slope.image().copy());
    const int n = int(100 * 80 * share);
    for (int i = 0; i < n; ++i) {
      // Spreads the changes over distinct pixels: x repeats after 100 steps, and by then y has
      // moved 153 rows, which is 73 modulo 80. So n is the true count, 160 or 40 of 8000.
      const int x = (i * 37) % 100, y = (i * 53 / 100 + i) % 80;
      // Even from level 140 the sum is at most 140 + 19 + 9 + 40 = 208, so uchar does not wrap.
      m2.scanLine(y)[x] = uchar(m2.scanLine(y)[x] + 40);
    }
    EXPECT_EQ(preferFirstMethod(m1, m2, StageHooks()), share < 0.01) << share;
  }
}

TEST(BackgroundSteps, WritingIsRemovedAndTheDebugPicturesAreLabelled) {
  PageSpec spec;
  spec.size = QSize(1200, 600);
  spec.noise = 3;
  const GeneratedPage page = generatePage(spec);
  Recorder rec;
  const GreyPlane grey = toGreyPlane(page.image);
  const BackgroundFit fit = fitPaper(grey, QPolygonF(QRectF(0, 0, 1200, 600)), rec.hooks());
  EXPECT_TRUE(fit.usable);
  const QStringList expected = {"downscaled", "preproc_method1", "preproc_method2", "raw_diff",
                                "approx_diff", "raw_vs_approx_diff", "use_method1",
                                "area_to_consider", "mask", "eroded", "lines_extended"};
  QStringList got = rec.labels;
  // Which method wins is not under test here, so both labels are folded into one before the
  // comparison.
  got.replaceInStrings("use_method2", "use_method1");
  EXPECT_EQ(got, expected);
  for (const QSize& s : rec.sizes) EXPECT_EQ(s, QSize(300, 150));
}

TEST(BackgroundSteps, PaperMaskDropsInkAndKeepsPaper) {
  // A dark band on a vignetted page: the band is not paper.
  GreyPlane small(QSize(120, 100));
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 120; ++x) {
      // d runs from 0 at the centre to 1 in the corner at (0, 0), so the paper falls from 220 to
      // 170 and stays far above the band's 60.
      const double d = ((x - 60) * (x - 60) + (y - 50) * (y - 50)) / 6100.0;
      small.scanLine(y)[x] = uchar(220 - 50 * d);
    }
  }
  for (int y = 40; y < 46; ++y) std::fill_n(small.scanLine(y) + 30, 60, uchar(60));
  const BinaryImage mask = paperMask(small, QPolygonF(), StageHooks());
  EXPECT_EQ(mask.blackPixelCount(QRect(30, 40, 60, 6)), 0);
  // Rules out a mask that passes the check above by being empty: more than 8400 of the 12000
  // pixels must be paper.
  EXPECT_GT(mask.blackPixelCount(), 120 * 100 * 7 / 10);
}

TEST(BackgroundSteps, FallbacksLeaveThePageAsItIs) {
  Rng rng(3);
  struct Case {
    const char* what;
    GreyPlane page;
    QPolygonF area;
  };
  std::vector<Case> cases;
  cases.push_back({"all black", filledPlane(200, 150, 0), {}});
  cases.push_back({"one row", randomGreyPlane(1000, 1, rng, 100, 200), {}});
  cases.push_back({"one column", randomGreyPlane(1, 7, rng, 100, 200), {}});
  cases.push_back({"failed fit on two rows", randomGreyPlane(3000, 2, rng, 180, 200), {}});
  // The area starts at x = 500 on a page 200 wide, so it holds no page pixel to fit.
  cases.push_back({"area outside the page", randomGreyPlane(200, 150, rng, 180, 200),
                   QPolygonF(QRectF(500, 500, 50, 50))});
  // The two-row page is fitted on 300 x 2 pixels, where degrees 8 x 5 are
  // not determined.
  ASSERT_FALSE(PolynomialSurface(8, 5, randomGreyPlane(300, 2, rng, 180, 200).image(),
                                 BinaryImage(300, 2, BLACK))
                   .isValid());
  for (const Case& c : cases) {
    const BackgroundFit fit = fitPaper(c.page, c.area, StageHooks());
    EXPECT_FALSE(fit.usable) << c.what;
    const QImage white = fit.surface.render(QSize(5, 3));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(white.constScanLine(y)[x], 255) << c.what;
    }
    // Dividing by the white surface changes nothing.
    QImage bg = fit.surface.render(c.page.size());
    // A background of 255 gives back the level it divides: p = 100 becomes (25500 + 127) / 255 =
    // 100.
    divideByBackground(bg, c.page.image());
    for (int y = 0; y < c.page.height(); ++y) {
      ASSERT_TRUE(std::equal(bg.constScanLine(y), bg.constScanLine(y) + c.page.width(),
                             c.page.scanLine(y)))
          << c.what;
    }
  }
}

TEST(BackgroundSteps, AllWhitePageStaysWhite) {
  // Level 255 is at or above any background, so the quotient is 255 whatever surface was fitted,
  // and an unusable fit returns the page as it came.
  const GreyPlane out = flatten(filledPlane(400, 300, 255));
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out.scanLine(y)[x], 255);
  }
}

TEST(BackgroundSteps, FlatteningRemovesAKnownVignetteAndKeepsInkContrast) {
  PageSpec spec;
  spec.size = QSize(900, 1200);
  spec.paperLevel = 230;
  spec.vignetting = 0.25;  // 0.75 .. 1.0 of the paper level
  spec.inkLevel = 40;
  spec.noise = 4;
  spec.glyphHeight = 14;
  spec.lineSpacing = 30;
  spec.specks = 0;
  const GeneratedPage page = generatePage(spec);
  const GreyPlane out = flatten(toGreyPlane(page.image));

  long paper = 0, paperHigh = 0;
  double paperSum = 0, inkSum = 0;
  long ink = 0;
  for (int y = 0; y < out.height(); ++y) {
    const uchar* line = out.scanLine(y);
    for (int x = 0; x < out.width(); ++x) {
      if (pixel(page.glyphs, x, y)) {
        inkSum += line[x];
        ++ink;
      } else {
        paperSum += line[x];
        paperHigh += line[x] >= 245;
        ++paper;
      }
    }
  }
  EXPECT_GE(double(paperHigh) / paper, 0.99);
  const double ratio = (inkSum / ink) / (paperSum / paper);
  // Ink is expected at 40 / 255 = 0.157 of the paper, give or take 0.008. A ratio of 40 / 230 =
  // 0.174 would fail, so the ink level counts against full white and not against paperLevel.
  const double truth = 40.0 / 255.0;
  EXPECT_NEAR(ratio, truth, truth * 0.05);
}
