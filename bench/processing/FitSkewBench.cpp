// Polynomial surface fit and render, Savitzky-Golay smoothing and skew
// measurement on a generated A4 page at 300 dpi, against OpenCV.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/PolynomialSurface.h"
#include "imageproc/SavGolFilter.h"
#include "imageproc/SkewFinder.h"

using namespace imageproc;

namespace {

const testkit::GeneratedPage& a4Page() {
  static const testkit::GeneratedPage page = [] {
    // Set when the page is first made. The reference benchmarks fetch their picture, directly or
    // through a4Grey() and smallGrey(), before they read the thread count, so they report this
    // limit.
    cv::setNumThreads(1);
    testkit::PageSpec spec;
    spec.size = QSize(2480, 3508);
    spec.glyphHeight = 30;
    spec.lineSpacing = 66;
    // Gives the skew benchmarks something to find; the value lies inside the range from -7 to 7
    // that the reference searches.
    spec.angle = 2.3;
    return testkit::generatePage(spec);
  }();
  return page;
}

const GreyPlane& a4Grey() {
  static const GreyPlane grey = toGreyPlane(a4Page().image);
  return grey;
}

// 300 x 212 = 63 600 points, mask all black.
const GreyPlane& smallGrey() {
  static const GreyPlane small = [] {
    cv::Mat m;
    // cv::Size takes the width first: 212 columns by 300 rows.
    cv::resize(testkit::toMat(a4Grey()), m, cv::Size(212, 300), 0, 0, cv::INTER_AREA);
    return testkit::greyFromMat(m);
  }();
  return small;
}

void fitOurs(benchmark::State& state) {
  const GreyPlane& img = smallGrey();
  const BinaryImage mask(img.size(), BLACK);
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    // The constructor does the fit, so building the object is the work being timed.
    PolynomialSurface s(8, 5, img, mask);
    benchmark::DoNotOptimize(s.coefficients().data());
  }
}

void fitRef(benchmark::State& state) {
  const GreyPlane& img = smallGrey();
  const int w = img.width(), h = img.height();
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    // One row per pixel and one column per term: (8 + 1) * (5 + 1) = 54. Filling this matrix is
    // part of the timed work.
    cv::Mat a(w * h, 54, CV_64F), b(w * h, 1, CV_64F), x;
    int row = 0;
    for (int y = 0; y < h; ++y)
      for (int xx = 0; xx < w; ++xx, ++row) {
        // Scales both coordinates to 0..1, which keeps the high powers in range. The picture has
        // to be at least two pixels wide and high, or the divisor would be zero.
        const double xn = double(xx) / (w - 1), yn = double(y) / (h - 1);
        double* r = a.ptr<double>(row);
        double yk = 1;
        // Builds the powers by repeated multiplication. The term yn^k * xn^l lands in column 9 * k
        // + l, so k = 1 and l = 2 fill column 11.
        for (int k = 0; k <= 5; ++k, yk *= yn) {
          double t = yk;
          for (int l = 0; l <= 8; ++l, t *= xn) *r++ = t;
        }
        b.at<double>(row, 0) = img.scanLine(y)[xx] / 255.0;
      }
    // There are 63600 equations for 54 unknowns; QR gives the least-squares solution of such a
    // system.
    cv::solve(a, b, x, cv::DECOMP_QR);
    benchmark::DoNotOptimize(x.data);
  }
}

void renderOurs(benchmark::State& state) {
  // Fitted once outside the loop, so that only the rendering is timed.
  const PolynomialSurface s(8, 5, smallGrey());
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    QImage r = s.render(QSize(2480, 3508));
    benchmark::DoNotOptimize(r.constBits());
  }
}

void savGolOurs(benchmark::State& state) {
  const GreyPlane& g = a4Grey();
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    QImage r = savGolFilter(g, QSize(5, 5), 3, 3);
    benchmark::DoNotOptimize(r.constBits());
  }
}

void savGolRef(benchmark::State& state) {
  const cv::Mat src = testkit::toMat(a4Grey());
  // The five-point cubic smoothing weights -3, 12, 17, 12, -3 over 35. They add up to 1 apart from
  // rounding, so an even grey area keeps its value.
  const cv::Mat k = (cv::Mat_<float>(5, 1) << -0.0857f, 0.3429f, 0.4857f, 0.3429f, -0.0857f);
  cv::Mat dst;
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    // Applies the weights along the rows and then the columns, which stands for a 5 x 5 window.
    // dst outlives the loop, so its memory is reused after the first run.
    cv::sepFilter2D(src, dst, CV_8U, k, k);
    benchmark::DoNotOptimize(dst.data);
  }
}

void skewOurs(benchmark::State& state) {
  const BinaryImage bits(a4Page().image, ThresholdLevel(128));
  const SkewFinder finder;
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    // Each run measures its own copy, so bits stays the same for the next run whatever happens to
    // the argument; the copy is part of the time.
    BinaryImage work = bits;
    const SkewResult r = finder.measure(work);
    benchmark::DoNotOptimize(r.angle);
  }
}

// Projection profile: 21 rotations of the quarter-size mask, row sums,
// squared differences.
void skewRef(benchmark::State& state) {
  const BinaryImage bits(a4Page().image, ThresholdLevel(128));
  cv::Mat mask = testkit::toMat(bits), quarter;
  // Reduced once before timing, to 620 x 877 pixels.
  cv::resize(mask, quarter, cv::Size(mask.cols / 4, mask.rows / 4), 0, 0, cv::INTER_AREA);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    double best = -1, bestAngle = 0;
    for (int i = 0; i < 21; ++i) {
      // Steps of 0.7 from -7 at i = 0 over 0 at i = 10 to 7 at i = 20, so the answer is no finer
      // than one step.
      const double a = -7.0 + i * 0.7;
      const cv::Mat rot = cv::getRotationMatrix2D(cv::Point2f(quarter.cols / 2.f, quarter.rows / 2.f), a, 1.0);
      cv::Mat turned, rows;
      cv::warpAffine(quarter, turned, rot, quarter.size());
      // Dimension 1 collapses the columns and leaves one sum per row.
      cv::reduce(turned, rows, 1, cv::REDUCE_SUM, CV_64F);
      double s = 0;
      for (int y = 1; y < rows.rows; ++y) {
        const double d = rows.at<double>(y) - rows.at<double>(y - 1);
        // Level text lines make the row sums jump between line and gap: sums of 0, 100, 0 score
        // 20000, while the blurred 30, 40, 30 score only 200.
        s += d * d;
      }
      // The score cannot be negative, so the first angle always replaces the starting -1; on a tie
      // the earlier angle stays.
      if (s > best) {
        best = s;
        bestAngle = a;
      }
    }
    benchmark::DoNotOptimize(bestAngle);
  }
}

}  // namespace

BENCHMARK(fitOurs)->Name("surfaceFit63600x54/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(fitRef)->Name("surfaceFit63600x54/ref")->Unit(benchmark::kMillisecond);
// Rendering has no reference entry, so it is reported alone.
BENCHMARK(renderOurs)->Name("surfaceRender8x5A4/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(savGolOurs)->Name("savGol5x5d3A4/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(savGolRef)->Name("savGol5x5d3A4/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(skewOurs)->Name("skewA4/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(skewRef)->Name("skewA4/ref")->Unit(benchmark::kMillisecond);
