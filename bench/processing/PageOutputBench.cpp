// Whole-page output on a generated A4 page at 300 dpi (single thread), as
// the programs call it, against an OpenCV pipeline of the same stages.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>
#include <string>
#include <vector>

#include "PageGenerator.h"
#include "TestKit.h"
#include "imageproc/ContentBoxFinder.h"
#include "imageproc/Dpi.h"
#include "imageproc/OutputColourOptions.h"
#include "imageproc/PageGeometry.h"
#include "imageproc/PageOutputBuilder.h"
#include "imageproc/PageSource.h"
#include "imageproc/TaskStatus.h"

using namespace imageproc;

namespace {

// Times page rendering in black and white, grey and colour, and the content-box search, each next
// to a chain of OpenCV calls, and also measures the peak memory of one render. A grey and a tinted
// page are made once in function-local statics and then only read. The imageproc cases wrap a page
// in a PageSource and go through renderAsPrograms or locateContent. The OpenCV cases convert the
// page to a BGRA matrix before timing; the three render chains share refNormalised, which flattens
// the lighting, and add their own steps after it.
constexpr int kDotsPerMetre300 = 11811;

QImage makeA4(bool tinted) {
  cv::setNumThreads(1);
  testkit::PageSpec spec;
  spec.size = QSize(2480, 3508);
  spec.glyphHeight = 30;
  spec.lineSpacing = 66;
  spec.angle = 2.5;
  spec.noise = 4;
  spec.specks = 2000;
  QImage img = testkit::generatePage(spec).image;
  if (tinted) {
    // Warm paper: the colour road then resamples and recolours the page.
    for (int y = 0; y < img.height(); ++y) {
      // The cast relies on the image having 32 bits per pixel.
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const int v = qRed(line[x]);
        // The tint scales with brightness: 255 becomes (255, 247, 215) after integer division,
        // while 0 stays black.
        line[x] = qRgb(v, v * 31 / 32, v * 27 / 32);
      }
    }
  }
  // 300 dots per inch / 0.0254 m = 11811.02, rounded to a whole number.
  img.setDotsPerMeterX(kDotsPerMetre300);
  img.setDotsPerMeterY(kDotsPerMetre300);
  return img;
}

const QImage& a4Grey() {
  static const QImage img = makeA4(false);
  return img;
}

const QImage& a4Colour() {
  static const QImage img = makeA4(true);
  return img;
}

// The background stage of the programs: a builder at 150 dpi over the
// picture's own geometry, speckle level 1, threshold adjustment 0.
QImage renderAsPrograms(const PageSource& source, int colourMode, bool returnFlag) {
  const TaskStatus status;
  // Status, builder and geometry are set up in every call, so their cost counts as part of the
  // render.
  const PageOutputBuilder builder(DotsPerInch(150, 150), OutputColourOptions(colourMode), 1,
                                  source.geometry());
  // The same pixels are given a new geometry: the full image rectangle, declared as 150 dpi
  // whatever resolution the image itself carries.
  const PageSource copy(source, PageGeometry(QRectF(source.image().rect()), DotsPerInch(150, 150)));
  return builder.render(status, copy, returnFlag, nullptr, nullptr);
}

void bwOurs(benchmark::State& state) {
  // Wrapping the page happens once, before the loop.
  const PageSource source(a4Grey());
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    QImage out = renderAsPrograms(source, 0, false);
    benchmark::DoNotOptimize(out.constBits());
  }
}

void greyOurs(benchmark::State& state) {
  const PageSource source(a4Grey());
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    // Shares colour mode 1 with colourOurs; the two differ in the page and in the last argument.
    QImage out = renderAsPrograms(source, 1, true);
    benchmark::DoNotOptimize(out.constBits());
  }
}

void colourOurs(benchmark::State& state) {
  const PageSource source(a4Colour());
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    QImage out = renderAsPrograms(source, 1, false);
    benchmark::DoNotOptimize(out.constBits());
  }
}

void contentBoxOurs(benchmark::State& state) {
  const PageSource plain(a4Grey());
  // Here the geometry declares 300 dpi over the full rectangle, not the 150 dpi that
  // renderAsPrograms uses.
  const PageSource source(plain, PageGeometry(QRectF(a4Grey().rect()), DotsPerInch(300, 300)));
  state.counters["work_threads"] = 1;
  for (auto _ : state) {
    const TaskStatus status;
    QRectF box = select_content::locateContent(status, source, nullptr);
    benchmark::DoNotOptimize(box);
  }
}

// ---- OpenCV pipeline of the same stages ----

