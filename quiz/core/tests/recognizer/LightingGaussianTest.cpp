// The fast lighting Gaussian against OpenCV's own, pixel for pixel, and the
// whole reader on both paths: the same marks and refusals on every card.
#include "CardTestSupport.h"

#include <capture/PageOutline.h>
#include <quiz/AnswerCardReader.h>
#include <quiz/CardLighting.h>
#include <quiz/LightingGaussian.h>
#include <quiz/RecognizerThreads.h>

#include <gtest/gtest.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The plain reference: OpenCV's 101 x 101 Gaussian as the lighting correction calls it.
cv::Mat referenceGaussian(const cv::Mat& grey) {
  // The C headers share the Mats' pixels, so cvSmooth writes straight into `out`. The clone gives
  // it size and type and leaves the input untouched.
  cv::Mat out = grey.clone();
  IplImage in = cvIplImage(grey), o = cvIplImage(out);
  // With no sigma given OpenCV derives it from the aperture: 0.3 * ((101 - 1) * 0.5 - 1) + 0.8 =
  // 15.5.
  cvSmooth(&in, &o, CV_GAUSSIAN, 101, 101);
  return out;
}

// Pictures with flat areas, edges, full-white blocks (the largest sums) and noise.
cv::Mat testPicture(int w, int h, uint64_t seed) {
  cv::Mat m(h, w, CV_8UC1);
  cv::RNG rng(seed);
  rng.fill(m, cv::RNG::UNIFORM, 0, 256);
  // max(1, ...) keeps the block at least one pixel wide and high on a 1 x 1 picture, where w / 3
  // is 0.
  cv::rectangle(m, cv::Rect(w / 4, h / 4, std::max(1, w / 3), std::max(1, h / 3)), cv::Scalar(255), cv::FILLED);
  cv::circle(m, cv::Point(w / 2, h / 2), std::max(1, std::min(w, h) / 5), cv::Scalar(0), cv::FILLED);
  for (int y = 0; y < h; y += 2) m.at<uchar>(y, (y * 7) % w) = uchar(y % 256);
  return m;
}

// Sets OpenCV's thread count, which holds for the whole process, and puts the former one back at
// the end of the scope, also when an ASSERT leaves a test early.
class Threads {
 public:
  explicit Threads(int n) : old_(cv::getNumThreads()) { cv::setNumThreads(n); }
  ~Threads() { cv::setNumThreads(old_); }

 private:
  int old_;
};

}  // namespace

TEST(LightingGaussian, WeightsAreOpenCvsFixedPointKernel) {
  // A 101 x 1 blur of a 255 impulse gives round(255 * w / 256) = w for weights below 128.
  cv::Mat row(1, 301, CV_8UC1, cv::Scalar(0));
  // With a half width of 50 the impulse at column 150 spreads over columns 100 to 200, well inside
  // the 301, so no border value mixes in and column 100 + i holds weight i.
  row.at<uchar>(0, 150) = 255;
  cv::Mat blurred;
  cv::GaussianBlur(row, blurred, cv::Size(101, 1), 0, 0, cv::BORDER_REPLICATE);
  int sum = 0;
  for (int i = 0; i < quiz::kLightingKernel; ++i) {
    EXPECT_EQ(int(quiz::lightingKernelWeights()[size_t(i)]), int(blurred.at<uchar>(0, 100 + i))) << i;
    sum += quiz::lightingKernelWeights()[size_t(i)];
  }
  // A sum of 256 keeps flat areas at their value: 255 * 256 / 256 = 255.
  EXPECT_EQ(sum, 256);
}

TEST(LightingGaussian, EqualsOpenCvPixelForPixel) {
  // In pictures up to 50 wide or high the kernel overhangs both edges at every pixel, so the
  // border rule counts everywhere; 101 x 101 is exactly the kernel's size.
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {1, 300}, {300, 1}, {7, 5}, {64, 90}, {101, 101}, {333, 257}, {928, 1093}, {37, 1400}};
  for (const int threads : {1, 4}) {
    const Threads limit(threads);
    for (const auto& s : sizes) {
      const cv::Mat picture = testPicture(s.w, s.h, uint64_t(s.w * 1000 + s.h));
      const cv::Mat fast = quiz::lightingGaussian(picture);
      const cv::Mat plain = referenceGaussian(picture);
      ASSERT_EQ(fast.size(), plain.size());
      EXPECT_EQ(cv::countNonZero(fast != plain), 0) << s.w << "x" << s.h << " on " << threads << " threads";
    }
    // White everywhere gives the largest possible sum at every pixel; a wrapped or wrongly rounded
    // total would show as a value other than 255.
    const cv::Mat white(200, 150, CV_8UC1, cv::Scalar(255));
    EXPECT_EQ(cv::countNonZero(quiz::lightingGaussian(white) != 255), 0);
  }
}

