// Morphology, fills, labelling and distances against OpenCV on generated
// A4 pages (single-threaded). Both sides allocate their result every run.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/Brick.h"
#include "imageproc/ComponentEraser.h"
#include "imageproc/ConnectivityMap.h"
#include "imageproc/HitMiss.h"
#include "imageproc/Morphology.h"
#include "imageproc/SeedFill.h"
#include "imageproc/SquaredDistanceMap.h"

using namespace imageproc;

namespace {

// Runs each operation twice over the same generated pixels, once through imageproc and once
// through OpenCV, and registers the pair as ours and ref under a shared case name. Each page holds
// its pixels both as a BinaryImage and as a cv::Mat, so conversion stays out of the timed loops.
// Pages are built on first use in function-local statics and shared as const by the benchmark
// bodies, which fetch or receive them before their loop starts. A body publishes the thread count
// as work_threads, then repeats its operation with a fresh result object in every run.
struct Page {
  BinaryImage bin;
  cv::Mat mat;  // black = 255
  BinaryImage seed;
  cv::Mat seedMat;
};

Page makePage(int w, int h, uint32_t seed) {
  // This setting is global to OpenCV and takes effect when a page is built. The ref functions that
  // use such a page fetch it before they read cv::getNumThreads().
  cv::setNumThreads(1);
  Page p;
  p.bin = BinaryImage(testkit::syntheticPage(w, h, seed), 128);
  p.mat = testkit::toMat(p.bin);
  // The seed image gets its own generator value: 2024 for the page gives 2025 here.
  p.seed = testkit::randomBinaryImage(w, h, 0.0005, seed + 1);
  p.seedMat = testkit::toMat(p.seed);
  return p;
}

// 2480 x 3508 pixels is A4 at 300 dpi: 210 mm / 25.4 * 300 = 2480.
const Page& page300() {
  static const Page p = makePage(2480, 3508, 2024);
  return p;
}
// Half of page300 in each direction, so a quarter of its pixels.
const Page& page150() {
  static const Page p = makePage(1240, 1754, 2025);
  return p;
}
// Unlike the pages from makePage, this one carries a single seed pixel, so a fill has to spread
// from one end of the shape.
const Page& spiral() {
  static const Page p = [] {
    Page s;
    s.bin = testkit::structuredImage(1240, 1754, "spiral", 5u);
    s.mat = testkit::toMat(s.bin);
    // Starts all white; the search below sets one pixel, or none if the shape has no black pixel.
    s.seed = BinaryImage(s.bin.size(), WHITE);
    // Seed the spiral's last black pixel in raster order.
    for (int y = s.bin.height() - 1, done = 0; y >= 0 && !done; --y) {
      for (int x = s.bin.width() - 1; x >= 0; --x) {
        if (testkit::pixel(s.bin, x, y)) {
          testkit::setPixel(s.seed, x, y, true);
          // The break leaves only the row loop; done is what stops the outer loop.
          done = 1;
          break;
        }
      }
    }
    // Converted only after the seed pixel is set, so that both forms of the seed agree.
    s.seedMat = testkit::toMat(s.seed);
    return s;
  }();
  return p;
}

// Any value other than 300 selects the 150 dpi page.
const Page& pageOf(int dpi) { return dpi == 300 ? page300() : page150(); }

void dilateOurs(benchmark::State& st) {
  const Page& p = pageOf(int(st.range(0)));
  st.counters["work_threads"] = 1;
  for (auto _ : st) benchmark::DoNotOptimize(dilateBrick(p.bin, Brick(QSize(3, 3)), WHITE));
}
void dilateRef(benchmark::State& st) {
  const Page& p = pageOf(int(st.range(0)));
  // Built before the loop, so making the kernel is not timed.
  const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    // Declared inside the loop on purpose: a matrix that outlives the run would keep its buffer,
    // and OpenCV would then skip the allocation.
    cv::Mat out;
    // OpenCV dilation takes the maximum under the kernel, so it grows black only because black is
    // stored as 255 in mat.
    cv::dilate(p.mat, out, k);
    benchmark::DoNotOptimize(out.data);
  }
}

