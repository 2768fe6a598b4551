/*
 * Estimates the paper brightness of a page as a polynomial surface. fitPaper shrinks the page,
 * suppresses the writing, builds a mask of pixels that look like paper and fits the surface to
 * those alone. If there is nothing to fit or the fit is unusable, it returns a white surface
 * marked as such, and callers have to look at that flag before dividing. divideByBackground then
 * applies a rendered surface to the full page.
 */
#include "BackgroundSteps.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "grey/GrayRasterOpLoops.h"
#include "imageproc/Brick.h"
#include "imageproc/GrayMorphology.h"
#include "imageproc/GrayRasterOp.h"
#include "imageproc/GrayscaleHistogram.h"
#include "imageproc/GreyScaling.h"
#include "imageproc/Morphology.h"
#include "imageproc/PolygonRasterizer.h"
#include "imageproc/PolynomialLine.h"
#include "imageproc/SeedFill.h"

namespace imageproc {
namespace background {

namespace {

constexpr int kFitSide = 300;
constexpr int kPaperMargin = 30;
constexpr int kDiffLevel = 11;

// Pixels are packed 32 to a word with the leftmost in the highest bit, and a set bit is black. For
// x = 35 this clears the fourth bit from the top of word 1.
inline void setWhite(uint32_t* row, int x) { row[x >> 5] &= ~(0x80000000u >> (x & 31)); }

}  // namespace

// Fits the page into a 300 by 300 square: 3000 by 2000 becomes 300 by 200. A very long page could
// shrink to zero on its short side, so each side is kept at 2 or more. Pages under 2 pixels on a
// side give an empty size.
QSize fitSize(const QSize& pageSize) {
  if (pageSize.width() < 2 || pageSize.height() < 2) return QSize();
  QSize s = pageSize.scaled(kFitSide, kFitSide, Qt::KeepAspectRatio);
  return QSize(std::max(2, s.width()), std::max(2, s.height()));
}

GreyPlane fillPitsAndOpen(const GreyPlane& grey) {
  GreyPlane seed = createFramedGreyPlane(grey.size(), 255, 0);
  seedFillGrayInPlace(seed.image(), grey.image(), EightConnected);
  // The brick is 1 wide and 20 high, so the opening works along columns only.
  return openGray(seed, QSize(1, 20), 0);
}

// Sets each pixel to the smaller of the maxima above and below it, both including the pixel
// itself. This fills dark dips within a column and darkens nothing: 200, 50, 180 becomes 200, 180,
// 180.
void raiseColumnRuns(GreyPlane& grey) {
  const int w = grey.width(), h = grey.height();
  if (w < 1 || h < 1) return;
  // Running maxima from the top, row by row for all columns at once.
  std::vector<uint8_t> fromTop(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::memcpy(fromTop.data(), grey.scanLine(0), static_cast<size_t>(w));
  for (int y = 1; y < h; ++y) {
    const uint8_t* prev = &fromTop[static_cast<size_t>(y - 1) * w];
    const uint8_t* in = grey.scanLine(y);
    uint8_t* cur = &fromTop[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) cur[x] = std::max(prev[x], in[x]);
  }
  std::vector<uint8_t> fromBottom(grey.scanLine(h - 1), grey.scanLine(h - 1) + w);
  for (int y = h - 1; y >= 0; --y) {
    uint8_t* line = grey.scanLine(y);
    const uint8_t* top = &fromTop[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      // Reads the original value before the next statement overwrites it; the maxima from the top
      // were stored beforehand for the same reason.
      fromBottom[x] = std::max(fromBottom[x], line[x]);
      line[x] = std::min(top[x], fromBottom[x]);
    }
  }
}

// Takes the difference of the two results, removes its smooth part with a low-degree surface and
// counts the pixels still off by 11 levels or more. The first method wins if they are under one
// percent of the image: at 300 by 200 the limit is 600, so 599 such pixels choose m1 and 601 do
// not.
bool preferFirstMethod(const GreyPlane& m1, const GreyPlane& m2, const StageHooks& hooks) {
  const int w = m1.width(), h = m1.height();
  GreyPlane diff(m1.size());
  for (int y = 0; y < h; ++y) {
    std::memcpy(diff.scanLine(y), m2.scanLine(y), static_cast<size_t>(w));
  }
  grayRasterOp<GRopSubtract>(diff.bits(), diff.stride(), w, h, m1.bits(), m1.stride());
  hooks.show(diff.image(), "raw_diff");

  const QImage approx = PolynomialSurface(3, 3, diff.image()).render(diff.size());
  hooks.show(approx, "approx_diff");
  grayRasterOp<GRopAbsDifference>(diff.bits(), diff.stride(), w, h, approx.constBits(),
                                  approx.bytesPerLine());
  hooks.show(diff.image(), "raw_vs_approx_diff");

  const GrayscaleHistogram hist(diff.image());
  uint64_t count = 0;
  for (int level = kDiffLevel; level < 256; ++level) count += hist[level];
  return double(w) * double(h) * 0.01 > double(count);
}

void removeWriting(GreyPlane& g, const StageHooks& hooks) {
  // Needs the untouched picture, so it runs before raiseColumnRuns changes g in place.
  GreyPlane m1 = fillPitsAndOpen(g);
  hooks.show(m1.image(), "preproc_method1");
  raiseColumnRuns(g);
  hooks.show(g.image(), "preproc_method2");
  if (preferFirstMethod(m1, g, hooks)) {
    g = m1;
    hooks.show(g.image(), "use_method1");
  } else {
    hooks.show(g.image(), "use_method2");
  }
}

// Fits a degree 2 curve to each column and clears mask pixels more than 30 levels darker than it.
// Against a fitted 181, a value of 150 is dropped and 151 stays. The mask must have the size of
// small.
void dropDarkerThanColumnFit(BinaryImage& mask, const GreyPlane& small) {
  const int w = small.width(), h = small.height();
  const int stride = small.stride();
  GreyPlane fitted(small.size());
  for (int x = 0; x < w; ++x) {
    // Starting at the column's first pixel and stepping by the stride walks down the column.
    PolynomialLine line(2, small.bits() + x, h, stride);
    line.output(fitted.bits() + x, h, fitted.stride());
  }
  const int wpl = mask.wordsPerLine();
  uint32_t* words = mask.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* v = small.scanLine(y);
    const uint8_t* f = fitted.scanLine(y);
    uint32_t* row = words + static_cast<size_t>(y) * wpl;
    for (int x = 0; x < w; ++x) {
      if (v[x] + kPaperMargin < f[x]) setWhite(row, x);
    }
  }
}

// The same test along rows, with a degree 4 curve. Both fits use the grey values and not the mask,
// so neither depends on what the other has cleared.
void dropDarkerThanRowFit(BinaryImage& mask, const GreyPlane& small) {
  const int w = small.width(), h = small.height();
  std::vector<uint8_t> fitted(static_cast<size_t>(w));
  const int wpl = mask.wordsPerLine();
  uint32_t* words = mask.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* v = small.scanLine(y);
    PolynomialLine line(4, v, w, 1);
    line.output(fitted.data(), w, 1);
    uint32_t* row = words + static_cast<size_t>(y) * wpl;
    for (int x = 0; x < w; ++x) {
      if (v[x] + kPaperMargin < fitted[x]) setWhite(row, x);
    }
  }
}

// Clears rows, then columns, that are less than a quarter black. With a width of 300 a row of 74
// black pixels goes and one of 75 stays. Columns are counted after the rows are cleared, so the
// order affects the result.
void clearSparseLines(BinaryImage& mask) {
  const int w = mask.width(), h = mask.height();
  if (w < 1 || h < 1) return;
  for (int y = 0; y < h; ++y) {
    const QRect row(0, y, w, 1);
    if (mask.blackPixelCount(row) < w / 4) mask.fill(row, WHITE);
  }
  for (int x = 0; x < w; ++x) {
    const QRect column(x, 0, 1, h);
    if (mask.blackPixelCount(column) < h / 4) mask.fill(column, WHITE);
  }
}

// Black marks pixels accepted as paper. The mask starts out all black, the later steps only remove
// from it, and an empty area leaves the whole picture in play.
BinaryImage paperMask(const GreyPlane& small, const QPolygonF& area, const StageHooks& hooks) {
  BinaryImage mask(small.size(), BLACK);
  if (!area.isEmpty()) {
    PolygonRasterizer::fillOutside(mask, WHITE, area, Qt::WindingFill);
    hooks.show(mask, "area_to_consider");
  }
  hooks.poll();
  dropDarkerThanColumnFit(mask, small);
  hooks.poll();
  dropDarkerThanRowFit(mask, small);
  hooks.show(mask, "mask");
  hooks.poll();
  // Shrinks the accepted paper by one pixel around each rejected spot. The black outside keeps the
  // picture's own border from being eaten away.
  mask = erodeBrick(mask, Brick(QSize(3, 3)), BLACK);
  hooks.show(mask, "eroded");
  hooks.poll();
  clearSparseLines(mask);
  hooks.show(mask, "lines_extended");
  hooks.poll();
  return mask;
}

// Degree 0 in both directions, fitted to a single white pixel, gives a constant surface.
PolynomialSurface whiteSurface() {
  QImage one(1, 1, QImage::Format_Indexed8);
  one.setColorTable(greyPalette());
  one.fill(255);
  return PolynomialSurface(0, 0, one);
}

BackgroundFit fitPaper(const GreyPlane& page, const QPolygonF& area, const StageHooks& hooks) {
  const QSize size = fitSize(page.size());
  if (size.isEmpty()) return BackgroundFit{whiteSurface(), false};

  GreyPlane small = scaleToGray(page, size);
  hooks.show(small.image(), "downscaled");
  hooks.poll();
  removeWriting(small, hooks);
  hooks.poll();

  QPolygonF smallArea;
  if (!area.isEmpty()) {
    // Each axis uses its real ratio, because rounding and the minimum of 2 can make the two
    // differ.
    const QTransform scale = QTransform::fromScale(double(size.width()) / page.width(),
                                                   double(size.height()) / page.height());
    smallArea = scale.map(area);
  }
  const BinaryImage mask = paperMask(small, smallArea, hooks);
  if (mask.blackPixelCount() == 0) return BackgroundFit{whiteSurface(), false};

  PolynomialSurface surface(8, 5, small.image(), mask);
  bool usable = surface.isValid();
  // Checked before rendering, so that the surface is only evaluated with finite coefficients.
  for (double c : surface.coefficients()) usable = usable && std::isfinite(c);
  if (usable) {
    // A surface black everywhere would turn every pixel white.
    const QImage check = surface.render(size);
    usable = false;
    for (int y = 0; y < check.height() && !usable; ++y) {
      const uint8_t* line = check.constScanLine(y);
      for (int x = 0; x < check.width(); ++x) {
        if (line[x] != 0) {
          usable = true;
          break;
        }
      }
    }
  }
  if (!usable) return BackgroundFit{whiteSurface(), false};
  return BackgroundFit{surface, true};
}

void divideByBackground(QImage& background, const QImage& page) {
  // grayRasterOp<GRopDivide> checks the operands; the pixels then go
  // through a table of its results, one row per background level.
  if (background.isNull() || page.isNull() || background.size() != page.size() ||
      background.depth() != 8 || page.depth() != 8) {
    grayRasterOp<GRopDivide>(background, page);
    return;
  }
  std::vector<uint8_t> table(256 * 256);
  for (int b = 0; b < 256; ++b) {
    for (int p = 0; p < 256; ++p) {
      // The row is the background level and the column the page level, so background 200 and page
      // 100 are found at 200 * 256 + 100 = 51300.
      table[static_cast<size_t>(b * 256 + p)] = GRopDivide::transform(uint8_t(p), uint8_t(b));
    }
  }
  const int w = background.width(), h = background.height();
  for (int y = 0; y < h; ++y) {
    uint8_t* d = background.scanLine(y);
    const uint8_t* s = page.constScanLine(y);
    // d[x] holds the background level when read and the divided page pixel afterwards, so the
    // result replaces the background.
    for (int x = 0; x < w; ++x) d[x] = table[(size_t(d[x]) << 8) | s[x]];
  }
}

}  // namespace background
}  // namespace imageproc
