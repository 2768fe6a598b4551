// Reading one answer card from a 2592 x 1944 frame (goal: 50 ms or less,
// 1,200 cards a minute) against the same OpenCV steps run directly on
// cv::Mat, without the QImage hand-overs, the capture library's conversions
// and the reading record. "_1t" cases run both sides on one thread, "_auto"
// on the recognizer's own choice. The "cardset" cases read 30 varied cards
// (clean and hard, every size and turn) with the recognizer against its plain
// path (OpenCV's own lighting Gaussian), and give each card's median and p90.
#include "bench/CpuClocks.h"

#include "cardgen/CardGenerator.h"

#include <capture/MinAreaRect.h>
#include <quiz/AnswerCardImaging.h>
#include <quiz/AnswerCardReader.h>
#include <quiz/RecognizerThreads.h>

#include <cstdio>

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>
#include <stdexcept>

using bench::processCpuMs;

namespace {

// kThreads > 0: that many threads; 0: OpenCV's default; -1: the recognizer's automatic choice.
class Threads {
 public:
  // The initialisers run before the body, so old_ holds the count from before the change. A count
  // of 0 changes nothing and leaves set_ false.
  explicit Threads(int count) : old_(cv::getNumThreads()), set_(count != 0) {
    if (count > 0) cv::setNumThreads(count);
    else if (count < 0) quiz::applyRecognizerThreads(quiz::kAutomaticThreads);
  }
  // Puts the global OpenCV setting back, so that one case does not affect the next.
  ~Threads() {
    if (set_) cv::setNumThreads(old_);
  }

 private:
  int old_;
  bool set_;
};

// A tilted 25-row card, hard conditions, turned so that the marks lie on the
// bottom edge (the recognizer has to turn it back).
const cardgen::GeneratedCard& benchCard() {
  static const cardgen::GeneratedCard card = [] {
    cardgen::GeneratedCard c = cardgen::randomCard(7, 25, 1, true);
    c.content.extraIdColumn = -1;
    c.shot.tilt = 8.0;
    return c;
  }();
  return card;
}

const QImage& benchFrame() {
  static const QImage frame = [] {
    const QImage f = cardgen::toQImage(cardgen::photographCard(benchCard().content, benchCard().shot));
    // The frame is read once before use, so that a case never times a failing read. If this
    // throws, the static stays unset and the next call tries again.
    if (!quiz::readAnswerCard(f).read()) throw std::runtime_error("bench card not read");
    return f;
  }();
  return frame;
}

// The thread guard comes first, so the counter and all timed reads see the chosen setting until
// the function ends.
template <int kThreads>
void readOurs(benchmark::State& state) {
  const Threads threads(kThreads);
  const QImage& frame = benchFrame();
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) benchmark::DoNotOptimize(quiz::readAnswerCard(frame).studentId);
}

// ---- reference: the same steps straight on cv::Mat ----

cv::RotatedRect outline(const cv::Mat& grey, double threshold, cv::Size* small) {
  cv::Mat s, bin;
  // Keeps the proportions at a width of 1024: a 2592 x 1944 frame becomes 1024 x 768.
  const int h = std::max(1, cvRound(grey.rows * 1024.0 / grey.cols));
  cv::resize(grey, s, cv::Size(1024, h), 0, 0, cv::INTER_NEAREST);
  cv::threshold(s, bin, threshold, 255, cv::THRESH_BINARY);
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  size_t best = 0;
  for (size_t i = 1; i < contours.size(); ++i)
    if (cv::contourArea(contours[i]) > cv::contourArea(contours[best])) best = i;
  *small = s.size();
  // The rectangle is in the coordinates of the reduced image, which is why its size is handed back
  // too. With no contour at all, at() throws.
  return cv::minAreaRect(contours.at(best));
}

// Scales the upright bounding box from the reduced image to the full one, multiplying before
// dividing to keep precision: x = 100 at 1024 wide becomes 253 at 2592.
cv::Rect boxOf(const cv::RotatedRect& r, const cv::Size& small, const cv::Size& full) {
  cv::Rect b = r.boundingRect();
  b = cv::Rect(b.x * full.width / small.width, b.y * full.height / small.height,
               b.width * full.width / small.width, b.height * full.height / small.height);
  // The box of a tilted rectangle can reach past the image, and cropping with it would then throw.
  return b & cv::Rect(cv::Point(), full);
}