// Arguments are the dpi, then the brick's width and height: {300, 200, 14} opens the 300 dpi page
// with a brick 200 wide and 14 high.
void openOurs(benchmark::State& st) {
  const Page& p = pageOf(int(st.range(0)));
  const QSize size(int(st.range(1)), int(st.range(2)));
  st.counters["work_threads"] = 1;
  for (auto _ : st) benchmark::DoNotOptimize(openBrick(p.bin, size, WHITE));
}
void openRef(benchmark::State& st) {
  const Page& p = pageOf(int(st.range(0)));
  const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(int(st.range(1)), int(st.range(2))));
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat out;
    cv::morphologyEx(p.mat, out, cv::MORPH_OPEN, k);
    benchmark::DoNotOptimize(out.data);
  }
}

void seedFillOurs(benchmark::State& st, const Page& p) {
  st.counters["work_threads"] = 1;
  for (auto _ : st) benchmark::DoNotOptimize(seedFill(p.seed, p.bin, EightConnected));
}
// Builds a seed fill out of labelling: label the mask, mark the labels that a seed touches, then
// paint the pixels of the marked labels. With labels 0 0 3 in a row and seeds over the first and
// last pixel, only label 3 is kept and the row becomes 0 0 255.
void seedFillRef(benchmark::State& st, const Page& p) {
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat labels;
    const int n = cv::connectedComponents(p.mat, labels, 8, CV_32S, cv::CCL_WU);
    // n counts the background label 0 as well, so every label is a valid index.
    std::vector<uchar> keep(size_t(n), 0);
    for (int y = 0; y < labels.rows; ++y) {
      const int* l = labels.ptr<int>(y);
      const uchar* s = p.seedMat.ptr<uchar>(y);
      for (int x = 0; x < labels.cols; ++x) {
        // The test on l[x] ignores seeds on white pixels. Without it such a seed would set keep[0]
        // and the whole background would be painted.
        if (s[x] && l[x]) keep[l[x]] = 1;
      }
    }
    cv::Mat out(labels.size(), CV_8U);
    for (int y = 0; y < labels.rows; ++y) {
      const int* l = labels.ptr<int>(y);
      uchar* o = out.ptr<uchar>(y);
      for (int x = 0; x < labels.cols; ++x) o[x] = keep[l[x]] ? 255 : 0;
    }
    benchmark::DoNotOptimize(out.data);
  }
}

void cmapOurs(benchmark::State& st) {
  const Page& p = page300();
  st.counters["work_threads"] = 1;
  for (auto _ : st) {
    // Constructed inside the loop because the labelling to be timed happens for a new map each
    // run.
    ConnectivityMap m(p.bin, EightConnected);
    benchmark::DoNotOptimize(m.firstCell());
  }
}
void cmapRef(benchmark::State& st) {
  const Page& p = page300();
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat labels;
    benchmark::DoNotOptimize(cv::connectedComponents(p.mat, labels, 8, CV_32S, cv::CCL_WU));
  }
}

