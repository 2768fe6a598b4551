#pragma once
// Measures of a four-cornered outline shared by the outline steps.

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// A point's signed distance to an outline (inside positive), as
// cv::pointPolygonTest measures it, in plain arithmetic without its checks:
// within a thousandth of a pixel of it.
inline double signedDistance(const std::vector<cv::Point2f> &polygon, double x, double y)
{
    // The nearest side by its squared distance, one root at the end.
    double nearest = 1e300;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double ax = polygon[j].x, ay = polygon[j].y, bx = polygon[i].x, by = polygon[i].y;
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
        nearest = std::min(nearest, ex * ex + ey * ey);
        if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy)
            inside = !inside;
    }
    const double d = std::sqrt(nearest);
    return inside ? d : -d;
}

}  // namespace capture
