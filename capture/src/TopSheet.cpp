#include "capture/TopSheet.h"

#include "QuadShape.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {

// Points along each side where the edge is looked for.
constexpr int kSamples = 64;
// Share of those points that must lie on the edge; and the edge must start
// at one end: 3 of the 4 points nearest it on the edge (a rule or a line of
// print stops at the page's margin).
constexpr double kCover = 0.8;
constexpr int kEnd = 4;
constexpr int kEndHits = 3;

inline int greyAt(const cv::Mat &grey, const cv::Point2f &p)
{
    const int x = cvRound(p.x), y = cvRound(p.y);
    if (x < 0 || y < 0 || x >= grey.cols || y >= grey.rows)
        return -1;
    return grey.ptr<uchar>(y)[x];
}

double cross(const cv::Point2f &a, const cv::Point2f &b) { return double(a.x) * b.y - double(a.y) * b.x; }

bool intersect(const cv::Point2f &p, const cv::Point2f &pd, const cv::Point2f &q, const cv::Point2f &qd,
               cv::Point2f *at)
{
    const double den = cross(pd, qd);
    if (std::fabs(den) < 1e-6)
        return false;
    const double t = cross(q - p, qd) / den;
    *at = p + pd * float(t);
    return true;
}

bool convex(const std::array<cv::Point2f, 4> &q)
{
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const double c = cross(q[(i + 1) % 4] - q[i], q[(i + 2) % 4] - q[(i + 1) % 4]);
        const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
        if (s == 0 || (sign != 0 && s != sign))
            return false;
        sign = s;
    }
    return true;
}

cv::Point2f inQuad(const std::array<cv::Point2f, 4> &q, double u, double v)
{
    const cv::Point2f top = q[0] + (q[1] - q[0]) * float(u);
    const cv::Point2f bottom = q[3] + (q[2] - q[3]) * float(u);
    return top + (bottom - top) * float(v);
}

// The paper's level: a high share of the grey levels over the middle of
// the outline (print is the dark few).
double paperLevel(const cv::Mat &grey, const std::array<cv::Point2f, 4> &q)
{
    std::vector<int> levels;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const int g = greyAt(grey, inQuad(q, 0.2 + 0.6 * i / 15.0, 0.2 + 0.6 * j / 15.0));
            if (g >= 0)
                levels.push_back(g);
        }
    if (levels.empty())
        return 0.0;
    const auto at = levels.begin() + long(levels.size() * 7 / 10);
    std::nth_element(levels.begin(), at, levels.end());
    return *at;
}

struct Cut {
    double cover = 0.0;
    int d0 = 0, d1 = 0;  // how far the edge lies in from the side at its two ends
    cv::Point2f normal;  // into the outline
};

