// Conversions from RGB to one-bit and grey, Otsu and Wolf thresholds, affine
// transforms and scaling against OpenCV on generated A4 pages. Both sides
// allocate their result in every run.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include "TestKit.h"
#include "imageproc/Binarize.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/GreyScaling.h"
#include "imageproc/Threshold.h"
#include "imageproc/Transform.h"

using namespace imageproc;

namespace {

// Holds the same pages in the form each library reads, so conversions between the two stay out of
// the timed loops.
struct Pages {
  QImage rgb300;      // 2480 x 3508 RGB32
  GreyPlane grey300;
  GreyPlane grey150;  // 1240 x 1754
  cv::Mat bgra300;
  cv::Mat grey300Mat;
  cv::Mat grey150Mat;
};

const Pages& pages() {
  static const Pages p = [] {
    // Runs with the first call to pages(). Each reference calls pages() before it reads
    // cv::getNumThreads(), so its counter shows the limit set here; keep that order in new
    // benchmarks.
    cv::setNumThreads(1);
    Pages s;
    s.rgb300 = testkit::syntheticPage(2480, 3508, 2024);
    s.grey300 = toGreyPlane(s.rgb300);
    // A page of its own at half the width and height, not a reduced copy of the larger one.
    s.grey150 = toGreyPlane(testkit::syntheticPage(1240, 1754, 2025));
    s.bgra300 = testkit::toMatBgra(s.rgb300);
    s.grey300Mat = testkit::toMat(s.grey300);
    s.grey150Mat = testkit::toMat(s.grey150);
    return s;
  }();
  return p;
}

void binaryFromRgbOurs(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = 1;
  // The result has to pass through DoNotOptimize, or the compiler could drop work whose outcome
  // nobody reads.
  for (auto _ : st) benchmark::DoNotOptimize(BinaryImage(p.rgb300, 128));
}
void binaryFromRgbRef(benchmark::State& st) {
  const Pages& p = pages();
  cv::Mat grey;  // scratch kept between runs; only the result is new
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat bw;
    cv::cvtColor(p.bgra300, grey, cv::COLOR_BGRA2GRAY);
    // The inverted mode sets values over 127 to 0 and the rest to 255, so dark pixels come out
    // set. 127 is the last dark value: a grey of 127 gives 255 and 128 gives 0.
    cv::threshold(grey, bw, 127, 255, cv::THRESH_BINARY_INV);
    benchmark::DoNotOptimize(bw.data);
  }
}

void greyOurs(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = 1;
  for (auto _ : st) benchmark::DoNotOptimize(toGreyPlane(p.rgb300));
}
void greyRef(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat grey;
    cv::cvtColor(p.bgra300, grey, cv::COLOR_BGRA2GRAY);
    benchmark::DoNotOptimize(grey.data);
  }
}

void otsuOurs(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = 1;
  // Two steps are timed: the threshold is computed from the page, then the page is reduced to one
  // bit with it.
  for (auto _ : st) benchmark::DoNotOptimize(BinaryImage(p.grey300, thresholdByOtsu(p.grey300)));
}
void otsuRef(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat bw;
    // With THRESH_OTSU the 0 passed as threshold is ignored and the computed one is used.
    cv::threshold(p.grey300Mat, bw, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    benchmark::DoNotOptimize(bw.data);
  }
}

void wolfOurs(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = 1;
  // Uses the smaller page with a window of 51 x 51 pixels; the reference gets the same block size.
  for (auto _ : st) benchmark::DoNotOptimize(binarizeWolf(p.grey150, QSize(51, 51), 50, 254));
}
void wolfRef(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat bw;
    // The block size has to be odd so that the window has a centre pixel. 0.3 is the factor k of
    // the Wolf formula.
    cv::ximgproc::niBlackThreshold(p.grey150Mat, bw, 255, cv::THRESH_BINARY, 51, 0.3,
                                   cv::ximgproc::BINARIZATION_WOLF);
    benchmark::DoNotOptimize(bw.data);
  }
}