// The 54-term surface (degrees 8 x 5) through every pixel of small, solved
// by QR, evaluated on small's grid.
cv::Mat fittedSurface(const cv::Mat& small) {
  // Both sides must exceed 1, since the coordinates are divided by w - 1 and h - 1.
  const int w = small.cols, h = small.rows;
  // One equation per pixel: a 212 x 300 input gives 63,600 rows of 54 doubles, about 27 MB.
  cv::Mat a(w * h, 54, CV_64F), b(w * h, 1, CV_64F), coeffs;
  int row = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, ++row) {
      // Scaling to 0..1 keeps every power within 0..1. Raw coordinates up to 211 would reach about
      // 4e18 at the eighth power and spoil the solution.
      const double xn = double(x) / (w - 1), yn = double(y) / (h - 1);
      double* r = a.ptr<double>(row);
      double yk = 1;
      for (int k = 0; k <= 5; ++k, yk *= yn) {
        double t = yk;
        // Fills the row with x^l * y^k in column 9 * k + l, so x^3 * y^2 sits in column 21.
        for (int l = 0; l <= 8; ++l, t *= xn) *r++ = t;
      }
      b.at<double>(row, 0) = small.at<uchar>(y, x) / 255.0;
    }
  }
  // There are far more equations than unknowns; QR yields the least-squares fit.
  cv::solve(a, b, coeffs, cv::DECOMP_QR);
  cv::Mat surface(h, w, CV_8U);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double xn = double(x) / (w - 1), yn = double(y) / (h - 1);
      double v = 0, yk = 1;
      int m = 0;
      for (int k = 0; k <= 5; ++k, yk *= yn) {
        double t = yk;
        // m must walk the terms in the same order in which the matrix rows were filled, or the
        // coefficients meet the wrong powers.
        for (int l = 0; l <= 8; ++l, t *= xn) v += coeffs.at<double>(m++, 0) * t;
      }
      // A polynomial can leave the 0..1 range: 1.02 gives 260.1, which the cast clamps to 255.
      surface.at<uchar>(y, x) = cv::saturate_cast<uchar>(v * 255.0);
    }
  }
  return surface;
}

// Grey road: grey, downscale, opening, fit, upscale, divide.
void refNormalised(const cv::Mat& bgra, cv::Mat& grey, cv::Mat& background, cv::Mat& norm) {
  cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
  cv::Mat small, opened;
  cv::resize(grey, small, cv::Size(212, 300), 0, 0, cv::INTER_AREA);
  // Closing the bright values is an opening of the dark ink: dark strokes less than 20 rows tall
  // disappear into the paper. One row here stands for about 11.7 page rows.
  cv::morphologyEx(small, opened, cv::MORPH_CLOSE,
                   cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, 20)));
  cv::resize(fittedSurface(opened), background, grey.size(), 0, 0, cv::INTER_LINEAR);
  // Computes 255 * grey / background, so paper goes to white: 160 over a background of 200 gives
  // 204. OpenCV returns 0 where the background is 0.
  cv::divide(grey, background, norm, 255.0);
}

std::vector<cv::Mat> hitMissKernels() {
  const char* patterns[][2] = {
      {"XXX -    ", "3x3"}, {"X ?X  X- X- X  X ?", "3x6"}, {"X ?X ?X  X- X- X- X  X ?X ?", "3x9"},
      {"XX?XX?XX X+ X+ X+ XX XX?XX?", "3x9"}, {"XX?XX X+ X+ XX XX?", "3x6"}, {"   X+XXXX", "3x3"}};
  std::vector<cv::Mat> out;
  for (auto& p : patterns) {
    // The height follows from the string length at three cells a row: 18 characters make 6 rows.
    const int h = int(std::strlen(p[0])) / 3;
    cv::Mat k(h, 3, CV_32S);
    for (int i = 0; i < 3 * h; ++i) {
      const char c = p[0][i];
      k.at<int>(i / 3, i % 3) = (c == 'X' || c == '-') ? 1 : (c == ' ' || c == '+') ? -1 : 0;
    }
    out.push_back(k);
    // Every turn starts from k, not from the previous turn. Six patterns in four orientations give
    // 24 kernels, and a 3 x 6 one lies on its side after a quarter turn.
    for (int r : {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180, cv::ROTATE_90_COUNTERCLOCKWISE}) {
      cv::Mat t;
      cv::rotate(k, t, r);
      out.push_back(t);
    }
  }
  return out;
}

void greyRef(benchmark::State& state) {
  const cv::Mat bgra = testkit::toMatBgra(a4Grey());
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    cv::Mat grey, bg, norm;
    refNormalised(bgra, grey, bg, norm);
    benchmark::DoNotOptimize(norm.data);
  }
}

void colourRef(benchmark::State& state) {
  const cv::Mat bgra = testkit::toMatBgra(a4Colour());
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    cv::Mat grey, bg, norm, bg4, out;
    refNormalised(bgra, grey, bg, norm);
    // divide needs equal channel counts. The added alpha is 255, so the page's alpha passes
    // through unchanged, and one grey background for all colours keeps the paper's tint.
    cv::cvtColor(bg, bg4, cv::COLOR_GRAY2BGRA);
    cv::divide(bgra, bg4, out, 255.0);
    benchmark::DoNotOptimize(out.data);
  }
}

