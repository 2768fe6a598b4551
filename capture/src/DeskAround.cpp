#include "DeskAround.h"

#include <algorithm>
#include <cmath>

namespace capture {

namespace {

constexpr double kFromSide = 5.0;     // pixels past a side where the look starts (its own edge smoothed)
constexpr int kStepWindow = 8;        // pixels over which a sharp step is read
constexpr float kSharpStep = 8.0f;    // grey levels darker within the window: print, an edge onto a desk
constexpr double kLooks[] = {0.25, 0.5, 0.75};  // where along a side
constexpr double kLeastLook = 0.1;    // of the shape's diagonal: a look shorter than this tells nothing

float levelAt(const cv::Mat &level, const cv::Point2d &p, bool negative)
{
    const float v = level.at<float>(int(std::lround(p.y)), int(std::lround(p.x)));
    return negative ? 255.0f - v : v;
}

bool within(const cv::Mat &level, const cv::Point2d &p)
{
    return p.x >= 0.0 && p.y >= 0.0 && p.x <= level.cols - 1.0 && p.y <= level.rows - 1.0;
}

// Whether the look from `from` along `way` reaches the border, at least
// `least` pixels on, with no sharp step darker on its way (paper running
// out of view close to the shape may be a page's as well as a desk's).
bool clearToBorder(const cv::Mat &level, cv::Point2d from, const cv::Point2d &way, bool negative, double least)
{
    float recent[kStepWindow];
    int seen = 0;
    for (cv::Point2d p = from; within(level, p); p += way, ++seen) {
        const float v = levelAt(level, p, negative);
        const int n = std::min(seen, kStepWindow);
        float brightest = v;
        for (int i = 0; i < n; ++i)
            brightest = std::max(brightest, recent[i]);
        if (brightest - v >= kSharpStep)
            return false;
        recent[seen % kStepWindow] = v;
    }
    return seen >= least;
}

}  // namespace

bool deskReachesOut(const cv::Mat &level, const std::array<cv::Point2d, 4> &corners, bool negative)
{
    if (level.empty() || level.type() != CV_32FC1)
        return true;
    const cv::Point2d centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
    const double least = kLeastLook * std::max(cv::norm(corners[2] - corners[0]), cv::norm(corners[3] - corners[1]));
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2d a = corners[i], b = corners[(i + 1) % 4];
        const double length = cv::norm(b - a);
        if (length < 1.0)
            continue;
        cv::Point2d out(-(b - a).y / length, (b - a).x / length);
        if (out.dot((a + b) * 0.5 - centre) < 0.0)
            out = -out;
        int clear = 0;
        for (const double f : kLooks)
            clear += clearToBorder(level, a + (b - a) * f + out * kFromSide, out, negative, least) ? 1 : 0;
        if (2 * clear > int(std::size(kLooks)))
            return true;
    }
    return false;
}

}  // namespace capture
