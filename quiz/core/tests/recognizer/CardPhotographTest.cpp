// The generator's fast picture steps against plain versions of the steps
// they replace: OpenCV's normal fill for the noise, a colour JPEG round trip
// of the grey frame.
#include "BlurredCardMaterial.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

// The plain steps: normal noise from cv::RNG in 16 bits, saturated back.
void referenceNoise(cv::Mat& grey, double sigma, uint32_t seed) {
  cv::Mat noise(grey.size(), CV_16S);
  cv::RNG rng(seed);
  rng.fill(noise, cv::RNG::NORMAL, 0.0, sigma);
  cv::Mat noisy;
  cv::add(grey, noise, noisy, cv::noArray(), CV_16S);
  noisy.convertTo(grey, CV_8U);
}

// The plain steps: the grey frame in three channels through a colour JPEG.
cv::Mat referenceJpeg(const cv::Mat& grey, int quality) {
  cv::Mat bgr;
  cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_QUALITY, quality});
  return cv::imdecode(jpeg, cv::IMREAD_COLOR);
}

// Largest difference of any channel of `bgr` from `grey`.
double largestDifference(const cv::Mat& bgr, const cv::Mat& grey) {
  std::vector<cv::Mat> channels;
  cv::split(bgr, channels);
  double worst = 0;
  for (const cv::Mat& c : channels) worst = std::max(worst, cv::norm(c, grey, cv::NORM_INF));
  return worst;
}

}  // namespace

TEST(CardPhotograph, GreyJpegDecodesAsTheColourJpegOfTheGreyFrame) {
  // Clean and hard shots: every quarter turn, tilt, keystone, lighting, blur,
  // noise, JPEG quality from 40 to 95.
  std::vector<cardgen::GeneratedCard> cards;
  for (int i = 0; i < 4; ++i) cards.push_back(cardgen::randomCard(uint32_t(50000 + i), 15 + 5 * i, i, true));
  cards.push_back(cardgen::randomCard(1003, 35, 1, false));
  cards[0].shot.jpegQuality = 40;
  cards[1].shot.jpegQuality = 95;
  cards[2].shot.noiseSigma = 12;
  // Smaller frames but the first: the same steps on fewer pixels.
  for (size_t i = 1; i < cards.size(); ++i) {
    cards[i].shot.frameWidth = 1296;
    cards[i].shot.frameHeight = 972;
  }
  for (const cardgen::GeneratedCard& card : cards) {
    SCOPED_TRACE("seed " + std::to_string(card.content.seed));
    cv::Mat frame = cardgen::cameraFrame(card.content, card.shot);
    cardgen::addCameraNoise(frame, card.shot.noiseSigma, card.shot.seed);
    const cv::Mat reference = referenceJpeg(frame, card.shot.jpegQuality);
    const cv::Mat grey = cardgen::photographCardGrey(card.content, card.shot);
    ASSERT_EQ(grey.type(), CV_8UC1);
    ASSERT_EQ(grey.size(), cv::Size(card.shot.frameWidth, card.shot.frameHeight));
    EXPECT_LE(largestDifference(reference, grey), 1.0);
    // The JPEG did change the frame: the comparison is of decoded pictures.
    EXPECT_GT(cv::norm(frame, grey, cv::NORM_INF), 4.0);
    if (card.content.seed == 50000) {  // the BGR frame is the grey one in three channels
      EXPECT_EQ(largestDifference(cardgen::photographCard(card.content, card.shot), grey), 0.0);
    }
    const QImage q = cardgen::toQImage(grey);
    ASSERT_EQ(q.format(), QImage::Format_RGB32);
    for (const cv::Point p : {cv::Point(0, 0), cv::Point(grey.cols / 2, grey.rows / 2),
                              cv::Point(grey.cols - 1, grey.rows - 1), cv::Point(700, 900)})
      EXPECT_EQ(q.pixel(p.x, p.y), qRgb(grey.at<uchar>(p), grey.at<uchar>(p), grey.at<uchar>(p)));
  }
}