// Uses the reader's own angle rules, so both sides derive the turn from a rectangle in the same
// way.
double turnOf(const cv::RotatedRect& r) {
  return quiz::uprightRotation(capture::toLegacyAngle(r).angle);
}

cv::Mat turned(const cv::Mat& m, double degrees) {
  // No copy here: the result shares its pixels with m.
  if (degrees == 0) return m;
  // OpenCV counts positive angles counter-clockwise, so the minus sign makes positive degrees turn
  // clockwise.
  cv::Mat r = cv::getRotationMatrix2D(cv::Point2f(m.cols / 2.f, m.rows / 2.f), -degrees, 1.0);
  cv::Mat out;
  // The output keeps the input size, so corners that turn outside are cut off and uncovered areas
  // become black.
  cv::warpAffine(m, out, r, m.size());
  return out;
}

// Evens out the lighting of grey in place and leaves it inverted, with dark ink bright. Without
// the Gaussian, smooth is grey itself and the subtraction only compresses the range: 200 becomes
// 0.3 * 200 + 88.9 = 148.9.
void lighting(cv::Mat& grey, bool gaussian, double clip, int brighten) {
  cv::Mat smooth;
  if (gaussian) cv::GaussianBlur(grey, smooth, cv::Size(101, 101), 0);
  else smooth = grey;
  cv::Mat f;
  // Float, because the Gaussian case can fall below zero: 0 against a surround of 255 gives -89.6.
  // The conversion back clamps it.
  cv::addWeighted(grey, 1.0, smooth, -0.7, 127 * 0.7, f, CV_32F);
  f.convertTo(grey, CV_8U);
  // Tiles of about 100 pixels a side, with at least one each way for small images.
  cv::createCLAHE(clip, cv::Size(std::max(1, grey.cols / 100), std::max(1, grey.rows / 100)))
      ->apply(grey, grey);
  const double m = cv::mean(grey)[0];
  // Raises the contrast around the mean m, which itself moves only by brighten: with m = 150 and
  // brighten 40, 150 becomes 190 and 160 becomes 212.
  grey.convertTo(grey, CV_8U, 1 + 310 / 255.0, -m * 310 / 255.0 + brighten);
  cv::bitwise_not(grey, grey);
}

int strip(const cv::Mat& bin, const cv::Rect& r, std::vector<int>* centres, bool xs) {
  std::vector<std::vector<cv::Point>> contours;
  // The r.tl() offset puts the contours in coordinates of the whole image, so centres from a strip
  // can be used directly.
  cv::findContours(bin(r), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, r.tl());
  if (centres)
    for (const auto& c : contours) {
      const cv::Point2f p = cv::minAreaRect(c).center;
      centres->push_back(int(xs ? p.x : p.y));
    }
  return int(contours.size());
}

