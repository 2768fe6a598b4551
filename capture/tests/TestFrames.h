#pragma once
// Frames as tests look at them.

#include <opencv2/core.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

// Bottom-up BGR buffer -> top-down cv::Mat.
inline cv::Mat topDown(const std::vector<uint8_t>& bottomUp, int w, int h)
{
    cv::Mat out(h, w, CV_8UC3);
    const size_t row = size_t(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(out.ptr(y), bottomUp.data() + size_t(h - 1 - y) * row, row);
    return out;
}
