#pragma once
// Test pictures shared by the raster operation tests, and their OpenCV view.
#include <imaging/RasterImage.h>

#include <opencv2/core.hpp>

#include <cstdint>

namespace rastertest {

// 24-bit picture of pseudo-random colours (a fixed linear congruential sequence).
RasterImage noisy(int w, int h, uint32_t seed);
// Stored rows in order, blue-green-red.
cv::Mat toMat(const RasterImage& img);
// Largest channel difference against a picture of the same size.
int maxDifference(const RasterImage& img, const cv::Mat& ref);

} // namespace rastertest
