#pragma once
// Small pieces the outline's map steps share (region, print block, the
// desk and sheet beyond a side).

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace capture {
namespace maplevels {

// A desk whose channels lie at most this far apart (grey levels between the
// brightest and the darkest channel) has no colour of its own: white, grey,
// dark.
constexpr double kNoColour = 24.0;

// An odd kernel size near `v`, at least 3.
inline int oddSize(double v) { return std::max(3, int(std::lround(v))) | 1; }

// The median of an 8-bit picture.
inline int medianOf(const cv::Mat &map)
{
    std::array<int, 256> hist{};
    for (int y = 0; y < map.rows; ++y) {
        const uchar *row = map.ptr<uchar>(y);
        for (int x = 0; x < map.cols; ++x)
            ++hist[row[x]];
    }
    const int half = int(map.total() / 2);
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += hist[size_t(v)];
        if (seen > half)
            return v;
    }
    return 255;
}

// The turned box around the largest blob of a mask; false when there is
// none covering a hundredth of the mask.
inline bool largestBlobBox(const cv::Mat &mask, cv::RotatedRect *box)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    size_t largest = contours.size();
    double largestArea = 0.0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const double area = cv::contourArea(contours[i]);
        if (area > largestArea) {
            largestArea = area;
            largest = i;
        }
    }
    if (largest == contours.size() || largestArea < 0.01 * double(mask.cols) * mask.rows)
        return false;
    *box = cv::minAreaRect(contours[largest]);
    return true;
}

}  // namespace maplevels
}  // namespace capture