// The best edge running along one side inside the outline.
Cut edgeAlongSide(const cv::Mat &grey, const std::array<cv::Point2f, 4> &q, size_t side, double paper,
                  double diagonal)
{
    Cut best;
    const cv::Point2f a = q[side], b = q[(side + 1) % 4];
    const cv::Point2f along = b - a;
    const double length = std::hypot(along.x, along.y);
    if (length < 24.0)
        return best;
    cv::Point2f n(float(-along.y / length), float(along.x / length));
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    if (n.dot(centre - a) < 0)
        n = -n;
    const double depth = std::min(n.dot(q[(side + 2) % 4] - a), n.dot(q[(side + 3) % 4] - a));
    const int most = int(0.35 * depth);
    const int least = std::max(3, int(std::lround(0.012 * diagonal)));
    if (most <= least + 2)
        return best;

    // Where along the side's normal a sheet's edge lies: paper on the inner
    // side, a darker line, shadow or desk just outside it.
    const int width = most + 1;
    std::vector<uchar> edge(size_t(kSamples * width), 0);
    // The profile along the normal from 16 pixels outside the side, its
    // running sums, the count of samples off the picture, and the least of
    // each two neighbours.
    const int span = most + 25;
    std::vector<int> profile(static_cast<size_t>(span)), pair(static_cast<size_t>(span));
    std::vector<int> sum(static_cast<size_t>(span + 1)), off(static_cast<size_t>(span + 1));
    const auto total = [&sum](int from, int to) { return sum[size_t(to + 17)] - sum[size_t(from + 16)]; };
    const auto anyOff = [&off](int from, int to) { return off[size_t(to + 17)] != off[size_t(from + 16)]; };
    const auto least2 = [&pair](int at) { return pair[size_t(at + 16)]; };
    for (int k = 0; k < kSamples; ++k) {
        const cv::Point2f s = a + along * float((k + 0.5) / kSamples);
        for (int j = 0; j < span; ++j) {
            const int g = greyAt(grey, s + n * float(j - 16));
            profile[size_t(j)] = g;
            sum[size_t(j + 1)] = sum[size_t(j)] + std::max(g, 0);
            off[size_t(j + 1)] = off[size_t(j)] + (g < 0 ? 1 : 0);
        }
        for (int j = 0; j + 1 < span; ++j)
            pair[size_t(j)] = std::min(profile[size_t(j)], profile[size_t(j + 1)]);
        uchar *row = &edge[size_t(k * width)];
        for (int d = 0; d <= most; ++d) {
            // The sheet's own margin inside its edge: blank paper, no print.
            if (anyOff(d - 2, d + 7) || anyOff(d - 12, d - 8))
                continue;
            const double in = total(d + 3, d + 6) / 4.0;
            if (in < 0.8 * paper)
                continue;
            const int valley = std::min(least2(d - 2), least2(d));
            const double step = std::max(6.0, 0.03 * in);
            if (in - valley < step)
                continue;
            const int clean = std::min({least2(d + 2), least2(d + 4), least2(d + 6)});
            if (clean < in - step)
                continue;
            const double out = total(d - 12, d - 8) / 5.0;
            // A line or a shadow with paper beyond it, or a sharp step down
            // to the desk: not the gradual shade of a book's gutter or a curl.
            if (out < valley + 2 && !(in - out >= 0.25 * in && in - valley >= 0.2 * in))
                continue;
            row[d] = 1;
        }
        // A pixel's play either way.
        uchar prev = 0;
        for (int d = 0; d <= most; ++d) {
            const uchar here = row[d];
            row[d] = uchar(here | prev | (d < most ? row[d + 1] : 0));
            prev = here;
        }
    }

    const int end = kEnd;
    const int misses = kSamples - int(std::ceil(kCover * kSamples));
    const auto score = [&](int d0, int d1, double *cover) {
        int hits = 0, first = 0, last = 0;
        for (int k = 0; k < kSamples; ++k) {
            const int d = int(std::lround(d0 + (d1 - d0) * (k + 0.5) / kSamples));
            if (!edge[size_t(k * width + d)]) {
                if (k + 1 - hits > misses)
                    return false;
                continue;
            }
            ++hits;
            first += k < end ? 1 : 0;
            last += k >= kSamples - end ? 1 : 0;
        }
        *cover = double(hits) / kSamples;
        return *cover >= kCover && (first >= kEndHits || last >= kEndHits);
    };
    const auto better = [&best](double cover, int d0, int d1) {
        return cover > best.cover + 1e-9 || (std::fabs(cover - best.cover) < 1e-9 && d0 + d1 > best.d0 + best.d1);
    };
    int bd0 = -1, bd1 = -1;
    double bestCover = 0.0;
    // The sheets lie turned by a few degrees against each other at most.
    const int slant = int(length * 0.18);
    const auto consider = [&](int d0, int d1) {
        if (d0 < 0 || d1 < 0 || d0 > most || d1 > most || std::max(d0, d1) < least)
            return;
        double cover = 0.0;
        if (score(d0, d1, &cover) && (cover > bestCover || (cover == bestCover && d0 + d1 > bd0 + bd1))) {
            bestCover = cover;
            bd0 = d0;
            bd1 = d1;
        }
    };
    // The edge starts at one end: only where the samples nearest an end
    // show an edge.
    for (int d = 0; d <= most; ++d) {
        if (edge[size_t(d)] || edge[size_t(width + d)])
            for (int other = d - slant; other <= d + slant; other += 2)
                consider(d, other);
        if (edge[size_t((kSamples - 1) * width + d)] || edge[size_t((kSamples - 2) * width + d)])
            for (int other = d - slant; other <= d + slant; other += 2)
                consider(other, d);
    }
    if (bd0 < 0)
        return best;
    best.cover = bestCover;
    best.d0 = bd0;
    best.d1 = bd1;
    for (int d0 = std::max(0, bd0 - 2); d0 <= std::min(most, bd0 + 2); ++d0)
        for (int d1 = std::max(0, bd1 - 2); d1 <= std::min(most, bd1 + 2); ++d1) {
            double cover = 0.0;
            if (std::max(d0, d1) >= least && std::abs(d1 - d0) <= slant && score(d0, d1, &cover) &&
                better(cover, d0, d1)) {
                best.cover = cover;
                best.d0 = d0;
                best.d1 = d1;
            }
        }
    best.normal = n;
    // Another sheet beyond the edge: its paper a little lighter or darker
    // than the top sheet's own margin. A rule or a picture's edge has the
    // same sheet on both sides.
    std::vector<int> beyond, margin, inner;
    for (int k = 0; k < kSamples; ++k) {
        const double t = (k + 0.5) / kSamples;
        const double d = best.d0 + (best.d1 - best.d0) * t;
        const cv::Point2f s = a + along * float(t);
        for (double j = std::max(3.0, d - 16.0); j <= d - 4.0; j += 2.0) {
            const int g = greyAt(grey, s + n * float(j));
            if (g >= 0)
                beyond.push_back(g);
        }
        for (double j = d + 4.0; j <= d + 16.0; j += 2.0) {
            const int g = greyAt(grey, s + n * float(j));
            if (g >= 0)
                margin.push_back(g);
        }
        for (double j = d + 20.0; j <= d + 32.0; j += 2.0) {
            const int g = greyAt(grey, s + n * float(j));
            if (g >= 0)
                inner.push_back(g);
        }
    }
    const auto high = [](std::vector<int> &v) {
        const auto at = v.begin() + long(v.size() * 9 / 10);
        std::nth_element(v.begin(), at, v.end());
        return double(*at);
    };
    if (beyond.size() < size_t(kSamples) / 2 || margin.empty() || inner.empty()) {
        best = Cut();
        return best;
    }
    // Bands of the same width either side of the edge, against the light's
    // own fall-off across the sheet (a band further in, carried on past the
    // edge): shading toward a dim corner is no second sheet.
    const double other = high(beyond), own = high(margin), further = high(inner);
    const double expected = own + (own - further);
    const double step = std::max(5.0, 0.02 * own);
    if (std::fabs(own - other) < step || std::fabs(expected - other) < step)
        best = Cut();
    return best;
}

}  // namespace