void bwRef(benchmark::State& state) {
  const cv::Mat bgra = testkit::toMatBgra(a4Grey());
  const std::vector<cv::Mat> kernels = hitMissKernels();
  // Weights of a five-point quadratic smoothing filter. They sum to 35 / 35 = 1, so flat areas
  // keep their level.
  const cv::Mat sg = (cv::Mat_<float>(5, 1) << -3.f / 35, 12.f / 35, 17.f / 35, 12.f / 35, -3.f / 35);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    cv::Mat grey, bg, norm, smooth, bw, match, labels, stats, centroids, dist, vlabels;
    refNormalised(bgra, grey, bg, norm);
    cv::sepFilter2D(norm, smooth, CV_8U, sg, sg);
    // The inverted form makes ink 255, as the hit-or-miss and labelling steps below need. Otsu
    // picks the level, so the 0 is ignored.
    cv::threshold(smooth, bw, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    for (const cv::Mat& k : kernels) {
      cv::morphologyEx(bw, match, cv::MORPH_HITMISS, k);
      // Flips exactly the matched pixels: a kernel with 1 at its anchor clears them, one with -1
      // sets them. The result feeds the next kernel, so the order of kernels matters.
      cv::bitwise_xor(bw, match, bw);
    }
    cv::connectedComponentsWithStats(bw, labels, stats, centroids, 8);
    // Ink has to be zero, because distances run to the nearest zero pixel; vlabels then names the
    // ink component nearest to each pixel.
    cv::Mat white = 255 - bw;
    cv::distanceTransform(white, dist, vlabels, cv::DIST_L2, cv::DIST_MASK_5, cv::DIST_LABEL_CCOMP);
    benchmark::DoNotOptimize(dist.data);
  }
}

// Half size, Wolf threshold, the two long openings and labelling, as the
// content-box search does at 150 dpi.
void contentBoxRef(benchmark::State& state) {
  const cv::Mat bgra = testkit::toMatBgra(a4Grey());
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    cv::Mat grey, half, bw, h1, v1, labels;
    cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
    // An empty size makes the two factors count: 2480 x 3508 becomes 1240 x 1754.
    cv::resize(grey, half, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    cv::ximgproc::niBlackThreshold(half, bw, 255, cv::THRESH_BINARY_INV, 51, 0.3,
                                   cv::ximgproc::BINARIZATION_WOLF);
    // Only ink areas that can hold a brick 200 wide and 14 high survive; the next line does the
    // same for 14 x 300, and the union of both is labelled.
    cv::morphologyEx(bw, h1, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(200, 14)));
    cv::morphologyEx(bw, v1, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(14, 300)));
    cv::connectedComponents(h1 | v1, labels, 8);
    benchmark::DoNotOptimize(labels.data);
  }
}

// Peak resident memory of one black-and-white render: the high-water mark
// is reset to the current size first (Linux clear_refs 5).
long readStatusKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(f, line)) {
    // The key must include its colon. The extra character skipped is the tab, and stol stops
    // before the unit: "VmRSS:", a tab and "5120 kB" give 5120.
    if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
  }
  // Reached when no line starts with the key.
  return -1;
}

void bwPeakMemory(benchmark::State& state) {
  const PageSource source(a4Grey());
  double peakMb = 0, extraMb = 0;
  for (auto _ : state) {
    // Hands free heap pages back to the system, so that leftovers from earlier cases weigh less on
    // the starting size.
    malloc_trim(0);
    {
      // The block closes the stream, which sends the write to the kernel before the next reading.
      std::ofstream clear("/proc/self/clear_refs");
      clear << "5";
    }
    const long before = readStatusKb("VmRSS:");
    {
      QImage out = renderAsPrograms(source, 0, false);
      benchmark::DoNotOptimize(out.constBits());
    }
    // The image is already gone here, but the high-water mark still holds the peak reached during
    // the render.
    const long hwm = readStatusKb("VmHWM:");
    // Values are in kB. Each iteration overwrites the last, so the counters show the final one.
    peakMb = hwm / 1024.0;
    extraMb = (hwm - before) / 1024.0;
  }
  state.counters["peak_rss_MB"] = peakMb;
  state.counters["render_extra_MB"] = extraMb;
}

}  // namespace

// One black-and-white page outlasts the minimum time on its own: a fixed
// number of runs, repeated, so that the median ratio holds from run to run.
BENCHMARK(bwOurs)->Name("pageBlackWhite/ours")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(bwRef)->Name("pageBlackWhite/ref")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(greyOurs)->Name("pageGrey/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(greyRef)->Name("pageGrey/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(colourOurs)->Name("pageColour/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(colourRef)->Name("pageColour/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(contentBoxOurs)->Name("contentBox300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(contentBoxRef)->Name("contentBox300/ref")->Unit(benchmark::kMillisecond);
// A single iteration, since only one reading is kept.
BENCHMARK(bwPeakMemory)->Name("pageBlackWhitePeakMemory")->Iterations(1)->Unit(benchmark::kMillisecond);
