// Page outline on a 1080p frame of the virtual page; IplImage <-> QImage
// conversions against cv::cvtColor doing the same work. Both sides split rows
// over OpenCV's worker threads; the "_1t" cases run both on one thread.
#include "capture/FrameConversions.h"
#include "capture/PageOutline.h"

#include "VirtualPage.h"

#include <imaging/RasterImage.h>

#include <benchmark/benchmark.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {

// OpenCV's thread count for one benchmark (0: leave it).
class Threads {
 public:
  // The old count is read even when it is left alone; a count of 0 makes both constructor and
  // destructor leave OpenCV untouched.
  explicit Threads(int count) : old_(cv::getNumThreads()), set_(count > 0) {
    if (set_) cv::setNumThreads(count);
  }
  // OpenCV's thread count is global to the process, so without this a "_1t" case would leave later
  // cases on one thread.
  ~Threads() {
    if (set_) cv::setNumThreads(old_);
  }

 private:
  int old_;
  bool set_;
};

// Copies the top-down page into a RasterImage with the row order reversed: Mat row 0 goes to row
// 1079 and row 1079 to row 0. Going row by row through pixelBits and ptr keeps the copy
// independent of either side's row padding; 1920 * 3 = 5760 bytes are copied per row.
RasterImage pageFrame() {
  const cv::Mat bgr = capture::renderVirtualPage(1920, 1080, 4.0);
  RasterImage img(1920, 1080, 24);
  for (int y = 0; y < bgr.rows; ++y)
    std::memcpy(img.pixelBits(uint32_t(bgr.rows - 1 - y)), bgr.ptr(y), size_t(bgr.cols) * 3);
  return img;
}

// The frame is built before the loop, so rendering and row flipping are not timed. Only the
// success flag is handed to DoNotOptimize.
void outlineOurs(benchmark::State& state) {
  const RasterImage frame = pageFrame();
  int corners[8];
  float angle;
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    bool ok = capture::detectPageOutline(frame, corners, &angle);
    benchmark::DoNotOptimize(ok);
  }
}

// Reference: the same steps done directly on a top-down cv::Mat.
void outlineRef(benchmark::State& state) {
  const cv::Mat bgr = capture::renderVirtualPage(1920, 1080, 4.0);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    cv::Mat small, grey, bin;
    // The aspect ratio is not kept: x shrinks by 1920 / 1024 = 1.875 and y by 1080 / 768 =
    // 1.40625, so the rectangle found below is in the stretched 1024x768 space.
    cv::resize(bgr, small, cv::Size(1024, 768), 0, 0, cv::INTER_AREA);
    cv::cvtColor(small, grey, cv::COLOR_BGR2GRAY);
    // With THRESH_OTSU the threshold argument 0 is ignored and computed from the histogram. Pixels
    // above it become 200, and findContours only cares that they are not zero.
    cv::threshold(grey, bin, 0, 200, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // An empty kernel means OpenCV's default 3x3 rectangle, so bright specks narrower than three
    // pixels vanish before contours are sought.
    cv::erode(bin, bin, cv::Mat());
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // Takes the first outer contour without comparing sizes; at() throws if none was found instead
    // of reading past the end.
    benchmark::DoNotOptimize(cv::minAreaRect(contours.at(0)));
  }
}

// The Threads guard comes first, so the rendering, the reported counter and the loop all run with
// the chosen count.
template <int kThreads>
void bgrToQImageOurs(benchmark::State& state) {
  const Threads threads(kThreads);
  const cv::Mat bgr = capture::renderVirtualPage(1920, 1080, 4.0);
  // This is only a header over bgr's pixels: it owns nothing, needs no release and is valid only
  // while bgr lives.
  IplImage ipl = cvIplImage(bgr);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) benchmark::DoNotOptimize(capture::IplImageToQImage(&ipl, 0, 0));
}

template <int kThreads>
void bgrToQImageRef(benchmark::State& state) {
  const Threads threads(kThreads);
  const cv::Mat bgr = capture::renderVirtualPage(1920, 1080, 4.0);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    // Created inside the loop so that allocating the result is part of the timed work.
    QImage q(bgr.cols, bgr.rows, QImage::Format_RGB32);
    // The view writes straight into the QImage. Its size and type must match what cvtColor
    // produces, or OpenCV would allocate a new buffer and leave q unfilled. On little-endian
    // machines RGB32 lies in memory as B, G, R, A, and BGR2BGRA sets the fourth byte to 255.
    cv::Mat view(q.height(), q.width(), CV_8UC4, q.bits(), size_t(q.bytesPerLine()));
    cv::cvtColor(bgr, view, cv::COLOR_BGR2BGRA);
    benchmark::DoNotOptimize(q.bits());
  }
}

