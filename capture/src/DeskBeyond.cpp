#include "DeskBeyond.h"

#include "MapLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {
namespace beyond {

using maplevels::kNoColour;
// Beyond a side, a colour this much further from grey than the desk's is
// no desk (grey levels between the brightest and the darkest channel).
constexpr double kColoured = 40.0;
// A sheet at least this much further from grey than its desk is tinted.
constexpr double kTinted = 12.0;
// A soft shadow leaves a desk more than this share of its light.
constexpr double kShadowLeaves = 0.4;

struct Beyond {
    std::vector<double> spread;  // between the brightest and the darkest channel
    std::vector<double> light;   // the channels' mean
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace beyond
}  // namespace


bool deskBeyondEverySide(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &q)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return true;
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    const double diag = std::max(std::hypot(q[2].x - q[0].x, q[2].y - q[0].y), std::hypot(q[3].x - q[1].x, q[3].y - q[1].y));
    std::array<beyond::Beyond, 4> sides;
    std::vector<double> paper;  // the sheet's own colour just within its sides
    const int samples = 24;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = q[i], b = q[(i + 1) % 4];
        const cv::Point2f d = b - a;
        const float len = std::max(1e-6f, float(std::hypot(d.x, d.y)));
        cv::Point2f n(-d.y / len, d.x / len);
        if ((centre - (a + b) * 0.5f).dot(n) < 0)
            n = -n;
        for (int s = 0; s < samples; ++s) {
            const cv::Point2f p = a + d * float(0.1 + 0.8 * (s + 0.5) / samples);
            for (const double out : {-0.025, 0.015, 0.03, 0.05}) {
                const cv::Point2f o = p - n * float(out * diag);
                const int x = int(std::lround(o.x)), y = int(std::lround(o.y));
                if (x < 1 || y < 1 || x >= bgr.cols - 1 || y >= bgr.rows - 1)
                    continue;
                double c[3] = {0, 0, 0};
                for (int j = -1; j <= 1; ++j) {
                    const cv::Vec3b *row = bgr.ptr<cv::Vec3b>(y + j);
                    for (int k = -1; k <= 1; ++k)
                        for (int ch = 0; ch < 3; ++ch)
                            c[ch] += row[x + k][ch];
                }
                const double spread = (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]})) / 9.0;
                if (out < 0.0) {
                    paper.push_back(spread);
                    continue;
                }
                sides[i].spread.push_back(spread);
                sides[i].light.push_back((c[0] + c[1] + c[2]) / 27.0);
            }
        }
    }
    // Each side's usual colour and light beyond it; a side beyond which too
    // little is in view is not judged and judges no other.
    std::array<bool, 4> known{};
    std::array<double, 4> spread{}, light{};
    for (size_t i = 0; i < 4; ++i) {
        known[i] = sides[i].light.size() >= size_t(samples);
        spread[i] = beyond::median(sides[i].spread);
        light[i] = beyond::median(sides[i].light);
    }
    const double paperSpread = beyond::median(paper);
    // Against every other side: another sheet may lie beyond some of them,
    // a coloured desk beyond all.
    for (size_t i = 0; i < 4; ++i) {
        if (!known[i])
            continue;
        double mostSpread = -1.0, leastLight = 1e300;
        for (size_t k = 0; k < 4; ++k)
            if (k != i && known[k]) {
                mostSpread = std::max(mostSpread, spread[k]);
                leastLight = std::min(leastLight, light[k]);
            }
        if (mostSpread < 0.0)
            continue;
        if (mostSpread <= beyond::kNoColour && spread[i] > mostSpread + beyond::kColoured)
            return false;
        // A tinted sheet on a desk of no colour: beyond a side tinted more
        // like the sheet than like the desk lies the sheet itself.
        if (mostSpread <= beyond::kNoColour && paperSpread >= mostSpread + beyond::kTinted &&
            spread[i] - mostSpread > paperSpread - spread[i])
            return false;
        if (light[i] < beyond::kShadowLeaves * leastLight)
            return false;
    }
    return true;
}

}  // namespace capture