void halfOurs(benchmark::State& st) {
  const Pages& p = pages();
  // Exactly half of 2480 x 3508, so the scaled page fills the target and the white fill serves
  // only as the border rule.
  const QRect dst(0, 0, 1240, 1754);
  st.counters["work_threads"] = 1;
  for (auto _ : st) {
    benchmark::DoNotOptimize(transformToGray(p.grey300, QTransform::fromScale(0.5, 0.5), dst,
                                             OutsideFill(OutsideFill::UseColour, 0xFFFFFFFFu)));
  }
}
void halfRef(benchmark::State& st) {
  const Pages& p = pages();
  // The forward map from source to target. warpAffine inverts it itself, as WARP_INVERSE_MAP is
  // not given.
  const cv::Mat m = (cv::Mat_<double>(2, 3) << 0.5, 0, 0, 0, 0.5, 0);
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat out;
    cv::warpAffine(p.grey300Mat, out, m, cv::Size(1240, 1754), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255));
    benchmark::DoNotOptimize(out.data);
  }
}

// Turns the page by 3 degrees about its centre, (1240, 1754). QTransform applies the call written
// last first: the centre is moved to the origin, the page is turned, and the centre is moved back.
QTransform rotation3() {
  QTransform t;
  t.translate(1240, 1754);
  t.rotate(3);
  t.translate(-1240, -1754);
  return t;
}

void rotateOurs(benchmark::State& st) {
  const Pages& p = pages();
  const QTransform t = rotation3();
  // The box around the turned page, rounded outwards so that no corner is cut. It is about 2662 x
  // 3634 pixels and starts at about (-91, -63), because the corners swing beyond the old edges.
  const QRect dst = t.mapRect(QRectF(p.rgb300.rect())).toAlignedRect();
  st.counters["work_threads"] = 1;
  for (auto _ : st) {
    benchmark::DoNotOptimize(transform(p.rgb300, t, dst, OutsideFill(OutsideFill::UseColour, 0xFFFFFFFFu)));
  }
}
void rotateRef(benchmark::State& st) {
  const Pages& p = pages();
  const QTransform t = rotation3();
  const QRect dst = t.mapRect(QRectF(p.rgb300.rect())).toAlignedRect();
  // Qt computes x' = m11 * x + m21 * y + dx, so m21 and not m12 belongs in the first row. OpenCV's
  // output starts at pixel (0, 0), so the corner of dst is subtracted: a left edge of -91 shifts
  // the picture right by 91.
  const cv::Mat m = (cv::Mat_<double>(2, 3) << t.m11(), t.m21(), t.dx() - dst.left(), t.m12(), t.m22(),
                     t.dy() - dst.top());
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat out;
    cv::warpAffine(p.bgra300, out, m, cv::Size(dst.width(), dst.height()), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255, 255));
    benchmark::DoNotOptimize(out.data);
  }
}

void scaleOurs(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = 1;
  // Shrinks by about 11.7 in both directions (2480 / 212 and 3508 / 300).
  for (auto _ : st) benchmark::DoNotOptimize(scaleToGray(p.grey300, QSize(212, 300)));
}
void scaleRef(benchmark::State& st) {
  const Pages& p = pages();
  st.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : st) {
    cv::Mat out;
    // INTER_AREA averages all the source pixels under a target pixel; at this ratio a linear
    // filter would skip most of them.
    cv::resize(p.grey300Mat, out, cv::Size(212, 300), 0, 0, cv::INTER_AREA);
    benchmark::DoNotOptimize(out.data);
  }
}

}  // namespace

// Both entries of a pair share the part of the name before the slash, which is what sets them side
// by side. Neither manual time nor an iteration count is set, so the library chooses the number of
// runs.
BENCHMARK(binaryFromRgbOurs)->Name("binaryFromRgb32/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(binaryFromRgbRef)->Name("binaryFromRgb32/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(greyOurs)->Name("greyFromRgb32/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(greyRef)->Name("greyFromRgb32/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(otsuOurs)->Name("otsuBinarize/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(otsuRef)->Name("otsuBinarize/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(wolfOurs)->Name("binarizeWolf51/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(wolfRef)->Name("binarizeWolf51/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(halfOurs)->Name("transformToGrayHalf/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(halfRef)->Name("transformToGrayHalf/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(rotateOurs)->Name("transformRgb32Rotate3/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(rotateRef)->Name("transformRgb32Rotate3/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(scaleOurs)->Name("scaleToGrayA4/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(scaleRef)->Name("scaleToGrayA4/ref")->Unit(benchmark::kMillisecond);