template <int kThreads>
void greyToQImageOurs(benchmark::State& state) {
  const Threads threads(kThreads);
  cv::Mat grey;
  // The odd width makes the strides differ: the grey Mat packs 1919 bytes per row, while QImage
  // aligns rows to four bytes and uses 1920. A single block copy of the whole picture would
  // therefore skew it.
  cv::cvtColor(capture::renderVirtualPage(1919, 1080, 4.0), grey, cv::COLOR_BGR2GRAY);
  IplImage ipl = cvIplImage(grey);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) benchmark::DoNotOptimize(capture::IplImageToQImage(&ipl, 0, 0));
}

template <int kThreads>
void greyToQImageRef(benchmark::State& state) {
  const Threads threads(kThreads);
  cv::Mat grey;
  cv::cvtColor(capture::renderVirtualPage(1919, 1080, 4.0), grey, cv::COLOR_BGR2GRAY);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    QImage q(grey.cols, grey.rows, QImage::Format_Indexed8);
    cv::Mat view(q.height(), q.width(), CV_8UC1, q.bits(), size_t(q.bytesPerLine()));
    // The view already has grey's size and type, so copyTo keeps its buffer and copies row by row
    // into q, skipping the one padding byte.
    grey.copyTo(view);
    benchmark::DoNotOptimize(q.bits());
  }
}

template <int kThreads>
void qimageToGreyOurs(benchmark::State& state) {
  const Threads threads(kThreads);
  const cv::Mat bgr = capture::renderVirtualPage(1920, 1080, 4.0);
  QImage q(bgr.cols, bgr.rows, QImage::Format_RGB32);
  cv::Mat view(q.height(), q.width(), CV_8UC4, q.bits(), size_t(q.bytesPerLine()));
  // Fills q through the view once, before timing, so the loop measures only the way from QImage to
  // grey.
  cv::cvtColor(bgr, view, cv::COLOR_BGR2BGRA);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    IplImage* g = capture::QImageToGrayIplImage(q);
    benchmark::DoNotOptimize(g->imageData);
    // The caller owns the returned image; releasing it on each pass keeps memory flat and puts the
    // release inside the timing.
    cvReleaseImage(&g);
  }
}

template <int kThreads>
void qimageToGreyRef(benchmark::State& state) {
  const Threads threads(kThreads);
  const cv::Mat bgr = capture::renderVirtualPage(1920, 1080, 4.0);
  QImage q(bgr.cols, bgr.rows, QImage::Format_RGB32);
  cv::Mat view(q.height(), q.width(), CV_8UC4, q.bits(), size_t(q.bytesPerLine()));
  cv::cvtColor(bgr, view, cv::COLOR_BGR2BGRA);
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) {
    // A fresh Mat on each pass makes the reference allocate its result too; one kept outside the
    // loop would be reused after the first pass.
    cv::Mat grey;
    cv::cvtColor(view, grey, cv::COLOR_BGRA2GRAY);
    benchmark::DoNotOptimize(grey.data);
  }
}

}  // namespace

BENCHMARK(outlineOurs)->Name("outline1080/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(outlineRef)->Name("outline1080/ref")->Unit(benchmark::kMillisecond);
// Registers four cases per conversion: 0 keeps OpenCV's current thread count, 1 pins it to one
// thread. The name must be a string literal because it is joined with the suffix by literal
// concatenation, as in "greyToQImage1080" "_1t/ref". The last line has no semicolon, so the use
// supplies it.
#define CONVERSION_PAIR(name, ours, ref)                                                    \
  BENCHMARK_TEMPLATE(ours, 0)->Name(name "/ours")->Unit(benchmark::kMillisecond);         \
  BENCHMARK_TEMPLATE(ref, 0)->Name(name "/ref")->Unit(benchmark::kMillisecond);           \
  BENCHMARK_TEMPLATE(ours, 1)->Name(name "_1t/ours")->Unit(benchmark::kMillisecond);      \
  BENCHMARK_TEMPLATE(ref, 1)->Name(name "_1t/ref")->Unit(benchmark::kMillisecond)

CONVERSION_PAIR("bgrToQImage1080", bgrToQImageOurs, bgrToQImageRef);
CONVERSION_PAIR("greyToQImage1080", greyToQImageOurs, greyToQImageRef);
CONVERSION_PAIR("qimageToGrey1080", qimageToGreyOurs, qimageToGreyRef);