// Straightens and crops the card, finds the row and column marks on its edges, then reads the
// cells where they cross. It returns the digits of the student id, or a text with the mark counts
// when too few marks are found.
std::string referenceRead(const cv::Mat& bgra) {
  cv::Mat grey;
  cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
  cv::Size small;
  cv::RotatedRect r = outline(grey, 100, &small);
  const double t = turnOf(r);
  cv::Mat colour = turned(bgra, t);
  cv::cvtColor(colour, grey, cv::COLOR_BGRA2GRAY);
  // Turning moved the card, so the outline is searched again.
  r = outline(grey, 100, &small);
  cv::Rect b = boxOf(r, small, grey.size());
  // The margin grows with the card: 18 pixels at a long side of 1380, 26 at 2000.
  int m = std::max(b.width, b.height) * 18 / 1380;
  b = cv::Rect(b.x + m, b.y + m, b.width - 2 * m, b.height - 2 * m);
  colour = colour(b);
  // lighting writes into its argument; the clone gives it pixels of its own.
  grey = grey(b).clone();
  lighting(grey, false, 0.3, 40);
  r = outline(grey, 123, &small);
  if (turnOf(r) != 0) {
    const double t2 = turnOf(r);
    // Grey and colour must get the same turn, as the marks come from one and the cells from the
    // other.
    grey = turned(grey, t2);
    colour = turned(colour, t2);
    r = outline(grey, 123, &small);
  }
  b = boxOf(r, small, grey.size());
  m = std::max(b.width, b.height) * 35 / 1380;
  b = cv::Rect(b.x + m, b.y + m, b.width - 2 * m, b.height - 2 * m);
  colour = colour(b);
  cv::Mat marks;
  cv::resize(grey(b), marks, cv::Size(1024, cvRound(b.height * 1024.0 / b.width)), 0, 0, cv::INTER_NEAREST);
  cv::threshold(marks, marks, 122, 255, cv::THRESH_BINARY);
  cv::dilate(marks, marks, cv::Mat());
  // Five passes of the default 3 x 3 kernel after one dilation, a net loss of about four pixels on
  // each side of a blob.
  cv::erode(marks, marks, cv::Mat(), cv::Point(-1, -1), 5);
  // The counts from these three edges are dropped. The turn below is fixed and suits the bench
  // card, whose marks lie on the bottom edge.
  strip(marks, cv::Rect(marks.cols - 5, 0, 5, marks.rows), nullptr, false);
  strip(marks, cv::Rect(0, 0, marks.cols, 5), nullptr, false);
  strip(marks, cv::Rect(0, marks.rows - 5, marks.cols, 5), nullptr, false);
  // This turn carries the bottom edge to the right, where the row marks are collected, and the
  // left edge to the bottom, where the column marks are.
  cv::rotate(marks, marks, cv::ROTATE_90_COUNTERCLOCKWISE);
  cv::resize(marks, marks, cv::Size(1024, marks.rows * 1024 / marks.cols));
  std::vector<int> rows, columns;
  strip(marks, cv::Rect(marks.cols - 5, 0, 5, marks.rows), &rows, false);
  strip(marks, cv::Rect(0, marks.rows - 70, marks.cols, 70), &columns, true);
  // Contours come in no useful order, and the positions below serve as row and column numbers.
  std::sort(rows.begin(), rows.end());
  std::sort(columns.begin(), columns.end());
  cv::Mat cells;
  cv::rotate(colour, cells, cv::ROTATE_90_COUNTERCLOCKWISE);
  // The same turn and width as for marks, so the collected centres also fit this image.
  cv::resize(cells, cells, cv::Size(1024, cells.rows * 1024 / cells.cols), 0, 0, cv::INTER_NEAREST);
  // Cuts off the strips with the marks at the right and bottom; the origin stays, so the centres
  // still apply.
  cv::cvtColor(cells(cv::Rect(0, 0, cells.cols - 96, cells.rows - 44)), cells, cv::COLOR_BGRA2GRAY);
  lighting(cells, true, 0.1, 20);
  cv::threshold(cells, cells, 122, 255, cv::THRESH_BINARY);
  cv::dilate(cells, cells, cv::Mat());
  cv::erode(cells, cells, cv::Mat(), cv::Point(-1, -1), 4);
  std::vector<std::vector<cv::Point>> contours;
  std::vector<cv::Vec4i> tree;
  cv::findContours(cells, contours, tree, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
  // A negative parent marks an outer contour. Outer blobs with an area under 30 are painted out,
  // so that specks do not count as filled cells.
  for (size_t i = 0; i < contours.size(); ++i)
    if (tree[i][3] < 0 && cv::contourArea(contours[i]) < 30)
      cv::drawContours(cells, contours, int(i), cv::Scalar(0), cv::FILLED);
  std::string id;
  // The loops below index rows up to 9 and columns up to 15. The returned text cannot match an id,
  // so readRef reports it.
  if (rows.size() < 10 || columns.size() < 16)
    return "rows " + std::to_string(rows.size()) + " columns " + std::to_string(columns.size()) + " marks " +
           std::to_string(marks.cols) + "x" + std::to_string(marks.rows);
  for (int c = 12; c < 15; ++c)
    for (int d = 0; d < 10; ++d) {
      // A 30 x 25 window around the crossing, clipped to the image: column 500 and row 200 cover x
      // 485 to 514 and y 188 to 212.
      const cv::Rect cell = cv::Rect(columns[size_t(c)] - 15, rows[size_t(d)] - 12, 30, 25) &
                            cv::Rect(0, 0, cells.cols, cells.rows);
      // The row index is the digit. An empty column adds nothing and two marks in a column add two
      // digits, so the id need not have three characters.
      if (cv::countNonZero(cells(cell)) > 0) id += char('0' + d);
    }
  for (size_t row = 10; row < rows.size(); ++row)
    for (int c = 0; c < 16; ++c) {
      const cv::Rect cell = cv::Rect(columns[size_t(c)] - 15, rows[row] - 12, 30, 25) &
                            cv::Rect(0, 0, cells.cols, cells.rows);
      // Answers are counted but not recorded; this keeps the work from being optimised away.
      benchmark::DoNotOptimize(cv::countNonZero(cells(cell)));
    }
  return id;
}

template <int kThreads>
void readRef(benchmark::State& state) {
  const Threads threads(kThreads);
  const QImage& frame = benchFrame();
  // Wraps the frame's memory without a copy, which needs 32-bit pixels and the image's own line
  // stride. Dropping const is acceptable because referenceRead never writes to its input.
  const cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, const_cast<uchar*>(frame.constBits()),
                     size_t(frame.bytesPerLine()));
  // One untimed run checks the steps against the known id; a misread skips the case instead of
  // timing it.
  const std::string id = referenceRead(bgra);
  if (id != benchCard().content.studentId) {
    std::fprintf(stderr, "reference read '%s' for '%s'\n", id.c_str(), benchCard().content.studentId.c_str());
    state.SkipWithError("reference steps misread the card");
    return;
  }
  state.counters["work_threads"] = cv::getNumThreads();
  for (auto _ : state) benchmark::DoNotOptimize(referenceRead(bgra));
}