bool cutToTopSheet(const cv::Mat &grey, std::array<cv::Point2f, 4> &corners)
{
    if (grey.empty() || grey.type() != CV_8UC1 || !convex(corners))
        return false;
    const double area = quadArea(corners);
    const double diagonal = std::max(cv::norm(corners[2] - corners[0]), cv::norm(corners[3] - corners[1]));
    const double paper = paperLevel(grey, corners);
    if (area <= 0.0 || paper <= 0.0)
        return false;
    std::array<cv::Point2f, 4> q = corners;
    bool done[4] = {false, false, false, false};
    bool changed = false;
    for (int round = 0; round < 4; ++round) {
        Cut best;
        size_t side = 4;
        for (size_t i = 0; i < 4; ++i) {
            if (done[i])
                continue;
            const Cut c = edgeAlongSide(grey, q, i, paper, diagonal);
            if (c.cover > best.cover) {
                best = c;
                side = i;
            }
        }
        if (side == 4)
            break;
        // The side moved in to the edge; its neighbours keep their lines.
        const size_t prev = (side + 3) % 4, next = (side + 1) % 4;
        const cv::Point2f a = q[side] + best.normal * float(best.d0);
        const cv::Point2f b = q[next] + best.normal * float(best.d1);
        std::array<cv::Point2f, 4> moved = q;
        if (!intersect(a, b - a, q[prev], q[side] - q[prev], &moved[side]) ||
            !intersect(a, b - a, q[next], q[(next + 1) % 4] - q[next], &moved[next]) || !convex(moved))
            break;
        q = moved;
        done[side] = true;
        changed = true;
    }
    // The top sheet is the larger part: a strip of the sheet below beside it.
    if (!changed || quadArea(q) < 0.5 * area)
        return false;
    corners = q;
    return true;
}

}  // namespace capture