TEST(LightingGaussian, WorksOnAPartOfALargerPicture) {
  const cv::Mat whole = testPicture(500, 400, 3);
  // The part shares the buffer of `whole`: its rows are 301 wide but 500 bytes apart, with foreign
  // pixels beyond its edges. The reference gets a compact copy, so the fast path has to honour the
  // row step and repeat the part's own border to match it.
  const cv::Mat part = whole(cv::Rect(33, 21, 301, 250));
  EXPECT_EQ(cv::countNonZero(quiz::lightingGaussian(part) != referenceGaussian(part.clone())), 0);
}

TEST(LightingGaussian, CorrectionEqualsTheCaptureLibrarys) {
  cv::Mat fast = testPicture(640, 480, 9);
  cv::Mat plain = fast.clone();
  ASSERT_TRUE(quiz::correctLightingGaussian(fast));
  IplImage header = cvIplImage(plain);
  ASSERT_TRUE(capture::correctUnevenLighting(&header, int(capture::LightingSmoothing::Gaussian101)));
  EXPECT_EQ(cv::countNonZero(fast != plain), 0);
}

TEST(LightingGaussian, RefusesOtherPictures) {
  EXPECT_TRUE(quiz::lightingGaussian(cv::Mat()).empty());
  EXPECT_TRUE(quiz::lightingGaussian(cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(9))).empty());
  cv::Mat colour(10, 10, CV_8UC3, cv::Scalar::all(9));
  // A refusal must leave the picture as it was, which the pixel below checks.
  EXPECT_FALSE(quiz::correctLightingGaussian(colour));
  EXPECT_EQ(colour.at<cv::Vec3b>(3, 3), cv::Vec3b(9, 9, 9));
}

TEST(CardLighting, FastStepsEqualThePlainSteps) {
  const struct {
    capture::LightingSmoothing smoothing;
    double clip;
    int brighten;
    bool threshold;
  } cases[] = {{capture::LightingSmoothing::Median1, 0.3, 40, false},
               {capture::LightingSmoothing::Gaussian101, 0.1, 20, true},
               {capture::LightingSmoothing::Gaussian101, 0.3, -30, false},
               {capture::LightingSmoothing::Median1, 2.0, 0, true}};
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {5, 300}, {250, 180}, {928, 1093}};
  for (const auto& c : cases)
    for (const auto& s : sizes) {
      cv::Mat fast = testPicture(s.w, s.h, uint64_t(s.w + 7 * s.h));
      // A lighting slope over the noise, as a camera gives.
      for (int y = 0; y < fast.rows; ++y)
        for (int x = 0; x < fast.cols; ++x)
          fast.at<uchar>(y, x) = cv::saturate_cast<uchar>(fast.at<uchar>(y, x) * 0.6 + x * 60.0 / fast.cols);
      // Taken after the slope is laid on, so both paths start from equal pixels. The slope cannot
      // saturate: the values stay below 255 * 0.6 + 60 = 213.
      cv::Mat plain = fast.clone();
      const quiz::CardLightingSteps steps{c.smoothing, c.clip, c.brighten, c.threshold};
      quiz::evenOutLightingFast(fast, steps);
      quiz::evenOutLightingPlain(plain, steps);
      EXPECT_EQ(cv::countNonZero(fast != plain), 0)
          << s.w << "x" << s.h << " smoothing " << int(c.smoothing) << " brighten " << c.brighten;
    }
}

namespace {

// Flattens what both paths must agree on into one string, so two readings compare with ==. The
// first word is used below to count refusals; a blank answer prints as "-" to stay visible.
std::string describe(const quiz::CardReading& r) {
  std::string s = std::string(r.read() ? "read" : "refused") + " failure " + quiz::cardFailureName(r.failure).toStdString() + " " + r.detail.toStdString() +
                  " id " + r.studentId.toStdString() + " rows " + std::to_string(r.rows) + " rotation " +
                  std::to_string(r.rotation) + " answers";
  for (const std::string& a : cardtest::answersOf(r)) s += " " + (a.empty() ? std::string("-") : a);
  return s;
}

// A tenth of the count from the environment, or of the built-in one when the variable is unset,
// not a number or not positive; at least 10. A value of 500 gives 50, a value of 40 gives 10.
int cardCount() {
  bool ok = false;
  const int n = qgetenv("QUIZ_ACCURACY_CARDS").toInt(&ok);
  return std::max(10, (ok && n > 0 ? n : QUIZ_ACCURACY_CARDS) / 10);
}

}  // namespace

