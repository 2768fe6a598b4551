/*
 * Turns a grey image into black and white with a threshold computed for each pixel from the mean
 * and deviation of the window around it. LocalStats builds integral images of the levels and their
 * squares, so a window costs the same whatever its size. Sauvola's rule needs one pass over the
 * windows. Wolf's rule needs two, because its threshold depends on the largest deviation in the
 * whole image.
 */
#include "imageproc/Binarize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "SummedAreaTable.h"
#include "binary/PixelPacking.h"
#include "imageproc/GreyPlane.h"

namespace imageproc {

namespace {

// Window extents of every column (or row), clipped to the image.
struct Span {
  int from;  // first covered index
  int to;    // one past the last covered index
};

// A window of 5 covers i - 2 to i + 2 and one of 4 covers i - 2 to i + 1. At the border it
// shrinks: for i = 0 and window 5 the span is [0, 3). The 64-bit sum avoids overflow with huge
// windows.
std::vector<Span> windowSpans(int size, int window) {
  const int half = window / 2;
  std::vector<Span> spans(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    spans[i].from = std::max(0, i - half);
    spans[i].to = static_cast<int>(std::min<int64_t>(size, int64_t(i) + (window - half)));
  }
  return spans;
}

// Integral images of the levels and their squares, plus the darkest level.
struct LocalStats {
  LocalStats(const GreyPlane& grey)
      : w(grey.width()), h(grey.height()), sum(w, h), sqsum(w, h), darkest(255) {
    for (int y = 0; y < h; ++y) {
      const uchar* line = grey.scanLine(y);
      sum.startRow();
      sqsum.startRow();
      for (int x = 0; x < w; ++x) {
        const uint32_t v = line[x];
        sum.add(v);
        sqsum.add(uint64_t(v * v));
        darkest = std::min(darkest, v);
      }
    }
  }

  // Mean and deviation of every window, in double precision, handed to f.
  template <typename F>
  void forEachWindow(QSize window, F f) const {
    const std::vector<Span> xs = windowSpans(w, window.width());
    const std::vector<Span> ys = windowSpans(h, window.height());
    const uint32_t* s = sum.data();
    const uint64_t* q = sqsum.data();
    const size_t stride = sum.stride();
    for (int y = 0; y < h; ++y) {
      const size_t top = size_t(ys[y].from) * stride, bottom = size_t(ys[y].to) * stride;
      const int rows = ys[y].to - ys[y].from;
      for (int x = 0; x < w; ++x) {
        const size_t l = size_t(xs[x].from), r = size_t(xs[x].to);
        // Four corners give the window's sum. The arithmetic is unsigned, so wrapped table entries
        // cancel out as long as the sum of the window itself fits the type.
        const uint32_t ws = s[bottom + r] - s[bottom + l] - s[top + r] + s[top + l];
        const uint64_t wq = q[bottom + r] - q[bottom + l] - q[top + r] + q[top + l];
        const double area = double(rows) * double(xs[x].to - xs[x].from);
        const double r_area = 1.0 / area;
        const double mean = double(ws) * r_area;
        const double sqmean = double(wq) * r_area;
        // In a flat window rounding can push the variance slightly below zero, and fabs keeps the
        // root from becoming NaN.
        const double deviation = std::sqrt(std::fabs(sqmean - mean * mean));
        f(x, y, mean, deviation);
      }
    }
  }

  // Has to stay ahead of the tables: members are initialised in declaration order, and the
  // constructor passes w and h to them.
  int w, h;
  SummedAreaTable<uint32_t> sum;
  SummedAreaTable<uint64_t> sqsum;
  uint32_t darkest;
};

}  // namespace

BinaryImage binarizeWolf(const QImage& image, QSize window, unsigned char lower, unsigned char upper) {
  if (window.width() < 1 || window.height() < 1) {
    throw std::invalid_argument("binarizeWolf: invalid window_size");
  }
  if (image.isNull()) return BinaryImage();
  const GreyPlane grey = toGreyPlane(image);
  const int w = grey.width(), h = grey.height();
  const LocalStats stats(grey);

  const size_t n = size_t(w) * size_t(h);
  std::vector<float> means(n), deviations(n);
  double maxDeviation = 0.0;
  stats.forEachWindow(window, [&](int x, int y, double mean, double deviation) {
    const size_t i = size_t(y) * size_t(w) + size_t(x);
    means[i] = static_cast<float>(mean);
    deviations[i] = static_cast<float>(deviation);
    maxDeviation = std::max(maxDeviation, deviation);
  });

  BinaryImage out(w, h);
  const double k = 0.3;
  const float darkest = static_cast<float>(stats.darkest);
  uint32_t* words = out.data();
  const int wpl = out.wordsPerLine();
  for (int y = 0; y < h; ++y) {
    const uchar* line = grey.scanLine(y);
    const float* mu = means.data() + size_t(y) * size_t(w);
    const float* dev = deviations.data() + size_t(y) * size_t(w);
    packPixels(w, words + size_t(y) * wpl, [&](int x) -> uint32_t {
      const int g = line[x];
      // lower and upper settle clear cases before any threshold: darker than lower is black,
      // brighter than upper is white. Levels equal to a limit go on to the threshold.
      if (g < lower) return 1;
      if (g > upper) return 0;
      // Every window flat: no local contrast, no threshold to pass.
      if (maxDeviation == 0.0) return 0;
      const float spread = mu[x] - darkest;
      // The threshold falls from the mean towards the darkest level as contrast drops. With mean
      // 150, darkest 50, deviation 20 and maximum 40 it is 150 - 100 * 0.5 * 0.3 = 135; at the
      // maximum deviation it equals the mean.
      const double t = double(mu[x]) - double(spread) * ((1.0 - double(dev[x]) / maxDeviation) * k);
      return t > double(g) ? 1 : 0;
    });
  }
  return out;
}

BinaryImage binarizeSauvola(const QImage& image, QSize window) {
  if (window.width() < 1 || window.height() < 1) {
    throw std::invalid_argument("binarizeSauvola: invalid window_size");
  }
  if (image.isNull()) return BinaryImage();
  const GreyPlane grey = toGreyPlane(image);
  const int w = grey.width(), h = grey.height();
  const LocalStats stats(grey);
  BinaryImage out(w, h, WHITE);
  uint32_t* words = out.data();
  const int wpl = out.wordsPerLine();
  stats.forEachWindow(window, [&](int x, int y, double mean, double deviation) {
    const double k = 0.34;
    // With mean 150 a flat window gives 150 * 0.66 = 99 and a deviation of 64 gives 124.5, so even
    // areas stay white.
    const double threshold = mean * (1.0 + k * (deviation / 128.0 - 1.0));
    if (threshold > double(grey.scanLine(y)[x])) {
      // Pixels run from the top bit down: x = 33 is bit 0x40000000 of the second word. The image
      // starts white, so only black bits are set.
      words[size_t(y) * wpl + (x >> 5)] |= uint32_t(0x80000000) >> (x & 31);
    }
  });
  return out;
}

}  // namespace imageproc