void eraserOurs(benchmark::State& st) {
  const Page& p = page300();
  st.counters["work_threads"] = 1;
  for (auto _ : st) {
    // The loop below runs the eraser until it returns a null component, so every run needs a new
    // one over the full page.
    ComponentEraser e(p.bin, FourConnected);
    int n = 0;
    while (!e.nextComponent().isNull()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
void eraserRef(benchmark::State& st) {
  const Page& p = page300();
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat labels, stats, centroids;
    // Connectivity 4 matches FourConnected above.
    benchmark::DoNotOptimize(cv::connectedComponentsWithStats(p.mat, labels, stats, centroids, 4, CV_32S));
  }
}

void distanceOurs(benchmark::State& st) {
  const Page& p = pageOf(int(st.range(0)));
  st.counters["work_threads"] = 1;
  for (auto _ : st) {
    SquaredDistanceMap m(p.bin, SquaredDistanceMap::ToBlack, 0);
    benchmark::DoNotOptimize(m.firstCell());
  }
}
void distanceRef(benchmark::State& st) {
  const Page& p = pageOf(int(st.range(0)));
  // distanceTransform measures to the nearest zero pixel, hence the inversion: black 255 becomes 0
  // and white 0 becomes 255. It is done once, outside the timing.
  cv::Mat inverted = 255 - p.mat;  // sources (black pixels) are zero
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    // Receives plain float distances, not squared ones.
    cv::Mat d;
    cv::distanceTransform(inverted, d, cv::DIST_L2, cv::DIST_MASK_PRECISE);
    benchmark::DoNotOptimize(d.data);
  }
}

// Six 3 x 3 patterns, each in four orientations.
std::vector<std::string> hitMissPatterns() {
  const std::vector<std::string> base = {"XX X- XXX", "   X+XXXX", "?X?X-X   ", " ? +X XXX", "XX?X- ?? ", "  ? +XXXX"};
  std::vector<std::string> out;
  // p is a copy because the inner loop turns it in place.
  for (std::string p : base) {
    for (int r = 0; r < 4; ++r) {
      out.push_back(p);
      std::string t(9, ' ');
      for (int y = 0; y < 3; ++y) {
        // Moves the cell at column x, row y to row x, column 2 - y, a clockwise quarter turn. The
        // top-left cell, index 0, lands at index 2, so "XX X- XXX" becomes "XXXX-XX  ".
        for (int x = 0; x < 3; ++x) t[x * 3 + (2 - y)] = p[y * 3 + x];
      }
      // The next turn starts from this one. The fourth turn restores the base pattern but is not
      // stored, which leaves 6 * 4 = 24 entries.
      p = t;
    }
  }
  return out;
}

void hitMissOurs(benchmark::State& st) {
  const Page& p = page300();
  const std::vector<std::string> pats = hitMissPatterns();
  st.counters["work_threads"] = 1;
  for (auto _ : st) {
    // hitMissReplace edits the image, so each run starts from the untouched page, while within a
    // run each pattern sees the changes of those before it.
    BinaryImage img = p.bin;
    for (const std::string& s : pats) hitMissReplace(img, WHITE, s.c_str(), 3, 3);
    benchmark::DoNotOptimize(img.constData());
  }
}
void hitMissRef(benchmark::State& st) {
  const Page& p = page300();
  std::vector<cv::Mat> kernels;
  for (const std::string& s : hitMissPatterns()) {
    cv::Mat k(3, 3, CV_32S);
    for (int i = 0; i < 9; ++i) k.at<int>(i / 3, i % 3) = s[i] == 'X' || s[i] == '-' ? 1 : s[i] == ' ' || s[i] == '+' ? -1 : 0;
    kernels.push_back(k);
  }
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    for (const cv::Mat& k : kernels) {
      cv::Mat out;
      // Each kernel is matched against the unchanged page; nothing is written back.
      cv::morphologyEx(p.mat, out, cv::MORPH_HITMISS, k);
      benchmark::DoNotOptimize(out.data);
    }
  }
}

}  // namespace

// The Arg value arrives as st.range(0) and picks the page.
BENCHMARK(dilateOurs)->Name("dilateBrick3x3_150/ours")->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(dilateRef)->Name("dilateBrick3x3_150/ref")->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(dilateOurs)->Name("dilateBrick3x3_300/ours")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(dilateRef)->Name("dilateBrick3x3_300/ref")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(openOurs)->Name("openBrick200x14_300/ours")->Args({300, 200, 14})->Unit(benchmark::kMillisecond);
BENCHMARK(openRef)->Name("openBrick200x14_300/ref")->Args({300, 200, 14})->Unit(benchmark::kMillisecond);
BENCHMARK(openOurs)->Name("openBrick14x300_300/ours")->Args({300, 14, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(openRef)->Name("openBrick14x300_300/ref")->Args({300, 14, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(openOurs)->Name("openBrick200x14_150/ours")->Args({150, 200, 14})->Unit(benchmark::kMillisecond);
BENCHMARK(openRef)->Name("openBrick200x14_150/ref")->Args({150, 200, 14})->Unit(benchmark::kMillisecond);
// The captured page fills the second parameter, so one function serves both the text page and the
// spiral.
BENCHMARK_CAPTURE(seedFillOurs, page, page300())->Name("seedFill8_300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(seedFillRef, page, page300())->Name("seedFill8_300/ref")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(seedFillOurs, spiral, spiral())->Name("seedFill8_spiral/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(seedFillRef, spiral, spiral())->Name("seedFill8_spiral/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(cmapOurs)->Name("connectivityMap8_300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(cmapRef)->Name("connectivityMap8_300/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(eraserOurs)->Name("componentEraser4_300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(eraserRef)->Name("componentEraser4_300/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(distanceOurs)->Name("squaredDistanceMap_150/ours")->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(distanceRef)->Name("squaredDistanceMap_150/ref")->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(distanceOurs)->Name("squaredDistanceMap_300/ours")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(distanceRef)->Name("squaredDistanceMap_300/ref")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(hitMissOurs)->Name("hitMiss24_300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(hitMissRef)->Name("hitMiss24_300/ref")->Unit(benchmark::kMillisecond);
