#pragma once
// The 101 x 101 Gaussian (sigma 15.5, borders replicated) of the lighting
// correction, equal bit for bit to OpenCV's 8-bit result, in a few
// milliseconds. OpenCV rounds the kernel to 8-bit fixed-point weights (each
// direction sums to 256) and sums exactly: out = (sum_y w_y sum_x w_x p + 2^15)
// >> 16. Every partial sum is an integer below 2^24, so the sums here run in
// float, exactly, on vector units.

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>

namespace quiz {

constexpr int kLightingKernel = 101;

// Weight of offset i - 50 (one direction; they sum to 256).
const std::array<uint8_t, kLightingKernel>& lightingKernelWeights();

// The smoothed copy of an 8-bit one-channel picture; an empty picture for any
// other. Rows are shared out over OpenCV's threads.
cv::Mat lightingGaussian(const cv::Mat& grey);

// Evens out the lighting of an 8-bit one-channel picture in place as
// capture::correctUnevenLighting does with its Gaussian: v = p + (127 - s) * 0.7
// with s the smoothed picture, 128 where v leaves 0..255. False (unchanged)
// for any other picture.
bool correctLightingGaussian(cv::Mat& grey);

}  // namespace quiz
