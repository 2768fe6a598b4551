// Speckle removal on a generated black-and-white A4 page at 300 dpi, against
// OpenCV's labelling with statistics plus a labelled distance transform.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/RasterOp.h"
#include "imageproc/SpeckleRemoval.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;

namespace {

// Glyphs plus about 2000 specks of 1 to 3 pixels.
const BinaryImage& a4Ink() {
  static const BinaryImage ink = [] {
    cv::setNumThreads(1);
    testkit::PageSpec spec;
    spec.size = QSize(2480, 3508);
    spec.glyphHeight = 30;
    spec.lineSpacing = 66;
    // The generator adds no specks of its own; they are drawn below from a fixed seed, separately
    // from the glyphs.
    spec.specks = 0;
    const testkit::GeneratedPage page = testkit::generatePage(spec);
    BinaryImage img = page.glyphs;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> ux(0, 2479), uy(0, 3507), us(1, 3);
    // Width and height are drawn independently, so a speck covers between 1 x 1 and 3 x 3 pixels,
    // and some may touch glyphs or each other.
    for (int i = 0; i < 2000; ++i) img.fill(QRect(ux(rng), uy(rng), us(rng), us(rng)), BLACK);
    return img;
  }();
  return ink;
}

void despeckleOurs(benchmark::State& state) {
  const BinaryImage& ink = a4Ink();
  const TaskStatus status;
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // Removal works in place, so each run needs the untouched page; from the second run on, a
    // reused image would have its specks already removed.
    BinaryImage img = ink;
    img.data();  // detach outside the timing
    state.ResumeTiming();
    removeSpecklesInPlace(img, DotsPerInch(300, 300), 0, status);
    benchmark::DoNotOptimize(img.constData());
  }
}

void despeckleRef(benchmark::State& state) {
  const cv::Mat black = testkit::toMat(a4Ink());  // 255 = black
  cv::Mat white;
  cv::bitwise_not(black, white);  // zero at black pixels: the distance sources
  // These live outside the loop, so OpenCV can reuse their buffers after the first run.
  cv::Mat labels, stats, centroids, dist, nearest;
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    const int n = cv::connectedComponentsWithStats(black, labels, stats, centroids, 8, CV_32S);
    // nearest receives, for each pixel, the label of the closest black component.
    cv::distanceTransform(white, dist, nearest, cv::DIST_L2, cv::DIST_MASK_5, cv::DIST_LABEL_CCOMP);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(nearest.data);
  }
}

}  // namespace

BENCHMARK(despeckleOurs)->Name("despeckleA4_300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(despeckleRef)->Name("despeckleA4_300/ref")->Unit(benchmark::kMillisecond);

// Defines main() for the program, so no other file linked with it may do the same.
BENCHMARK_MAIN();
