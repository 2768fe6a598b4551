#pragma once
// The reader's lighting steps on a grey card picture: even out the lighting
// against the smoothed picture, equalise (CLAHE), stretch the contrast
// (level 140 about the mean), brighten and invert; the cell picture is then
// thresholded at 122. The plain form runs the steps one by one; the fast form
// folds every per-pixel step into tables (one pass before and one after the
// equalisation) and smooths with lightingGaussian. Both give the same pixels.

#include <capture/PageOutline.h>

#include <opencv2/core.hpp>

namespace quiz {

struct CardLightingSteps {
  capture::LightingSmoothing smoothing = capture::LightingSmoothing::Median1;
  double clipLimit = 0.3;
  int brighten = 40;
  bool threshold = false;  // to 0 / 255 at 122 after the inversion
};

// 8-bit one-channel pictures only; others are left as they are.
void evenOutLightingPlain(cv::Mat& grey, const CardLightingSteps& steps);
void evenOutLightingFast(cv::Mat& grey, const CardLightingSteps& steps);

}  // namespace quiz