const std::vector<QImage>& cardSet() {
  static const std::vector<QImage> frames = [] {
    std::vector<QImage> f;
    for (int i = 0; i < 30; ++i) {
      // Card i = 7 gets seed 907, 25 rows, turn 1 and hard conditions. Rows cycle through 15 to
      // 35, the turn changes every five cards, and odd cards are hard.
      const cardgen::GeneratedCard c = cardgen::randomCard(uint32_t(900 + i), 15 + 5 * (i % 5), (i / 5) % 4, i % 2 == 1);
      f.push_back(cardgen::toQImage(cardgen::photographCard(c.content, c.shot)));
    }
    return f;
  }();
  return frames;
}

// Takes the vector by value because it sorts it, and picks the nearest rank: for 90 values and p =
// 0.9 the index is int(80.1 + 0.5) = 80. The vector must not be empty.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Time per card over the set; median and p90 of every card read.
template <int kThreads, quiz::LightingPath kPath>
void readSet(benchmark::State& state) {
  const Threads threads(kThreads);
  const std::vector<QImage>& frames = cardSet();
  quiz::CardReaderOptions options;
  options.lighting = kPath;
  // Samples gather over all iterations, so three passes over 30 cards give 90 values.
  std::vector<double> ms, cpu;
  for (auto _ : state) {
    double total = 0;
    for (const QImage& f : frames) {
      const double c0 = processCpuMs();
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(quiz::readAnswerCardWith(f, options).studentId);
      const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      cpu.push_back(processCpuMs() - c0);
      ms.push_back(t);
      total += t;
    }
    // Google Benchmark expects seconds, here for one card: 1200 ms over 30 cards is reported as
    // 0.04 s.
    state.SetIterationTime(total / 1000.0 / double(frames.size()));
  }
  state.counters["work_threads"] = cv::getNumThreads();
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p90_ms"] = percentile(ms, 0.9);
  // CPU time of every thread: on one thread, the card's time on a machine
  // where nothing else runs.
  state.counters["cpu_median_ms"] = percentile(cpu, 0.5);
  state.counters["cpu_p90_ms"] = percentile(cpu, 0.9);
}

}  // namespace

// UseManualTime makes the library use the value given to SetIterationTime instead of its own
// clock.
BENCHMARK(readSet<1, quiz::LightingPath::Fast>)->Name("cardset_1t/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(readSet<1, quiz::LightingPath::Reference>)->Name("cardset_1t/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(readSet<-1, quiz::LightingPath::Fast>)->Name("cardset_auto/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(readSet<-1, quiz::LightingPath::Reference>)->Name("cardset_auto/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(readOurs<-1>)->Name("card2592x1944_auto/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(readRef<-1>)->Name("card2592x1944_auto/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(readOurs<0>)->Name("card2592x1944/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(readRef<0>)->Name("card2592x1944/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(readOurs<1>)->Name("card2592x1944_1t/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(readRef<1>)->Name("card2592x1944_1t/ref")->Unit(benchmark::kMillisecond);
