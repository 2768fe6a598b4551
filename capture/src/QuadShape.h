#pragma once
// Measures of a four-cornered outline shared by the outline steps.

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace capture {

// The area of a four-cornered outline (either direction).
inline double quadArea(const std::array<cv::Point2f, 4> &q)
{
    double s = 0.0;
    for (size_t i = 0; i < 4; ++i)
        s += double(q[i].x) * q[(i + 1) % 4].y - double(q[(i + 1) % 4].x) * q[i].y;
    return std::fabs(s) / 2.0;
}

// The angle at `at` between its two neighbours, in degrees.
inline double cornerAngle(const cv::Point2f &prev, const cv::Point2f &at, const cv::Point2f &next)
{
    const cv::Point2f a = prev - at, b = next - at;
    const double c = (double(a.x) * b.x + double(a.y) * b.y) /
                     std::max(1e-9, double(std::hypot(a.x, a.y)) * double(std::hypot(b.x, b.y)));
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / CV_PI;
}

}  // namespace capture