TEST(LightingGaussian, ReaderGivesTheSameMarksAndRefusalsOnBothPaths) {
  // Clean and hard generated cards of every size and turn, and a few made to be refused.
  std::vector<cardgen::GeneratedCard> cards;
  const int n = cardCount();
  for (int i = 0; i < n; ++i)
    cards.push_back(cardgen::randomCard(uint32_t(7000 + i), 15 + 5 * (i % 5), (i / 5) % 4, i % 2 == 1));
  cardgen::GeneratedCard small = cardtest::cleanCard(20, "123");
  small.shot.fill = 0.25;
  cards.push_back(small);
  cardgen::GeneratedCard doubled = cardtest::cleanCard(25, "456", 2, 3.0);
  doubled.content.extraIdColumn = 1;
  doubled.content.extraIdDigit = 9;
  cards.push_back(doubled);

  // Shared work counter: next++ gives each worker an index of its own, and an index past the end
  // stops it. The cards are not changed while the workers run.
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<std::string> differences;
  int refused = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w)
    workers.emplace_back([&] {
      for (size_t i = next++; i < cards.size(); i = next++) {
        const QImage frame = cardtest::frameOf(cards[i]);
        quiz::CardReaderOptions plain;
        plain.lighting = quiz::LightingPath::Reference;
        const std::string a = describe(quiz::readAnswerCard(frame));
        const std::string b = describe(quiz::readAnswerCardWith(frame, plain));
        // Taken after both readings, so the slow part runs in parallel and the lock covers just
        // the shared list and count.
        std::lock_guard<std::mutex> guard(lock);
        if (a != b) differences.push_back("card " + std::to_string(i) + ": fast " + a + " / plain " + b);
        if (a.rfind("refused", 0) == 0) ++refused;
      }
    });
  for (auto& t : workers) t.join();
  EXPECT_TRUE(differences.empty()) << differences.size() << " cards differ, first: " << differences.front();
  EXPECT_GE(refused, 2);  // the refusals were compared too
  // Equality alone would also hold if both paths refused nearly everything; with the least 12
  // cards fewer than 6 may be refused.
  EXPECT_LT(refused, int(cards.size()) / 2);
}

TEST(RecognizerThreads, SettingsBecomeThreadCounts) {
  const int cores = std::max(1, cv::getNumberOfCPUs());
  EXPECT_EQ(quiz::recognizerThreadCount(1), 1);
  EXPECT_GE(quiz::recognizerThreadCount(quiz::kAutomaticThreads), 1);
  EXPECT_LE(quiz::recognizerThreadCount(quiz::kAutomaticThreads), std::min(cores, quiz::kMostCardThreads));
  EXPECT_LE(quiz::recognizerThreadCount(-3), quiz::kMostCardThreads);
  // An explicit setting is cut to the cores; the automatic one also to kMostCardThreads.
  EXPECT_EQ(quiz::recognizerThreadCount(1000), cores);
  // Changes nothing by itself; its destructor undoes the process-wide count that
  // applyRecognizerThreads sets.
  const Threads keep(cv::getNumThreads());
  EXPECT_EQ(quiz::applyRecognizerThreads(1), 1);
  EXPECT_EQ(cv::getNumThreads(), 1);
}

TEST(RecognizerThreads, IdleCoresFollowTheLoad) {
  // A part of a core in use counts as a whole one: 8 - 0.2 leaves 7 and 8 - 6.5 leaves 1. The
  // result stays at least 1 under overload, and a negative load leaves all 6 cores idle.
  const struct {
    int cores;
    double load;
    int idle;
  } cases[] = {{8, 0.2, 7}, {8, 0.0, 8}, {8, 6.5, 1}, {8, 30.0, 1}, {4, 1.0, 3}, {1, 0.0, 1}, {6, -1.0, 6}};
  for (const auto& c : cases) EXPECT_EQ(quiz::idleCores(c.cores, c.load), c.idle) << c.cores << " " << c.load;
}
