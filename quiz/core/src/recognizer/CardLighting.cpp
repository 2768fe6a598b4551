/*
 * Evens out the lighting of a grey card picture in place, then inverts it and, if asked, makes it
 * black and white. The plain path runs each step over the whole picture, while the fast path folds
 * per-pixel steps into lookup tables. Pictures that are empty or not 8-bit single-channel are left
 * untouched.
 */
#include "quiz/CardLighting.h"

#include "quiz/AnswerCardImaging.h"
#include "quiz/LightingGaussian.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace quiz {

namespace {

constexpr int kContrastLevel = 140;
constexpr double kThreshold = 122.0;

// capture::blendUnevenLighting for one pixel p against its smoothed value s.
uchar blended(int p, int s) {
  // The widened float lies just under 0.7, so p = 100, s = 117 gives 106, not 107.
  const double gain = double(0.7f);
  const int v = int(double(p) + (127.0 - double(s)) * gain);
  // A result outside 0..255 becomes mid-grey 128 instead of being clamped: p = 250, s = 50 gives
  // 303 and so 128.
  return (v < 0 || v > 255) ? 128 : uchar(v);
}

// blended(p, s) at [s * 256 + p].
const std::vector<uchar>& blendTable() {
  static const std::vector<uchar> table = [] {
    std::vector<uchar> t(256 * 256);
    for (int s = 0; s < 256; ++s)
      for (int p = 0; p < 256; ++p) t[size_t(s * 256 + p)] = blended(p, s);
    return t;
  }();
  return table;
}

}  // namespace

void evenOutLightingPlain(cv::Mat& grey, const CardLightingSteps& steps) {
  if (grey.empty() || grey.type() != CV_8UC1) return;
  IplImage header = cvIplImage(grey);
  capture::correctUnevenLighting(&header, int(steps.smoothing));
  equalizeContrast(grey, steps.clipLimit);
  adjustContrast(grey, grey, kContrastLevel);
  brightenImage(grey, steps.brighten);
  cv::bitwise_not(grey, grey);
  if (steps.threshold) cv::threshold(grey, grey, kThreshold, 255, cv::THRESH_BINARY);
}

void evenOutLightingFast(cv::Mat& grey, const CardLightingSteps& steps) {
  if (grey.empty() || grey.type() != CV_8UC1) return;
  if (steps.smoothing == capture::LightingSmoothing::Gaussian101) {
    const cv::Mat smooth = lightingGaussian(grey);
    const uchar* table = blendTable().data();
    for (int y = 0; y < grey.rows; ++y) {
      uchar* p = grey.ptr<uchar>(y);
      const uchar* s = smooth.ptr<uchar>(y);
      for (int x = 0; x < grey.cols; ++x) p[x] = table[size_t(s[x]) * 256 + p[x]];
    }
  } else if (steps.smoothing == capture::LightingSmoothing::Median1) {
    // A median of aperture 1 is the picture itself.
    cv::Mat lut(1, 256, CV_8UC1);
    for (int p = 0; p < 256; ++p) lut.at<uchar>(0, p) = blended(p, p);
    cv::LUT(grey, lut, grey);
  }
  equalizeContrast(grey, steps.clipLimit);
  // contrastValue depends on the mean, so it is taken after equalizing and before the table remaps
  // the pixels.
  const double mean = cv::mean(grey)[0];
  cv::Mat lut(1, 256, CV_8UC1);
  for (int p = 0; p < 256; ++p) {
    const int brightened = cv::saturate_cast<uchar>(contrastValue(p, mean, kContrastLevel) + steps.brighten);
    const int inverted = 255 - brightened;
    // The comparison is strict, as in THRESH_BINARY: brightened 132 inverts to 123 and becomes
    // 255, while 133 inverts to 122 and becomes 0.
    lut.at<uchar>(0, p) = steps.threshold ? (inverted > kThreshold ? 255 : 0) : uchar(inverted);
  }
  cv::LUT(grey, lut, grey);
}

}  // namespace quiz