TEST(CardPhotograph, BlurredMaterialInGreyEqualsTheColourSteps) {
  for (int i : {200, 205, 206, 211}) {  // faint, dark, low contrast; sigma 2 to 5
    cardtest::BlurredCard b = cardtest::blurredCard(i);
    SCOPED_TRACE(b.name());
    b.card.shot.frameWidth = 1296;
    b.card.shot.frameHeight = 972;
    cv::Mat frame = cardgen::cameraFrame(b.card.content, b.card.shot);
    cardgen::addCameraNoise(frame, b.card.shot.noiseSigma, b.card.shot.seed);
    cv::Mat bgr = referenceJpeg(frame, b.card.shot.jpegQuality);
    cv::GaussianBlur(bgr, bgr, cv::Size(0, 0), b.sigma);
    if (b.lowContrast) bgr.convertTo(bgr, -1, 0.6, 60.0);
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90});
    const QImage reference = cardgen::toQImage(cv::imdecode(jpeg, cv::IMREAD_COLOR));
    const QImage fast = cardtest::frameOf(b);
    ASSERT_EQ(fast.size(), reference.size());
    int worst = 0;
    for (int y = 0; y < fast.height(); ++y) {
      const QRgb* f = reinterpret_cast<const QRgb*>(fast.constScanLine(y));
      const QRgb* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
      for (int x = 0; x < fast.width(); ++x)
        worst = std::max({worst, std::abs(qRed(f[x]) - qRed(r[x])), std::abs(qGreen(f[x]) - qGreen(r[x])),
                          std::abs(qBlue(f[x]) - qBlue(r[x]))});
    }
    EXPECT_LE(worst, 1);
  }
}

TEST(CardPhotograph, NoiseIsOpenCvsFillOfTheWholeFrame) {
  // Paper, pencil and black platform next to each other: the sums saturate
  // at both ends.
  cv::Mat picture(2200, 2592, CV_8UC1);
  cv::randu(picture, 0, 256);
  picture(cv::Rect(0, 0, 2592, 300)).setTo(250);
  picture(cv::Rect(0, 300, 2592, 300)).setTo(4);
  struct Case {
    cv::Size size;
    double sigma;
    uint32_t seed;
  };
  std::vector<Case> cases{{cv::Size(2592, 1944), 12.0, 0x5bd1e995u ^ 50008u}};
  for (const cv::Size size : {cv::Size(401, 120), cv::Size(1, 7)})
    for (const double sigma : {0.7, 3.0, 7.3, 12.0})
      for (const uint32_t seed : {1u, 0x5bd1e995u ^ 50008u}) cases.push_back({size, sigma, seed});
  for (const auto& [size, sigma, seed] : cases) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " sigma " +
                 std::to_string(sigma) + " seed " + std::to_string(seed));
    const cv::Mat before = picture(cv::Rect(cv::Point(0, 250), size));
    cv::Mat fast = before.clone(), plain = before.clone();
    cardgen::addCameraNoise(fast, sigma, seed);
    referenceNoise(plain, sigma, seed);
    EXPECT_EQ(cv::norm(fast, plain, cv::NORM_INF), 0.0);
    if (size.area() > 100) {
      EXPECT_GT(cv::norm(fast, before, cv::NORM_INF), 0.0);
    }
  }
}

TEST(CardPhotograph, NoiseFollowsTheSeed) {
  const cv::Mat flat(300, 401, CV_8UC1, cv::Scalar(250));
  cv::Mat a = flat.clone(), b = flat.clone(), c = flat.clone(), none = flat.clone();
  cardgen::addCameraNoise(a, 5.0, 9);
  cardgen::addCameraNoise(b, 5.0, 9);
  cardgen::addCameraNoise(c, 5.0, 10);
  cardgen::addCameraNoise(none, 0.0, 9);
  EXPECT_EQ(cv::norm(a, b, cv::NORM_INF), 0.0);
  EXPECT_GT(cv::countNonZero(a != c), int(a.total()) / 2);
  EXPECT_EQ(cv::norm(none, flat, cv::NORM_INF), 0.0);
  // Saturated at white.
  double lo = 0, hi = 0;
  cv::minMaxLoc(a, &lo, &hi);
  EXPECT_EQ(hi, 255.0);
  EXPECT_LT(lo, 240.0);
}
