#include "capture/BookPage.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace capture {

namespace {

constexpr int kPlaces = 60;             // places across a side where its step is read
constexpr int kEndPlaces = 12;          // and more closely near each end, where a bow ends steeply
constexpr double kEndSpacing = 0.005;   // of the side, between those
constexpr double kNearSpine = 0.1;      // of the side, its stretch where the bow meets the spine
constexpr int kAllPlaces = kPlaces + 2 * kEndPlaces;
constexpr int kFirstLook = 24;          // places evenly along a side, for a first look at its bow
constexpr double kFirstLookBow = 0.5;   // of the least bow, at that first look
constexpr double kFirstLookBowEnd = 0.45;  // of a side, where its bow peaks at that first look
constexpr double kShadeShare = 0.85;    // of the paper's level along a side: in the gutter's shade
constexpr double kReach = 0.02;         // of the page's diagonal, either side of a side
constexpr double kBand = 0.004;         // of the diagonal: the edges of the pages below, beyond the page
constexpr double kLeastDrop = 12.0;     // grey levels from the paper to what lies beyond it
constexpr double kLeastFall = 3.0;      // grey levels a pixel, for a step
constexpr double kBlurredShare = 0.35;  // of a step, that it may have begun three pixels before its steepest
constexpr double kLeastBow = 0.0015;    // of the diagonal, for a side to bow
constexpr double kBowEnd = 0.4;         // of a side: the stretch near an end where its bow peaks
constexpr double kBowFromEnd = 0.05;    // of a side, at least, from that end (a bent corner is no bow)
constexpr double kBowStretch = 0.05;    // of a side, either side of a place, its step averaged over
constexpr double kOtherEnd = 0.3;       // of a side, at its end away from the bow
constexpr double kFarFromBow = 0.4;     // of the bow, at most, over the side's other end
constexpr double kTracedShare = 0.6;    // of the places, with a step read
constexpr double kOnLine = 1.5;         // pixels from a fitted line, for a place to be on it
constexpr double kStraightEnough = 0.9; // of the places on the spine's line: no colour read on its own
constexpr double kFurthest = 0.03;      // of the diagonal, that a corner moves

struct SideLine {
    cv::Point2d p, d;  // a point and the unit direction
};

bool crossing(const SideLine &a, const SideLine &b, cv::Point2d *at)
{
    const double det = a.d.x * b.d.y - a.d.y * b.d.x;
    if (std::fabs(det) < 1e-9)
        return false;
    const cv::Point2d w = b.p - a.p;
    const double s = (w.x * b.d.y - w.y * b.d.x) / det;
    *at = a.p + a.d * s;
    return true;
}

// One colour channel, or the grey (their mean) for `channel` -1, at a point
// between pixels; false outside the picture.
bool greyBetweenPixels(const cv::Mat &picture, int channel, double x, double y, double *value)
{
    if (x < 0.0 || y < 0.0 || x > picture.cols - 1.0 || y > picture.rows - 1.0)
        return false;
    const int x0 = std::min(int(x), picture.cols - 2), y0 = std::min(int(y), picture.rows - 2);
    const double fx = x - x0, fy = y - y0;
    const int cn = picture.channels(), used = std::min(cn, 3);
    const uchar *r0 = picture.ptr<uchar>(y0) + x0 * cn;
    const uchar *r1 = picture.ptr<uchar>(y0 + 1) + x0 * cn;
    const int first = channel < 0 ? 0 : std::min(channel, used - 1), last = channel < 0 ? used - 1 : first;
    double sum = 0.0;
    for (int c = first; c <= last; ++c) {
        const double top = r0[c] + fx * (r0[cn + c] - r0[c]);
        const double bottom = r1[c] + fx * (r1[cn + c] - r1[c]);
        sum += top + fy * (bottom - top);
    }
    *value = sum / (last - first + 1);
    return true;
}

// Where a side's step lies at each place along it: `along` from its start
// and `out` from the side, outward, in pixels.
struct Trace {
    std::vector<double> along, out;
    std::vector<double> paper;  // the paper's level inside the step (PaperEnd)
};

enum class Step { PaperEnd, Steepest };

// The side from a to b read across at places along it, `outward` pointing
// away from the page, no further than `reach` either side. PaperEnd: the
// step nearest the paper from the paper's own level to levels that stay
// away from it (the edges of the pages below show as a grey band between
// the paper and the cover). Steepest: the steepest step either way.
// Read in one colour `channel`, or on the grey for -1, from `first` to
// `last` of the side (beyond its ends where they lie outside 0..1); at
// `evenly` places evenly spread if given.
Trace traceSide(const cv::Mat &picture, const cv::Point2d &a, const cv::Point2d &b, const cv::Point2d &outward,
                int reach, int band, Step step, int channel = -1, double first = 0.0, double last = 1.0,
                int evenly = 0)
{
    Trace trace;
    const double length = cv::norm(b - a);
    if (length < 16.0 || reach < 3)
        return trace;
    const cv::Point2d d = (b - a) * (1.0 / length);
    cv::Point2d n(-d.y, d.x);
    if (n.dot(outward) < 0.0)
        n = -n;
    const int width = 2 * reach + 1;
    const size_t w = static_cast<size_t>(width);
    std::vector<double> raw(w), g(w), fall(w);
    const int places = evenly > 0 ? evenly : kAllPlaces;
    for (int j = 0; j < places; ++j) {
        // Closely near each end (between `first` and `last` of the side), more
        // widely between.
        const double span = last - first;
        const double share =
            evenly > 0                    ? first + span * (j + 0.5) / evenly
            : j < kEndPlaces                ? first + span * kEndSpacing * (j + 1)
            : j >= kEndPlaces + kPlaces   ? last - span * kEndSpacing * (kAllPlaces - j)
                                          : first + span * (kNearSpine + (1.0 - 2.0 * kNearSpine) *
                                                                             (j - kEndPlaces + 0.5) / kPlaces);
        const double s = length * share;
        const cv::Point2d q = a + d * s;
        // Averaged over three pixels along the side.
        bool inside = true;
        for (int k = 0; k < width && inside; ++k) {
            double sum = 0.0;
            for (int u = -1; u <= 1 && inside; ++u) {
                const cv::Point2d p = q + n * double(k - reach) + d * double(u);
                double v = 0.0;
                inside = greyBetweenPixels(picture, channel, p.x, p.y, &v);
                sum += v;
            }
            raw[size_t(k)] = sum / 3.0;
        }
        if (!inside)
            continue;
        for (int k = 0; k < width; ++k)
            g[size_t(k)] = 0.25 * raw[size_t(std::max(0, k - 1))] + 0.5 * raw[size_t(k)] +
                           0.25 * raw[size_t(std::min(width - 1, k + 1))];
        fall[0] = fall[size_t(width - 1)] = 0.0;
        for (int k = 1; k + 1 < width; ++k)
            fall[size_t(k)] = 0.5 * (g[size_t(k) - 1] - g[size_t(k) + 1]);
        int best = -1;
        double paper = 0.0;
        if (step == Step::Steepest) {
            for (int k = 2; k + 2 < width; ++k)
                if (best < 0 || std::fabs(fall[size_t(k)]) > std::fabs(fall[size_t(best)]))
                    best = k;
            if (best < 0 || std::fabs(fall[size_t(best)]) < 2.0)
                continue;
            if (fall[size_t(best)] < 0.0)
                for (double &f : fall)
                    f = -f;
        } else {
            // The paper's own level, at the inner end; in the gutter's shade
            // it may be darker than the pages below it.
            double inner[5];
            for (int k = 0; k < 5; ++k)
                inner[k] = g[size_t(k)];
            std::nth_element(inner, inner + 2, inner + 5);
            paper = inner[2];
            for (int k = 3; k + 2 < width && best < 0; ++k) {
                const double f = std::fabs(fall[size_t(k)]);
                if (f < kLeastFall || f < std::fabs(fall[size_t(k) - 1]) || f < std::fabs(fall[size_t(k) + 1]))
                    continue;
                // From the paper's level to levels that stay away from it:
                // print on the paper comes back to it.
                const double beyond = g[size_t(std::min(width - 1, k + 2 + band))];
                const double begun = std::max(kLeastDrop, kBlurredShare * std::fabs(beyond - paper));
                if (std::fabs(g[size_t(k - 3)] - paper) > begun)
                    continue;
                int near = 0;
                for (int i = k + 2; i <= std::min(width - 1, k + 2 + band); ++i)
                    near += std::fabs(g[size_t(i)] - paper) < kLeastDrop ? 1 : 0;
                if (near <= 1 && std::fabs(g[size_t(std::min(width - 1, k + 2))] - paper) >= kLeastDrop)
                    best = k;
            }
            if (best >= 0 && fall[size_t(best)] < 0.0)
                for (double &v : fall)
                    v = -v;
            if (best < 0)
                continue;
        }
        const double *f = fall.data();
        const double curve = f[best - 1] - 2.0 * f[best] + f[best + 1];
        const double shift = curve < 0.0 ? std::clamp(0.5 * (f[best - 1] - f[best + 1]) / curve, -0.5, 0.5) : 0.0;
        trace.along.push_back(s);
        trace.out.push_back(best - reach + shift);
        trace.paper.push_back(paper);
    }
    return trace;
}

// Each offset replaced by the median of it and its `reach` neighbours either
// side.
void medianAlong(std::vector<double> &out, size_t reach)
{
    const std::vector<double> in = out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        double w[5];
        int m = 0;
        for (size_t k = i >= reach ? i - reach : 0; k <= std::min(n - 1, i + reach); ++k)
            w[m++] = in[k];
        std::nth_element(w, w + m / 2, w + m);
        out[i] = w[m / 2];
    }
}

