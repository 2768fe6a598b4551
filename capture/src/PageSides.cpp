#include "capture/PageSides.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {

constexpr double kEndsLeftOut = 0.08;   // of a side at each end: a lifted corner bends there
constexpr int kFewestPlaces = 12;       // places across a side where the step is read
constexpr int kMostPlaces = 96;
constexpr double kPlaceSpacing = 3.0;   // pixels between places
constexpr double kWeakestStep = 0.35;   // of the side's typical step, for a place to count
constexpr double kLeastRise = 0.3;      // grey levels per pixel
constexpr double kEnoughPlaces = 0.5;   // of the places, on one straight line
constexpr double kNearEnd = 0.3;        // of a side's places, its stretch near a corner

// A line n.p = rho.
struct Line {
    cv::Point2d n;
    double rho = 0.0;
};

bool meet(const Line &a, const Line &b, cv::Point2d *at)
{
    const double det = a.n.x * b.n.y - a.n.y * b.n.x;
    if (std::fabs(det) < 1e-9)
        return false;
    *at = cv::Point2d((a.rho * b.n.y - b.rho * a.n.y) / det, (a.n.x * b.rho - b.n.x * a.rho) / det);
    return true;
}

// One channel of the picture at a point between pixels; false outside it.
bool valueAt(const cv::Mat &picture, int channel, double x, double y, double *value)
{
    if (x < 0.0 || y < 0.0 || x > picture.cols - 1.0 || y > picture.rows - 1.0)
        return false;
    const int x0 = std::min(int(x), picture.cols - 2), y0 = std::min(int(y), picture.rows - 2);
    const double fx = x - x0, fy = y - y0;
    const int cn = picture.channels();
    const uchar *r0 = picture.ptr<uchar>(y0) + x0 * cn + channel;
    const uchar *r1 = picture.ptr<uchar>(y0 + 1) + x0 * cn + channel;
    const double top = r0[0] + fx * (r0[cn] - r0[0]);
    const double bottom = r1[0] + fx * (r1[cn] - r1[0]);
    *value = top + fy * (bottom - top);
    return true;
}

// The straight line through most of the points, and how many lie on it.
int fitStraight(std::vector<cv::Point2d> points, Line *line)
{
    for (int round = 0; round < 3; ++round) {
        if (points.size() < 2)
            return 0;
        cv::Point2d mean(0.0, 0.0);
        for (const cv::Point2d &p : points)
            mean += p;
        mean *= 1.0 / double(points.size());
        double sxx = 0.0, sxy = 0.0, syy = 0.0;
        for (const cv::Point2d &p : points) {
            const cv::Point2d q = p - mean;
            sxx += q.x * q.x;
            sxy += q.x * q.y;
            syy += q.y * q.y;
        }
        // The normal is the direction of least spread.
        const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
        const cv::Point2d n(-std::sin(angle), std::cos(angle));
        line->n = n;
        line->rho = n.dot(mean);
        std::vector<double> off;
        for (const cv::Point2d &p : points)
            off.push_back(std::fabs(n.dot(p) - line->rho));
        std::vector<double> sorted = off;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        const double keep = std::max(0.75, 2.5 * sorted[sorted.size() / 2]);
        std::vector<cv::Point2d> kept;
        for (size_t i = 0; i < points.size(); ++i)
            if (off[i] <= keep)
                kept.push_back(points[i]);
        if (kept.size() == points.size())
            break;
        points.swap(kept);
    }
    return int(points.size());
}

// The side from a to b refitted on the step across it, `inward` pointing to
// the page. False where no clear straight step is found.
// A side refitted: along its whole length, and near each of its ends (a
// book's page bows toward its spine: its corners lie where the sides meet
// near them).
struct Side {
    Line whole, start, end;
};

