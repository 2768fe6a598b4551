/*
 * Chooses a black-and-white threshold for an image and binarizes with it. Otsu's method needs only
 * the histogram and takes the split that separates the two classes best. The Mokji method compares
 * each pixel with the darkest level near it, so only places with enough contrast have a say. The
 * binarize functions compute the level and hand it to BinaryImage together with the image.
 */
#include "imageproc/Threshold.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "imageproc/GreyPlane.h"

namespace imageproc {

namespace {

// Darkest level in the (2r + 1) x (2r + 1) square around each pixel; the
// outside of the image counts as 255.
GreyPlane squareMinimum(const GreyPlane& src, int r) {
  // The square is split into a row minimum followed by a column minimum of those results. Clamping
  // the window at the edges has the same effect as an outside of 255.
  const int w = src.width(), h = src.height();
  GreyPlane rows(src.size()), out(src.size());
  for (int y = 0; y < h; ++y) {
    const uchar* s = src.scanLine(y);
    uchar* d = rows.scanLine(y);
    for (int x = 0; x < w; ++x) {
      uchar m = 255;
      for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i) m = std::min(m, s[i]);
      d[x] = m;
    }
  }
  for (int y = 0; y < h; ++y) {
    uchar* d = out.scanLine(y);
    for (int x = 0; x < w; ++x) d[x] = 255;
    for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j) {
      const uchar* s = rows.scanLine(j);
      for (int x = 0; x < w; ++x) d[x] = std::min(d[x], s[x]);
    }
  }
  return out;
}

}  // namespace

ThresholdLevel thresholdByOtsu(const QImage& image) { return thresholdByOtsu(GrayscaleHistogram(image)); }

ThresholdLevel thresholdByOtsu(const GrayscaleHistogram& hist) {
  uint32_t c[256];
  // The level-weighted sums need 64 bits: 20 million pixels of level 255 already exceed 32.
  uint64_t m[256];
  uint32_t cs = 0;
  uint64_t ms = 0;
  for (int i = 0; i < 256; ++i) {
    cs += hist[i];
    ms += uint64_t(i) * hist[i];
    c[i] = cs;
    m[i] = ms;
  }
  const uint32_t n = c[255];
  const uint64_t mt = m[255];
  double best = 0.0;
  int first = -1, last = -1;
  for (int i = 0; i < 256; ++i) {
    const uint32_t c1 = c[i];
    const uint32_t c2 = n - c1;
    // An empty class has no mean, and its division would be by 0.
    if (c1 == 0 || c2 == 0) continue;
    const double mu1 = double(m[i]) / double(c1);
    const double mu2 = double(mt - m[i]) / double(c2);
    const double d = mu1 - mu2;
    // Between-class variance up to the constant factor n * n, which does not move the maximum.
    const double g = d * d * double(c1) * double(c2);
    if (g > best) {
      best = g;
      first = last = i;
    } else if (g == best) {
      // Splits inside a gap of unused levels score the same, so the whole plateau is remembered.
      last = i;
    }
  }
  // Level i belongs to the dark class, so the threshold lies one above it, centred on the plateau.
  // Equal counts at 50 and 200 tie from 50 to 199 and give 251 >> 1 = 125. A single-level image
  // has no split and gives 0.
  return ThresholdLevel((first + last + 2) >> 1);
}

ThresholdLevel mokjiThreshold(const QImage& image, unsigned maxEdgeWidth, unsigned minEdgeMagnitude) {
  if (maxEdgeWidth < 1) throw std::invalid_argument("mokjiThreshold: invalud max_edge_width");
  if (minEdgeMagnitude < 1) throw std::invalid_argument("mokjiThreshold: invalid min_edge_magnitude");
  const GreyPlane grey = toGreyPlane(image);
  const int w = grey.width(), h = grey.height();
  const int64_t border = maxEdgeWidth;
  // Pixels within border of an edge are skipped below; these sizes would leave none. The 64-bit
  // border keeps the doubling from overflowing.
  if (grey.isNull() || minEdgeMagnitude >= 256 || 2 * border >= w || 2 * border >= h) {
    return ThresholdLevel(128);
  }
  const int r = static_cast<int>(border);
  const GreyPlane dilated = squareMinimum(grey, r);
  std::vector<uint32_t> pairs(256 * 256, 0);
  for (int y = r; y < h - r; ++y) {
    const uchar* g = grey.scanLine(y);
    const uchar* d = dilated.scanLine(y);
    // Row is the darkest nearby level, column the pixel's own.
    for (int x = r; x < w - r; ++x) ++pairs[size_t(d[x]) * 256 + g[x]];
  }
  double u = 0.0, v = 0.0;
  for (unsigned dark = 0; dark + minEdgeMagnitude < 256; ++dark) {
    for (unsigned own = dark + minEdgeMagnitude; own < 256; ++own) {
      const uint32_t count = pairs[dark * 256 + own];
      u += double(dark + own) * count;
      v += count;
    }
  }
  if (v == 0.0) return ThresholdLevel(128);
  // Mean of the pair midpoints, weighted by count and rounded. Three pairs (40, 200) and one (60,
  // 220) give u = 1000, v = 4 and a level of 125.
  return ThresholdLevel(static_cast<int>(u * 0.5 / v + 0.5));
}

BinaryImage binarizeByOtsu(const QImage& image) { return BinaryImage(image, thresholdByOtsu(image)); }

BinaryImage binarizeByMokji(const QImage& image, unsigned maxEdgeWidth, unsigned minEdgeMagnitude) {
  return BinaryImage(image, mokjiThreshold(image, maxEdgeWidth, minEdgeMagnitude));
}

}  // namespace imageproc