// A side's bow: the chord under its traced step (the longest stretch of
// the step's inner hull), and how far and where the step stands out beyond
// that chord.
struct Bow {
    bool read = false;
    double s0 = 0.0, o0 = 0.0, s1 = 0.0, o1 = 0.0;  // the chord's ends, along the side and outward
    double height = 0.0;                           // the most the step stands beyond the chord
    double peak = 0.0;                             // where, as a share of the side
    double farEnd = 0.0;                           // how far it stands beyond it at the other end (median)
};

Bow bowOf(const Trace &trace, double length, int places = kAllPlaces)
{
    Bow bow;
    const size_t n = trace.along.size();
    if (double(n) < kTracedShare * places || trace.along.front() > 0.1 * length ||
        trace.along.back() < 0.9 * length)
        return bow;
    std::vector<double> out = trace.out;
    // Single places misread: a few of many, none of a first look's few.
    medianAlong(out, places >= kAllPlaces ? 2 : 1);
    // The inner hull (least outward), points in order along the side.
    std::vector<size_t> hull;
    for (size_t i = 0; i < n; ++i) {
        while (hull.size() >= 2) {
            const size_t p = hull[hull.size() - 2], q = hull.back();
            const double cross = (trace.along[q] - trace.along[p]) * (out[i] - out[p]) -
                                 (out[q] - out[p]) * (trace.along[i] - trace.along[p]);
            if (cross > 0.0)
                break;
            hull.pop_back();
        }
        hull.push_back(i);
    }
    size_t first = 0;
    double span = -1.0;
    for (size_t h = 0; h + 1 < hull.size(); ++h) {
        const double w = trace.along[hull[h + 1]] - trace.along[hull[h]];
        if (w > span) {
            span = w;
            first = h;
        }
    }
    if (span < 0.5 * length)
        return bow;
    bow.s0 = trace.along[hull[first]];
    bow.o0 = out[hull[first]];
    bow.s1 = trace.along[hull[first + 1]];
    bow.o1 = out[hull[first + 1]];
    const auto chordAt = [&](double s) { return bow.o0 + (bow.o1 - bow.o0) * (s - bow.s0) / (bow.s1 - bow.s0); };
    std::vector<double> beyond(n);
    for (size_t i = 0; i < n; ++i)
        beyond[i] = out[i] - chordAt(trace.along[i]);
    // The bow's height and peak on the step averaged along a stretch of the
    // side, away from its very ends (a corner bent or misplaced hooks
    // there); how far it stands out at the other end, on the median there.
    std::vector<double> farOff;
    for (size_t i = 0; i < n; ++i) {
        if (trace.along[i] < kBowFromEnd * length || trace.along[i] > (1.0 - kBowFromEnd) * length)
            continue;
        double sum = 0.0;
        int m = 0;
        for (size_t k = 0; k < n; ++k)
            if (std::fabs(trace.along[k] - trace.along[i]) <= kBowStretch * length) {
                sum += beyond[k];
                ++m;
            }
        if (sum / m > bow.height) {
            bow.height = sum / m;
            bow.peak = trace.along[i] / length;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double at = trace.along[i] / length;
        if (bow.peak < 0.5 ? at > 1.0 - kOtherEnd : at < kOtherEnd)
            farOff.push_back(beyond[i]);
    }
    if (!farOff.empty()) {
        std::nth_element(farOff.begin(), farOff.begin() + long(farOff.size() / 2), farOff.end());
        bow.farEnd = farOff[farOff.size() / 2];
    }
    bow.read = true;
    return bow;
}

// The line o = at + slope * s through the innermost of the places (s, o):
// where the step from the paper to the pages below is missed, the step
// read is the cover's, further out.
bool innerLine(std::vector<cv::Point2d> places, double *at, double *slope)
{
    for (int round = 0; round < 4; ++round) {
        if (places.size() < size_t(kEndPlaces / 2))
            return false;
        double ms = 0.0, mo = 0.0;
        for (const cv::Point2d &p : places) {
            ms += p.x;
            mo += p.y;
        }
        ms /= double(places.size());
        mo /= double(places.size());
        double sss = 0.0, sso = 0.0;
        for (const cv::Point2d &p : places) {
            sss += (p.x - ms) * (p.x - ms);
            sso += (p.x - ms) * (p.y - mo);
        }
        if (sss <= 1e-9)
            return false;
        *slope = sso / sss;
        *at = mo - *slope * ms;
        std::vector<cv::Point2d> inner;
        for (const cv::Point2d &p : places)
            if (p.y - (*at + *slope * p.x) <= kOnLine)
                inner.push_back(p);
        if (inner.size() == places.size())
            return true;
        places.swap(inner);
    }
    return places.size() >= size_t(kEndPlaces / 2);
}

// A straight line through the traced places, most of them on it.
bool straightThrough(const Trace &trace, const cv::Point2d &a, const cv::Point2d &d, const cv::Point2d &n,
                     SideLine *line, size_t *onLine = nullptr)
{
    const size_t count = trace.along.size();
    if (double(count) < kTracedShare * kAllPlaces)
        return false;
    std::vector<cv::Point2f> points;
    for (size_t i = 0; i < count; ++i) {
        const cv::Point2d p = a + d * trace.along[i] + n * trace.out[i];
        points.emplace_back(float(p.x), float(p.y));
    }
    cv::Vec4f fitted;
    cv::fitLine(points, fitted, cv::DIST_HUBER, 0, 0.01, 0.01);
    line->d = cv::Point2d(fitted[0], fitted[1]);
    line->p = cv::Point2d(fitted[2], fitted[3]);
    const cv::Point2d normal(-line->d.y, line->d.x);
    size_t on = 0;
    for (const cv::Point2f &p : points)
        if (std::fabs((cv::Point2d(p) - line->p).dot(normal)) <= kOnLine)
            ++on;
    if (onLine)
        *onLine = on;
    return double(on) >= kTracedShare * kAllPlaces && std::fabs(line->d.dot(d)) > std::cos(3.0 * CV_PI / 180.0);
}

// Two opposite sides bowed at least `least` pixels toward the same side of
// the page, peaking within `bowEnd` of a side from it: its spine (-1 for
// none).
int spineOf(const std::array<Bow, 4> &bows, double least, double bowEnd)
{
    const auto bowed = [&](size_t i, bool towardStart) {
        const Bow &w = bows[i];
        return w.read && w.height >= least && w.farEnd <= kFarFromBow * w.height &&
               (towardStart ? w.peak <= bowEnd && w.peak >= kBowFromEnd
                            : w.peak >= 1.0 - bowEnd && w.peak <= 1.0 - kBowFromEnd);
    };
    int spine = -1;
    double strongest = 0.0;
    for (size_t i = 0; i < 2; ++i) {
        const size_t o = i + 2;
        const double both = bows[i].height + bows[o].height;
        if (bowed(i, true) && bowed(o, false) && both > strongest) {
            spine = int((i + 3) % 4);
            strongest = both;
        }
        if (bowed(i, false) && bowed(o, true) && both > strongest) {
            spine = int(i + 1);
            strongest = both;
        }
    }
    return spine;
}

}  // namespace