bool refitSide(const cv::Mat &picture, const cv::Point2d &a, const cv::Point2d &b, const cv::Point2d &inward,
               double band, Side *fitted)
{
    const double length = cv::norm(b - a);
    if (length < 16.0)
        return false;
    const cv::Point2d d = (b - a) * (1.0 / length);
    cv::Point2d n(-d.y, d.x);
    if (n.dot(inward) < 0.0)
        n = -n;
    const int places = std::clamp(int(length / kPlaceSpacing), kFewestPlaces, kMostPlaces);
    const int reach = int(std::ceil(band));
    const int width = 2 * reach + 1;
    const int channels = picture.channels() == 4 ? 3 : picture.channels();
    const auto placeAt = [&](int j) {
        return a + d * (length * (kEndsLeftOut + (1.0 - 2.0 * kEndsLeftOut) * (j + 0.5) / places));
    };
    // The profile across the side at a place, a little averaged along it.
    const auto profileAt = [&](int channel, int j, double *out) {
        const cv::Point2d q = placeAt(j);
        for (int k = 0; k < width; ++k) {
            double sum = 0.0;
            for (int u = -1; u <= 1; ++u) {
                const cv::Point2d p = q + n * double(k - reach) + d * double(u);
                double v = 0.0;
                if (!valueAt(picture, channel, p.x, p.y, &v))
                    return false;
                sum += v;
            }
            out[k] = sum / 3.0;
        }
        return true;
    };
    // Smoothed across the side, then the rise toward the page.
    const double sigma = std::max(1.0, band / 10.0);
    const int half = int(std::ceil(2.5 * sigma));
    std::vector<double> kernel(static_cast<size_t>(2 * half + 1));
    double total = 0.0;
    for (int i = -half; i <= half; ++i)
        total += kernel[size_t(i + half)] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double &k : kernel)
        k /= total;
    std::vector<double> profile(static_cast<size_t>(width)), acrossSide(static_cast<size_t>(width));
    const auto riseAt = [&](int channel, int j, double *out) {
        if (!profileAt(channel, j, profile.data()))
            return false;
        for (int k = 0; k < width; ++k) {
            double s = 0.0;
            for (int i = -half; i <= half; ++i)
                s += kernel[size_t(i + half)] * profile[size_t(std::clamp(k + i, 0, width - 1))];
            acrossSide[size_t(k)] = s;
        }
        out[0] = out[width - 1] = 0.0;
        for (int k = 1; k + 1 < width; ++k)
            out[k] = 0.5 * (acrossSide[size_t(k) + 1] - acrossSide[size_t(k) - 1]);
        return true;
    };
    // The channel where the side's step is steepest on average, read at a
    // few places.
    const int every = std::max(1, places / 16);
    int channel = -1;
    double typical = 0.0, sign = 1.0;
    std::vector<double> rise(static_cast<size_t>(width)), mean(static_cast<size_t>(width));
    for (int c = 0; c < channels; ++c) {
        std::fill(mean.begin(), mean.end(), 0.0);
        int counted = 0;
        for (int j = every / 2; j < places; j += every) {
            if (!riseAt(c, j, rise.data()))
                continue;
            ++counted;
            for (int k = 0; k < width; ++k)
                mean[size_t(k)] += rise[size_t(k)];
        }
        if (counted == 0)
            return false;
        // A sheet darker than a white desk steps down toward the page.
        const double up = *std::max_element(mean.begin(), mean.end()) / counted;
        const double down = -*std::min_element(mean.begin(), mean.end()) / counted;
        if (std::max(up, down) > typical) {
            typical = std::max(up, down);
            channel = c;
            sign = up >= down ? 1.0 : -1.0;
        }
    }
    if (channel < 0 || typical < kLeastRise)
        return false;
    // At each place the steepest step toward the page, to a fraction of a pixel.
    std::vector<cv::Point2d> points, first, last;
    for (int j = 0; j < places; ++j) {
        if (!riseAt(channel, j, rise.data()))
            continue;
        for (double &v : rise)
            v *= sign;
        const double *r = rise.data();
        int best = -1;
        for (int k = 1; k + 1 < width; ++k)
            if (best < 0 || r[k] > r[best])
                best = k;
        if (best <= 1 || best >= width - 2 || r[best] < kWeakestStep * typical || r[best] < kLeastRise)
            continue;
        const double curve = r[best - 1] - 2.0 * r[best] + r[best + 1];
        const double shift = curve < 0.0 ? std::clamp(0.5 * (r[best - 1] - r[best + 1]) / curve, -0.5, 0.5) : 0.0;
        points.push_back(placeAt(j) + n * (best - reach + shift));
        if (j < kNearEnd * places)
            first.push_back(points.back());
        else if (j >= (1.0 - kNearEnd) * places)
            last.push_back(points.back());
    }
    const auto fit = [&](const std::vector<cv::Point2d> &on, double share, Line *line) {
        const double least = std::max(6.0, kEnoughPlaces * share * places);
        if (double(on.size()) < least || fitStraight(on, line) < least)
            return false;
        if (line->n.dot(n) < 0.0) {
            line->n = -line->n;
            line->rho = -line->rho;
        }
        // The refitted side stays within the band along the whole side.
        return std::fabs(line->n.dot(a) - line->rho) <= band && std::fabs(line->n.dot(b) - line->rho) <= band;
    };
    if (!fit(points, 1.0, &fitted->whole))
        return false;
    if (!fit(first, kNearEnd, &fitted->start))
        fitted->start = fitted->whole;
    if (!fit(last, kNearEnd, &fitted->end))
        fitted->end = fitted->whole;
    return true;
}

}  // namespace

int refinePageSides(const cv::Mat &picture, std::array<cv::Point2d, 4> &corners, double band)
{
    if (picture.empty() || picture.depth() != CV_8U || picture.channels() == 2 || picture.channels() > 4 ||
        picture.cols < 8 || picture.rows < 8 || !(band >= 1.0))
        return 0;
    const cv::Point2d centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
    std::array<Side, 4> sides;
    std::array<bool, 4> fitted{};
    // The four sides apart, side by side where threads are free.
    cv::parallel_for_(
        cv::Range(0, 4),
        [&](const cv::Range &which) {
            for (int k = which.start; k < which.end; ++k) {
                const size_t i = size_t(k);
                const cv::Point2d &a = corners[i], &b = corners[(i + 1) % 4];
                fitted[i] = refitSide(picture, a, b, centre - (a + b) * 0.5, band, &sides[i]);
                if (fitted[i])
                    continue;
                // The side as it was.
                const cv::Point2d d = b - a;
                const double length = std::max(1e-9, cv::norm(d));
                sides[i].whole.n = cv::Point2d(-d.y / length, d.x / length);
                sides[i].whole.rho = sides[i].whole.n.dot(a);
                sides[i].start = sides[i].end = sides[i].whole;
            }
        },
        4);
    const int refitted = int(std::count(fitted.begin(), fitted.end(), true));
    if (refitted == 0)
        return 0;
    std::array<cv::Point2d, 4> moved = corners;
    for (size_t i = 0; i < 4; ++i) {
        cv::Point2d p;
        if (meet(sides[(i + 3) % 4].end, sides[i].start, &p) && cv::norm(p - corners[i]) <= 1.5 * band)
            moved[i] = p;
        else if (meet(sides[(i + 3) % 4].whole, sides[i].whole, &p) && cv::norm(p - corners[i]) <= 1.5 * band)
            moved[i] = p;
    }
    corners = moved;
    return refitted;
}

}  // namespace capture
