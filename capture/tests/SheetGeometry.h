#pragma once
// A sheet's corners for the outline tests' drawn scenes.

#include <opencv2/core.hpp>

#include <array>
#include <cmath>

namespace sheettest {

using Quad = std::array<cv::Point2d, 4>;

// A sheet's corners (top-left, top-right, bottom-right, bottom-left) around a
// centre, turned by `degrees`.
inline Quad sheet(cv::Point2d centre, double width, double height, double degrees)
{
    const double a = degrees * CV_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double hw = width / 2, hh = height / 2;
    const double flat[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Quad q;
    for (size_t i = 0; i < 4; ++i)
        q[i] = centre + cv::Point2d(flat[i][0] * c - flat[i][1] * s, flat[i][0] * s + flat[i][1] * c);
    return q;
}

// A point of the sheet: u across, v down, 0..1.
inline cv::Point2d along(const Quad &q, double u, double v)
{
    const cv::Point2d top = q[0] + (q[1] - q[0]) * u, bottom = q[3] + (q[2] - q[3]) * u;
    return top + (bottom - top) * v;
}

}  // namespace sheettest