bool fitBookPage(const cv::Mat &picture, std::array<cv::Point2d, 4> &corners)
{
    if (picture.empty() || picture.depth() != CV_8U || picture.channels() == 2 || picture.channels() > 4 ||
        picture.cols < 8 || picture.rows < 8)
        return false;
    const double diagonal = std::max(cv::norm(corners[2] - corners[0]), cv::norm(corners[3] - corners[1]));
    const int reach = int(std::ceil(kReach * diagonal));
    const int band = std::max(3, int(std::ceil(kBand * diagonal)));
    if (reach < 4)
        return false;
    const cv::Point2d centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
    const auto outwardOf = [&](size_t i) { return (corners[i] + corners[(i + 1) % 4]) * 0.5 - centre; };

    const double least = std::max(2.0, kLeastBow * diagonal);
    // A first look at a few places: most pages are no book.
    std::array<Bow, 4> bows;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2d &a = corners[i], &b = corners[(i + 1) % 4];
        const Trace t = traceSide(picture, a, b, outwardOf(i), reach, band, Step::PaperEnd, -1, 0.0, 1.0, kFirstLook);
        bows[i] = bowOf(t, cv::norm(b - a), kFirstLook);
    }
    if (spineOf(bows, kFirstLookBow * least, kFirstLookBowEnd) < 0)
        return false;
    // Each side's bow, on the step where the paper ends.
    std::array<Trace, 4> traces;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2d &a = corners[i], &b = corners[(i + 1) % 4];
        traces[i] = traceSide(picture, a, b, outwardOf(i), reach, band, Step::PaperEnd);
        bows[i] = bowOf(traces[i], cv::norm(b - a));
    }
    const int spine = spineOf(bows, least, kBowEnd);
    if (spine < 0)
        return false;
    const size_t sp = size_t(spine), far = (sp + 2) % 4;

    const auto frameOf = [&](size_t i, cv::Point2d *d, cv::Point2d *n) {
        const cv::Point2d &a = corners[i], &b = corners[(i + 1) % 4];
        *d = (b - a) * (1.0 / std::max(1e-9, cv::norm(b - a)));
        *n = cv::Point2d(-d->y, d->x);
        if (n->dot(outwardOf(i)) < 0.0)
            *n = -*n;
    };
    std::array<SideLine, 4> lines;
    for (size_t i : {sp, far}) {
        // The spine side where the gutter's shade or the paper ends, the far
        // side where the paper ends before the pages below.
        cv::Point2d d, n;
        frameOf(i, &d, &n);
        const cv::Point2d &a = corners[i];
        lines[i] = SideLine{a, d};
        SideLine fitted;
        if (i == far) {
            // A book's far side is a straight edge of paper, unbowed.
            if (!straightThrough(traces[i], a, d, n, &fitted) || (bows[i].read && bows[i].height >= least))
                return false;
            lines[i] = fitted;
            continue;
        }
        // The gutter's shade may differ from a cloth desk in one colour
        // alone: the straightest of the grey's and each colour's steps.
        size_t most = 0;
        for (int channel = -1; channel < std::min(3, picture.channels()); ++channel) {
            size_t on = 0;
            if (picture.channels() == 1 && channel >= 0)
                break;
            const Trace t = traceSide(picture, a, corners[(i + 1) % 4], n, reach, band, Step::Steepest, channel);
            if (straightThrough(t, a, d, n, &fitted, &on) && on > most) {
                most = on;
                lines[i] = fitted;
            }
            if (double(most) >= kStraightEnough * kAllPlaces)
                break;
        }
        if (most == 0)
            return false;
    }
    for (size_t i : {(sp + 1) % 4, (sp + 3) % 4}) {
        // A bowed side: from its chord's far end to where the bow's own end
        // meets the spine.
        cv::Point2d d, n;
        frameOf(i, &d, &n);
        const cv::Point2d &a = corners[i];
        const double length = cv::norm(corners[(i + 1) % 4] - a);
        const bool spineAtStart = (i + 3) % 4 == sp;
        const Bow &w = bows[i];
        const double farS = spineAtStart ? length : 0.0;
        const cv::Point2d farPoint = a + d * farS + n * (w.o0 + (w.o1 - w.o0) * (farS - w.s0) / (w.s1 - w.s0));
        // The bow's end near the spine, read again up to where the spine now
        // lies, past the gutter's shade where it can be: where the shaded
        // paper is as grey as the pages below, no step shows.
        cv::Point2d spineEnd;
        if (!crossing(SideLine{a, d}, lines[sp], &spineEnd))
            return false;
        const double endShare = (spineEnd - a).dot(d) / length;
        const Trace t = traceSide(picture, a, corners[(i + 1) % 4], n, reach, band, Step::PaperEnd, -1,
                                  spineAtStart ? endShare : endShare - kNearSpine,
                                  spineAtStart ? endShare + kNearSpine : endShare);
        if (t.paper.empty())
            return false;
        std::vector<double> levels = traces[i].paper;
        std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
        const double paperLevel = levels[levels.size() / 2];
        std::vector<cv::Point2d> nearSpine, lit;  // along the side, outward
        for (size_t j = 0; j < t.along.size(); ++j) {
            nearSpine.emplace_back(t.along[j], t.out[j]);
            if (t.paper[j] >= kShadeShare * paperLevel)
                lit.push_back(nearSpine.back());
        }
        if (lit.size() >= kEndPlaces / 2)
            nearSpine.swap(lit);
        double at = 0.0, slope = 0.0;
        if (!innerLine(nearSpine, &at, &slope))
            return false;
        const cv::Point2d q0 = a + n * at, q1 = a + d * length + n * (at + slope * length);
        const SideLine local{q0, (q1 - q0) * (1.0 / cv::norm(q1 - q0))};
        cv::Point2d spineCorner;
        if (!crossing(local, lines[sp], &spineCorner))
            return false;
        const double span = cv::norm(spineCorner - farPoint);
        if (span < 0.5 * length)
            return false;
        lines[i] = SideLine{farPoint, (spineCorner - farPoint) * (1.0 / span)};
    }
    std::array<cv::Point2d, 4> moved;
    for (size_t i = 0; i < 4; ++i) {
        if (!crossing(lines[(i + 3) % 4], lines[i], &moved[i]) ||
            cv::norm(moved[i] - corners[i]) > kFurthest * diagonal)
            return false;
    }
    // Still a convex outline turning the same way.
    double turn = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2d u = moved[(i + 1) % 4] - moved[i], v = moved[(i + 2) % 4] - moved[(i + 1) % 4];
        const double c = u.x * v.y - u.y * v.x;
        if (i > 0 && c * turn <= 0.0)
            return false;
        turn = c;
    }
    corners = moved;
    return true;
}

}  // namespace capture
