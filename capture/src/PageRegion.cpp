#include "capture/PageRegion.h"

#include "capture/Beside.h"
#include "capture/MinAreaRect.h"
#include "capture/PageQuad.h"

#include "DeskBeyond.h"
#include "MapLevels.h"
#include "PrintBlock.h"
#include "RegionMaps.h"
#include "SideRuns.h"
#include "QuadShape.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace capture {

namespace {
namespace region {

using maplevels::medianOf;
using maplevels::oddSize;

double distance(const cv::Point2f &a, const cv::Point2f &b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A change of paper level less than this after print is closed over counts
// as flat: a desk's pattern or a cloth's weave changes by more.
constexpr int kFlatRange = 18;

// Paper and desk differ by at least this much (grey levels across the
// colour that parts them) for a side to be judged.
constexpr double kLeastContrast = 4.0;
// And a tint this strong is looked for across a side where the light alone
// does not part paper from desk, on a desk whose channels lie at most
// kNoColour apart (white, grey, dark).
constexpr double kLeastTint = 4.0;
using maplevels::kNoColour;

// How far from a pixel the grain map reads (3x3 smoothing, 5x5 range).
constexpr double kGrainReach = 3.0;

// The window of the texture map.
int textureWindow(int width) { return oddSize(width / 64.0); }

struct Maps {
    cv::Mat picture;    // the BGR picture the maps are of
    cv::Mat closed;     // BGR with print closed over
    cv::Mat texture;    // range of `closed`'s brightness in a small window
    cv::Mat grain;      // range of the picture's own brightness in a smaller one (print, a fine weave)
};

Maps paperMaps(const cv::Mat &bgr)
{
    Maps m;
    m.picture = bgr;
    const int w = bgr.cols;
    cv::Mat smooth;
    cv::blur(bgr, smooth, cv::Size(3, 3));
    const cv::Mat print = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(oddSize(w / 57.0), oddSize(w / 57.0)));
    cv::morphologyEx(smooth, m.closed, cv::MORPH_CLOSE, print);
    cv::Mat grey, fineGrey, hiFine, loFine;
    cv::cvtColor(smooth, fineGrey, cv::COLOR_BGR2GRAY);
    const cv::Mat few = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5));
    cv::dilate(fineGrey, hiFine, few);
    cv::erode(fineGrey, loFine, few);
    cv::subtract(hiFine, loFine, m.grain);
    cv::cvtColor(m.closed, grey, cv::COLOR_BGR2GRAY);
    const cv::Mat window = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(textureWindow(w), textureWindow(w)));
    cv::Mat hi, lo;
    cv::dilate(grey, hi, window);
    cv::erode(grey, lo, window);
    cv::subtract(hi, lo, m.texture);
    return m;
}

// The unit normal of side a-b pointing toward `inside`.
cv::Point2f inwardNormal(const cv::Point2f &a, const cv::Point2f &b, const cv::Point2f &inside)
{
    const cv::Point2f d = b - a;
    const float len = std::max(1e-6f, float(std::hypot(d.x, d.y)));
    cv::Point2f n(-d.y / len, d.x / len);
    const cv::Point2f mid = (a + b) * 0.5f;
    if ((inside - mid).dot(n) < 0)
        n = -n;
    return n;
}

// Bilinear value of a BGR picture's colour along `v`; false outside it.
bool colourAt(const cv::Mat &bgr, const cv::Vec3d &v, float x, float y, float *out)
{
    if (x < 0.0f || y < 0.0f || x > bgr.cols - 1.001f || y > bgr.rows - 1.001f)
        return false;
    const int x0 = int(x), y0 = int(y);
    const float fx = x - x0, fy = y - y0;
    const uchar *r0 = bgr.ptr<uchar>(y0) + 3 * x0, *r1 = bgr.ptr<uchar>(y0 + 1) + 3 * x0;
    const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
    float c[3];
    for (int ch = 0; ch < 3; ++ch)
        c[ch] = r0[ch] * w00 + r0[3 + ch] * w01 + r1[ch] * w10 + r1[3 + ch] * w11;
    *out = float(v[0] * c[0] + v[1] * c[1] + v[2] * c[2]);
    return true;
}

// Set on a thread that looks for the region beside other work: its steps
// heed it between them (the print's box, found on a thread of its own, is
// given it).
thread_local const RegionAside *aside = nullptr;

bool stopped(const RegionAside *a) { return a && a->stop.load(std::memory_order_relaxed); }

struct FitRule {
    double contrast = 0.0;   // how much paper differs from desk
    bool outermost = false;  // the sheet's edge is the outermost step, print lies further in
};

struct FittedSide {
    cv::Point2f point, direction;
    double support = 0.0;  // share of the side's samples on the fitted line
};

// A straight line through the points most of them lie on (within `tolerance`).
bool robustLine(const std::vector<cv::Point2f> &points, double tolerance, FittedSide *side, std::vector<char> *on)
{
    const size_t n = points.size();
    if (n < 8)
        return false;
    cv::RNG rng(0x5eed);
    size_t bestCount = 0;
    cv::Point2f bestA, bestB;
    for (int it = 0; it < 150; ++it) {
        const size_t i = size_t(rng.uniform(0, int(n))), j = size_t(rng.uniform(0, int(n)));
        if (distance(points[i], points[j]) < 8.0)
            continue;
        const cv::Point2f a = points[i], d = points[j] - points[i];
        const double len = std::hypot(d.x, d.y);
        size_t count = 0;
        for (const cv::Point2f &p : points)
            if (std::fabs(double(p.x - a.x) * d.y - double(p.y - a.y) * d.x) / len <= tolerance)
                ++count;
        if (count > bestCount) {
            bestCount = count;
            bestA = a;
            bestB = points[j];
        }
    }
    if (bestCount < 6)
        return false;
    cv::Point2f a = bestA, d = bestB - bestA;
    std::vector<cv::Point2f> inliers;
    for (int round = 0; round < 2; ++round) {
        const double len = std::max(1e-9, double(std::hypot(d.x, d.y)));
        inliers.clear();
        on->assign(n, 0);
        for (size_t k = 0; k < n; ++k)
            if (std::fabs(double(points[k].x - a.x) * d.y - double(points[k].y - a.y) * d.x) / len <= tolerance) {
                inliers.push_back(points[k]);
                (*on)[k] = 1;
            }
        if (inliers.size() < 6)
            return false;
        cv::Vec4f line;
        cv::fitLine(inliers, line, cv::DIST_L2, 0, 0.01, 0.01);
        d = cv::Point2f(line[0], line[1]);
        a = cv::Point2f(line[2], line[3]);
    }
    side->point = a;
    side->direction = d;
    side->support = double(inliers.size()) / double(n);
    return true;
}

bool crossing(const FittedSide &a, const FittedSide &b, cv::Point2f *at)
{
    const double det = double(a.direction.x) * b.direction.y - double(a.direction.y) * b.direction.x;
    if (std::fabs(det) < 1e-6)
        return false;
    const double t = ((double(b.point.x) - a.point.x) * b.direction.y - (double(b.point.y) - a.point.y) * b.direction.x) / det;
    *at = cv::Point2f(float(a.point.x + t * a.direction.x), float(a.point.y + t * a.direction.y));
    return true;
}

// One side fitted to the step from desk to paper near it, read across the
// colour `v` that parts paper from desk: the straight line within `reach`
// pixels along which the rise toward the page is highest (or, outside the
// print, the outermost one nearly as high), then each sample's step near
// that line and a straight line through them. False when too few of the
// side's samples find it or the edge stops along a stretch of the side.
bool fitSide(const cv::Mat &picture, const cv::Point2f &a, const cv::Point2f &b, const cv::Point2f &inside, double reach,
             double diag, const cv::Vec3d &v, const FitRule &rule, FittedSide *side)
{
    const cv::Point2f n = inwardNormal(a, b, inside);
    const cv::Point2f d = b - a;
    const double len = std::hypot(d.x, d.y);
    if (len < 16.0)
        return false;
    const cv::Point2f t = d * float(1.0 / len);
    const int L = 3;
    const int half = int(std::ceil(reach));
    const int samples = std::clamp(int(len / 2.0), 16, 240);
    const int span = 2 * half + 1, pad = half + L;
    // The rise toward the page at each offset, for each sample along the
    // side, read across the colour that parts paper from desk.
    cv::Mat rises(samples, span, CV_64F, cv::Scalar(0));
    std::vector<char> valid(size_t(samples), 0);
    std::vector<float> profile(size_t(2 * pad + 1));
    std::vector<char> seen(profile.size());
    for (int s = 0; s < samples; ++s) {
        if (s % 32 == 0 && stopped(aside))
            return false;
        const double u = 0.06 + 0.88 * (s + 0.5) / samples;
        const cv::Point2f p = a + d * float(u);
        for (int k = -pad; k <= pad; ++k) {
            float sum = 0.0f;
            bool inView = true;
            for (int j = -1; j <= 1 && inView; ++j) {
                float value = 0.0f;
                const cv::Point2f q = p + n * float(k) + t * float(j);
                inView = colourAt(picture, v, q.x, q.y, &value);
                sum += value;
            }
            profile[size_t(k + pad)] = sum / 3.0f;
            seen[size_t(k + pad)] = inView ? 1 : 0;
        }
        double *row = rises.ptr<double>(s);
        int inView = 0;
        for (int k = -half; k <= half; ++k) {
            double sum = 0.0;
            bool whole = true;
            for (int j = 1; j <= L && whole; ++j) {
                whole = seen[size_t(k + j + pad)] && seen[size_t(k - j + pad)];
                sum += profile[size_t(k + j + pad)] - profile[size_t(k - j + pad)];
            }
            row[k + half] = whole ? sum / L : 0.0;
            inView += whole ? 1 : 0;
        }
        valid[size_t(s)] = inView >= span / 4 ? 1 : 0;
    }
    // Roughly first: the straight line across the window along which the
    // rise, averaged over the whole side, is highest. The desk's grain and
    // the print average out, the page's edge does not; each rise counts at
    // most a little more than paper differs from desk, so that a line of
    // print does not outweigh the edge. Where the sheet's edge is looked for
    // outside its print, the outermost line nearly as high as the best.
    const double cap = std::max(4.0, 1.5 * rule.contrast);
    const int stride = samples > 120 ? 2 : 1;
    // A few degrees either way, in offset steps; little once the side is known.
    const int tilt = std::clamp(int(std::ceil(0.05 * len / 2.0)), 2, std::max(2, half / 2));
    const int tilts = 2 * tilt + 1;
    std::vector<double> score(size_t(span * tilts), -1e300);
    {
        // Each line's sum is gathered sample by sample (a whole row of
        // offsets at a time), the samples in the same order for every line.
        cv::Mat capped;
        cv::min(rises, cap, capped);
        cv::max(capped, -cap, capped);
        std::vector<double> sums(static_cast<size_t>(span));
        std::vector<int> counts(static_cast<size_t>(span));
        for (int ti = 0; ti < tilts; ++ti) {
            const double slope = double(ti - tilt) / samples;  // offset change per sample
            std::fill(sums.begin(), sums.end(), 0.0);
            std::fill(counts.begin(), counts.end(), 0);
            for (int s = 0; s < samples; s += stride) {
                if (!valid[size_t(s)])
                    continue;
                const int shift = int(std::lround(slope * (s - samples / 2)));
                const double *row = capped.ptr<double>(s);
                const int lo = std::max(0, -shift), hi = std::min(span, span - shift);
                for (int k = lo; k < hi; ++k) {
                    sums[size_t(k)] += row[k + shift];
                    ++counts[size_t(k)];
                }
            }
            for (int k = 0; k < span; ++k)
                if (counts[size_t(k)] * stride >= samples / 3)
                    score[size_t(ti * span + k)] = sums[size_t(k)] / counts[size_t(k)];
        }
    }
    double top = 0.0;
    int bestK = -1, bestT = 0;
    // Peaks only: a score still growing at the window's end is no edge.
    const auto peak = [&score, span](int ti, int k) {
        const double here = score[size_t(ti * span + k)];
        return k > 0 && k + 1 < span && here >= score[size_t(ti * span + k - 1)] && here >= score[size_t(ti * span + k + 1)];
    };
    for (int ti = 0; ti < tilts; ++ti)
        for (int k = 1; k + 1 < span; ++k)
            if (score[size_t(ti * span + k)] > top && peak(ti, k)) {
                top = score[size_t(ti * span + k)];
                bestK = k;
                bestT = ti;
            }
    if (bestK < 0 || top < 2.0)
        return false;
    if (rule.outermost) {
        // The outermost offset where some tilt stands clearly above the
        // window's usual (a desk's shading rises a little everywhere).
        std::vector<double> usual;
        for (int k = 0; k < span; ++k) {
            double here = -1e300;
            for (int ti = 0; ti < tilts; ++ti)
                here = std::max(here, score[size_t(ti * span + k)]);
            usual.push_back(here);
        }
        std::nth_element(usual.begin(), usual.begin() + span / 2, usual.end());
        const double base = usual[size_t(span / 2)];
        const double enough = base + std::max(3.0, std::min(0.25 * rule.contrast, 0.3 * (top - base)));
        for (int k = 0; k < bestK; ++k) {
            int at = -1;
            double here = 0.0;
            for (int ti = 0; ti < tilts; ++ti)
                if (score[size_t(ti * span + k)] > here) {
                    here = score[size_t(ti * span + k)];
                    at = ti;
                }
            if (at >= 0 && here >= enough && peak(at, k)) {
                bestK = k;
                bestT = at;
                break;
            }
        }
    }
    const double slope = double(bestT - tilt) / samples, cut = bestK - half - slope * (samples / 2);
    const double slack = 3.0;
    // Then each sample's strongest rise near that line.
    std::vector<cv::Point2f> steps;
    std::vector<double> heights;
    std::vector<int> index;  // each step's sample
    for (int s = 0; s < samples; ++s) {
        if (!valid[size_t(s)])
            continue;
        const double expect = slope * s + cut;
        const int lo = std::max(-half, int(std::floor(expect - slack))), hi = std::min(half, int(std::ceil(expect + slack)));
        const double *row = rises.ptr<double>(s);
        double best = 0.0;
        int at = lo - 1;
        for (int k = lo; k <= hi; ++k)
            if (row[k + half] > best) {
                best = row[k + half];
                at = k;
            }
        if (at < lo)
            continue;
        double offset = at;
        if (at > -half && at < half) {
            const double l = row[at - 1 + half], c = row[at + half], rr = row[at + 1 + half];
            const double den = l - 2 * c + rr;
            if (den < 0.0)
                offset += std::clamp(0.5 * (l - rr) / den, -0.5, 0.5);
        }
        const double u = 0.06 + 0.88 * (s + 0.5) / samples;
        steps.push_back(a + d * float(u) + n * float(offset));
        heights.push_back(best);
        index.push_back(s);
    }
    if (steps.size() < size_t(samples) / 2)
        return false;
    // Steps much weaker than the side's typical one are noise.
    std::vector<double> sorted = heights;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double typical = sorted[sorted.size() / 2];
    if (typical < 2.0)
        return false;
    std::vector<cv::Point2f> kept;
    std::vector<int> keptIndex;
    for (size_t i = 0; i < steps.size(); ++i)
        if (heights[i] >= 0.4 * typical) {
            kept.push_back(steps[i]);
            keptIndex.push_back(index[i]);
        }
    std::vector<char> on;
    if (!robustLine(kept, std::max(1.0, 0.0015 * diag), side, &on))
        return false;
    side->support = side->support * double(kept.size()) / double(samples);
    // The edge runs on along the side, but for its ends (SideRuns.h).
    std::vector<int> found;
    for (size_t i = 0; i < kept.size(); ++i)
        if (on[i])
            found.push_back(keptIndex[i]);
    return edgeRunsAlong(found, samples);
}

// The four sides fitted around rough corners; the corners where they meet.
bool fittedCorners(const cv::Mat &coarse, const cv::Mat &detail, double scale, double firstReach, const cv::Vec3d &colour,
                   const FitRule &rule, std::array<cv::Point2f, 4> &corners, std::array<cv::Point2f, 4> *rough,
                   const cv::Vec3d &tint = cv::Vec3d(), const FitRule &tintRule = FitRule())
{
    // Roughly on the search picture, then closely on it and on the detail
    // picture. `rough` keeps the search picture's fit.
    std::array<cv::Point2f, 4> c = corners;
    const auto fit = [&colour, &rule, &tint, &tintRule](const cv::Mat &picture, double scale, double reach, std::array<cv::Point2f, 4> *q) {
        std::array<cv::Point2f, 4> at = *q;
        for (cv::Point2f &p : at)
            p = (p + cv::Point2f(0.5f, 0.5f)) * float(scale) - cv::Point2f(0.5f, 0.5f);
        const cv::Point2f centre = (at[0] + at[1] + at[2] + at[3]) * 0.25f;
        const double diag = std::max(distance(at[0], at[2]), distance(at[1], at[3]));
        if (reach <= 0.0)
            reach = std::max(4.0, 0.006 * diag);
        std::array<FittedSide, 4> sides;
        std::array<cv::Point2f, 4> next;
        // The four sides apart, side by side where threads are free; once
        // one fails the others are not fitted.
        std::atomic<bool> failed(false);
        const auto fitSides = [&](const cv::Range &range) {
            for (int i = range.start; i < range.end && !failed; ++i) {
                if (stopped(aside)) {
                    failed = true;
                    break;
                }
                const size_t k = size_t(i);
                const auto fits = [&](const cv::Vec3d &v, const FitRule &r) {
                    return fitSide(picture, at[k], at[(k + 1) % 4], centre, reach, diag, v, r, &sides[k]) &&
                           sides[k].support >= 0.4;
                };
                // Beside a bright stretch of desk a tinted paper's step may be
                // in its tint alone.
                if (!fits(colour, rule) && !(tintRule.contrast > 0.0 && fits(tint, tintRule)))
                    failed = true;
            }
        };
        if (aside && aside->busy.load(std::memory_order_relaxed))
            fitSides(cv::Range(0, 4));
        else
            cv::parallel_for_(cv::Range(0, 4), fitSides);
        if (failed)
            return false;
        for (size_t i = 0; i < 4; ++i)
            if (!crossing(sides[(i + 3) % 4], sides[i], &next[i]) || distance(next[i], at[i]) > std::max(0.06 * diag, 2.0 * reach))
                return false;
        for (size_t i = 0; i < 4; ++i)
            (*q)[i] = (next[i] + cv::Point2f(0.5f, 0.5f)) * float(1.0 / scale) - cv::Point2f(0.5f, 0.5f);
        return true;
    };
    if (!fit(coarse, 1.0, std::max(4.0, firstReach), &c))
        return false;
    *rough = c;
    fit(coarse, 1.0, 0.0, rough);
    if (detail.data != coarse.data)
        fit(detail, scale, 0.0, &c);
    else
        c = *rough;
    corners = c;
    return true;
}

// The mean colour of `closed` in the 3x3 around a point; false outside.
bool closedColour(const Maps &m, const cv::Point2f &p, cv::Vec3f *out)
{
    const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
    if (x < 1 || y < 1 || x >= m.closed.cols - 1 || y >= m.closed.rows - 1)
        return false;
    cv::Vec3f s(0, 0, 0);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const cv::Vec3b &c = m.closed.at<cv::Vec3b>(y + j, x + i);
            s += cv::Vec3f(c[0], c[1], c[2]);
        }
    *out = s / 9.0f;
    return true;
}

cv::Vec3d paperDirection(const Maps &m, const std::array<cv::Point2f, 4> &q);

double brightness(const cv::Vec3f &c) { return (double(c[0]) + c[1] + c[2]) / 3.0; }

// A colour change with the change of light taken out: what is left of it
// once its grey part (the same in every channel) is.
cv::Vec3d tintOf(const cv::Vec3d &change)
{
    const double grey = (change[0] + change[1] + change[2]) / 3.0;
    return change - cv::Vec3d(grey, grey, grey);
}

// How far apart the desk's channels lie around an outline (the median over
// a ring beyond it): small for a white, grey or dark desk.
double deskSpread(const Maps &m, const std::array<cv::Point2f, 4> &q)
{
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    std::vector<double> spreads;
    for (const double scale : {1.2, 1.3})
        for (size_t k = 0; k < 4; ++k) {
            const cv::Point2f a = centre + (q[k] - centre) * float(scale), b = centre + (q[(k + 1) % 4] - centre) * float(scale);
            for (int s = 0; s < 32; ++s) {
                cv::Vec3f c;
                if (closedColour(m, a + (b - a) * float((s + 0.5) / 32), &c))
                    spreads.push_back(double(std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]})));
            }
        }
    if (spreads.empty())
        return 255.0;
    std::nth_element(spreads.begin(), spreads.begin() + long(spreads.size() / 2), spreads.end());
    return spreads[spreads.size() / 2];
}

// The paper's usual brightness within an outline (print closed over).
double paperBrightness(const Maps &m, const std::array<cv::Point2f, 4> &q)
{
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    std::vector<double> levels;
    for (const double scale : {0.7, 0.85})
        for (size_t k = 0; k < 4; ++k) {
            const cv::Point2f a = centre + (q[k] - centre) * float(scale), b = centre + (q[(k + 1) % 4] - centre) * float(scale);
            for (int s = 0; s < 32; ++s) {
                cv::Vec3f c;
                if (closedColour(m, a + (b - a) * float((s + 0.5) / 32), &c))
                    levels.push_back(brightness(c));
            }
        }
    if (levels.empty())
        return 255.0;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
}

// The step from paper to desk across a side at `p` (inward normal `n`),
// along `toDesk`: the levels at two depths on each side carried on to the
// side, so that a slope both sides share (a soft shadow, the light's
// fall-off) does not count.
double stepAcross(const Maps &m, const cv::Point2f &p, const cv::Point2f &n, double diag, const cv::Vec3d &toDesk)
{
    const double in1 = 0.01, in2 = 0.025, out1 = 0.015, out2 = 0.03;
    cv::Vec3f i1, i2, o1, o2;
    if (!closedColour(m, p + n * float(in1 * diag), &i1) || !closedColour(m, p + n * float(in2 * diag), &i2) ||
        !closedColour(m, p - n * float(out1 * diag), &o1) || !closedColour(m, p - n * float(out2 * diag), &o2))
        return 0.0;
    const auto level = [&toDesk](const cv::Vec3f &c) { return c[0] * toDesk[0] + c[1] * toDesk[1] + c[2] * toDesk[2]; };
    const double inside = level(i1) + (level(i1) - level(i2)) * in1 / (in2 - in1);
    const double outside = level(o1) + (level(o1) - level(o2)) * out1 / (out2 - out1);
    return outside - inside;
}

bool sidesHold(const Maps &m, const std::array<cv::Point2f, 4> &q)
{
    const cv::Size size = m.closed.size();
    const double frameArea = double(size.width) * size.height;
    const double area = quadArea(q);
    if (area < 0.025 * frameArea || area > 0.97 * frameArea)
        return false;
    std::vector<cv::Point2f> polygon(q.begin(), q.end());
    if (!cv::isContourConvex(polygon))
        return false;
    const double diag = std::max(distance(q[0], q[2]), distance(q[1], q[3]));
    double side[4];
    for (size_t i = 0; i < 4; ++i) {
        side[i] = distance(q[i], q[(i + 1) % 4]);
        const double angle = cornerAngle(q[(i + 3) % 4], q[i], q[(i + 1) % 4]);
        if (angle < 75.0 || angle > 105.0)
            return false;
        // Not beyond the picture.
        if (q[i].x < -2.0f || q[i].y < -2.0f || q[i].x > size.width + 1.0f || q[i].y > size.height + 1.0f)
            return false;
    }
    if (std::min(side[0], side[2]) < 0.85 * std::max(side[0], side[2]) ||
        std::min(side[1], side[3]) < 0.85 * std::max(side[1], side[3]))
        return false;
    const double longer = std::max(side[0] + side[2], side[1] + side[3]), shorter = std::min(side[0] + side[2], side[1] + side[3]);
    if (longer > 2.2 * shorter)
        return false;
    // Beyond each side the colour changes from paper's toward the desk's,
    // by more than a desk's own mottle does over a few pixels.
    cv::Vec3d toDesk = -paperDirection(m, q);
    const double contrast = cv::norm(toDesk);
    if (contrast < kLeastContrast)
        return false;
    toDesk /= contrast;
    const double differs = 3.0;
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    const double paperLight = paperBrightness(m, q);
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = q[i], b = q[(i + 1) % 4];
        // A side along the picture's border is the frame's, not the page's.
        const bool alongBorder = (a.x < 3 && b.x < 3) || (a.y < 3 && b.y < 3) || (a.x > size.width - 4 && b.x > size.width - 4) ||
                                 (a.y > size.height - 4 && b.y > size.height - 4);
        if (alongBorder)
            return false;
        const cv::Point2f n = inwardNormal(a, b, centre);
        const int samples = 24;
        int known = 0, desk = 0, flat = 0, inView = 0;
        for (int s = 0; s < samples; ++s) {
            const cv::Point2f p = a + (b - a) * float(0.1 + 0.8 * (s + 0.5) / samples);
            // The most paper-like of three points within (print closed over
            // may stay darker than the paper, a heading most of all).
            cv::Vec3f inside;
            if (!closedColour(m, p + n * float(0.025 * diag), &inside))
                continue;
            for (const double depth : {0.01, 0.045}) {
                cv::Vec3f other;
                if (closedColour(m, p + n * float(depth * diag), &other)) {
                    const cv::Vec3f change = inside - other;
                    if (change[0] * toDesk[0] + change[1] * toDesk[1] + change[2] * toDesk[2] > 0)
                        inside = other;
                }
            }
            ++inView;
            const cv::Point2f in = p + n * float(0.025 * diag);
            if (m.texture.at<uchar>(int(std::lround(in.y)), int(std::lround(in.x))) <= kFlatRange)
                ++flat;
            // A bare margin within: then a fine weave beyond is desk too.
            bool margin = true;
            for (const double depth : {0.01, 0.025}) {
                const cv::Point2f q = p + n * float(depth * diag);
                margin = margin && m.grain.at<uchar>(int(std::lround(q.y)), int(std::lround(q.x))) <= kFlatRange;
            }
            // Desk all the way out: at a few distances beyond the side.
            bool all = true, any = false;
            for (const double out : {0.015, 0.03, 0.05}) {
                const cv::Point2f o = p - n * float(out * diag);
                cv::Vec3f outside;
                if (!closedColour(m, o, &outside))
                    continue;
                any = true;
                const cv::Vec3f change = outside - inside;
                const cv::Point at(int(std::lround(o.x)), int(std::lround(o.y)));
                all = all && (change[0] * toDesk[0] + change[1] * toDesk[1] + change[2] * toDesk[2] >= differs ||
                              m.texture.at<uchar>(at) > kFlatRange || (margin && m.grain.at<uchar>(at) > kFlatRange));
            }
            // Under a soft shadow both sides darken alike and the step
            // across the edge stays: each side's level carried on to the
            // edge, then compared.
            if (any && !all) {
                // A shadow dims the step as much as the paper: half the
                // sheet's contrast, in the light the paper has here.
                const double light = std::min(1.0, brightness(inside) / std::max(1.0, paperLight));
                all = stepAcross(m, p, n, diag, toDesk) >= std::max(differs, 0.3 * contrast * light);
            }
            known += any ? 1 : 0;
            desk += any && all ? 1 : 0;
        }
        if (known >= samples / 4 && desk < 0.7 * known && flat >= inView / 2) {
            // The light falls off across a desk: beside a bright stretch of
            // it a warm or tinted paper may be no brighter than the desk,
            // but differs in colour as all round. Judged again by the sharp
            // step across the side in that tint alone; a slope both sides
            // share, as the light's own fall-off, is no step.
            const cv::Vec3d tint = tintOf(toDesk * contrast);
            const double tinted = cv::norm(tint);
            if (tinted >= kLeastTint && deskSpread(m, q) <= kNoColour) {
                known = desk = 0;
                for (int s = 0; s < samples; ++s) {
                    const cv::Point2f p = a + (b - a) * float(0.1 + 0.8 * (s + 0.5) / samples);
                    cv::Vec3f in, out;
                    if (!closedColour(m, p + n * float(0.025 * diag), &in) || !closedColour(m, p - n * float(0.03 * diag), &out))
                        continue;
                    ++known;
                    desk += stepAcross(m, p, n, diag, tint / tinted) >= std::max(differs, 0.5 * tinted) ? 1 : 0;
                }
            }
        }
        if (known < samples / 4 || desk < 0.7 * known || flat < inView / 2)
            return false;
    }
    // And the same desk beyond every side (DeskBeyond.h).
    return deskBeyondEverySide(m.picture, q);
}

// The colour that parts paper from desk around an outline: the median of
// the closed-over colours inside it less the median in a ring beyond it.
cv::Vec3d paperDirection(const Maps &m, const std::array<cv::Point2f, 4> &q)
{
    const cv::Point2f centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    std::vector<uchar> in[3], out[3];
    const auto take = [&m, &centre, &q](double scale, std::vector<uchar> *into) {
        for (int k = 0; k < 4; ++k) {
            const cv::Point2f a = centre + (q[size_t(k)] - centre) * float(scale);
            const cv::Point2f b = centre + (q[size_t((k + 1) % 4)] - centre) * float(scale);
            for (int s = 0; s < 32; ++s) {
                const cv::Point2f p = a + (b - a) * float((s + 0.5) / 32);
                const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
                if (x < 0 || y < 0 || x >= m.closed.cols || y >= m.closed.rows)
                    continue;
                const cv::Vec3b &c = m.closed.at<cv::Vec3b>(y, x);
                for (int ch = 0; ch < 3; ++ch)
                    into[ch].push_back(c[ch]);
            }
        }
    };
    take(0.85, in);
    take(0.7, in);
    take(1.2, out);
    take(1.3, out);
    cv::Vec3d v(1, 1, 1);
    if (!in[0].empty() && !out[0].empty()) {
        cv::Vec3d diff;
        for (int ch = 0; ch < 3; ++ch) {
            std::nth_element(in[ch].begin(), in[ch].begin() + in[ch].size() / 2, in[ch].end());
            std::nth_element(out[ch].begin(), out[ch].begin() + out[ch].size() / 2, out[ch].end());
            diff[ch] = double(in[ch][in[ch].size() / 2]) - double(out[ch][out[ch].size() / 2]);
        }
        v = diff;
    }
    return v;
}

// Four rough corners fitted and checked: the outline found, if it holds.
struct Outline {
    bool holds = false;
    std::array<cv::Point2f, 4> corners;
};

Outline fitOutline(const Maps &m, std::array<cv::Point2f, 4> corners, double firstReach, bool outermost,
                   const cv::Mat &fine, double scale)
{
    cv::Vec3d colour = paperDirection(m, corners);
    const double contrast = cv::norm(colour);
    colour = contrast >= 3.0 ? colour / contrast : cv::Vec3d(1, 1, 1) / std::sqrt(3.0);
    FitRule rule;
    rule.contrast = contrast;
    rule.outermost = outermost;
    const double spread = deskSpread(m, corners);
    // The paper's tint against a desk of no colour, the light taken out.
    cv::Vec3d tint = tintOf(paperDirection(m, corners));
    FitRule tintRule = rule;
    tintRule.contrast = cv::norm(tint);
    if (tintRule.contrast >= kLeastTint && spread <= kNoColour)
        tint /= tintRule.contrast;
    else
        tintRule.contrast = 0.0;
    std::array<cv::Point2f, 4> rough;
    if (!fittedCorners(m.picture, fine, scale, firstReach, colour, rule, corners, &rough, tint, tintRule))
        return Outline();
    // The close fit may have found a cloth's stripe beside a faint edge:
    // then the rough one, if it holds.
    if (!sidesHold(m, corners)) {
        if (!sidesHold(m, rough))
            return Outline();
        corners = rough;
    }
    return Outline{true, corners};
}

// Outlines fitted ahead on threads of their own where cores are free: the
// ones the steps below will most likely try. A step trying one takes it
// from here, the same as fitting it then.
class OutlinesAhead {
public:
    OutlinesAhead(const Maps &m, const cv::Mat &fine, double scale) : m_(m), fine_(fine), scale_(scale) {}

    void start(const std::array<cv::Point2f, 4> &corners, double firstReach, bool outermost)
    {
        auto job = std::make_unique<Job>();
        job->corners = corners;
        job->reach = firstReach;
        job->outermost = outermost;
        Job *j = job.get();
        const RegionAside *a = aside;
        job->run = std::make_unique<Beside>(
            [this, j, a] {
                aside = a;
                j->out = fitOutline(m_, j->corners, j->reach, j->outermost, fine_, scale_);
            },
            true);
        jobs_.push_back(std::move(job));
    }

    Outline fit(const std::array<cv::Point2f, 4> &corners, double firstReach, bool outermost)
    {
        for (const std::unique_ptr<Job> &j : jobs_)
            if (j->corners == corners && j->reach == firstReach && j->outermost == outermost) {
                j->run->wait();
                return j->out;
            }
        return fitOutline(m_, corners, firstReach, outermost, fine_, scale_);
    }

private:
    struct Job {
        std::array<cv::Point2f, 4> corners;
        double reach = 0.0;
        bool outermost = false;
        Outline out;
        std::unique_ptr<Beside> run;  // last: joined before the rest goes
    };
    const Maps &m_;
    const cv::Mat &fine_;
    double scale_;
    std::vector<std::unique_ptr<Job>> jobs_;
};

// An outline tried: fitted (or taken from those fitted ahead) and kept when
// larger than the best so far.
bool tryOutline(OutlinesAhead &ahead, const std::array<cv::Point2f, 4> &corners, double firstReach, bool outermost,
                std::array<cv::Point2f, 4> *best, double *bestArea)
{
    const Outline o = ahead.fit(corners, firstReach, outermost);
    if (!o.holds)
        return false;
    const double found = quadArea(o.corners);
    if (found <= *bestArea)
        return false;
    *best = o.corners;
    *bestArea = found;
    return true;
}

// The box of the print's one cluster of small dark marks; false when there
// is none (or once told to stop).
bool printBox(const cv::Mat &bgr, const RegionAside *stop, cv::RotatedRect *box)
{
    if (stopped(stop))
        return false;
    const int w = bgr.cols;
    cv::Mat least = leastChannel(bgr), closed, marks;
    cv::blur(least, least, cv::Size(3, 3));
    const cv::Mat print = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(oddSize(w / 57.0), oddSize(w / 57.0)));
    cv::morphologyEx(least, closed, cv::MORPH_CLOSE, print);
    cv::subtract(closed, least, marks);
    const double level = std::max(20.0, 4.0 * medianOf(marks));
    if (stopped(stop))
        return false;
    cv::Mat ink = marks > level;
    cv::morphologyEx(ink, ink, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(oddSize(w / 16.0), oddSize(w / 16.0))));
    return maplevels::largestBlobBox(ink, box);
}

// `printBox`, on a thread of its own where a third core is free: it reads
// the picture alone, while the flat regions are looked at.
class PrintBoxBeside {
public:
    PrintBoxBeside(const cv::Mat &bgr, const RegionAside *stop)
        : job_([this, &bgr, stop] { found_ = printBox(bgr, stop, &box_); }, cv::getNumThreads() >= 3)
    {
    }

    bool box(cv::RotatedRect *out)
    {
        job_.wait();
        *out = box_;
        return found_;
    }

private:
    cv::RotatedRect box_;
    bool found_ = false;
    Beside job_;  // last: its thread writes the two above
};

// The print's box widened by a margin: where the sheet's edges are looked
// for around its print, and how far.
void printOutline(const cv::RotatedRect &box, std::array<cv::Point2f, 4> *corners, double *reach)
{
    const double diag = std::hypot(box.size.width, box.size.height);
    const float margin = float(0.1 * diag);
    const cv::RotatedRect wide(box.center, cv::Size2f(box.size.width + 2.4f * margin, box.size.height + 2.4f * margin), box.angle);
    cv::Point2f p[4];
    wide.points(p);
    *corners = {p[0], p[1], p[2], p[3]};
    *reach = 1.4 * margin;
}

// The page around its print: on a light desk the print is the one cluster
// of small dark marks, lined up with the sheet; its box, widened by a
// margin, is where the sheet's edges are looked for.
bool pageAroundPrint(const Maps &m, const cv::Mat &bgr, OutlinesAhead &ahead, std::array<cv::Point2f, 4> *best,
                     double *bestArea, PrintBoxBeside &print)
{
    cv::RotatedRect box;
    if (!print.box(&box))
        return false;
    std::array<cv::Point2f, 4> corners;
    double reach = 0.0;
    printOutline(box, &corners, &reach);
    if (stopped(aside))
        return false;
    if (tryOutline(ahead, corners, reach, true, best, bestArea))
        return true;
    // Once more around the print with its pictures (one may part the print
    // in two), looking further in; on a plain desk only: on a patterned one
    // the print is no cluster of its own.
    return medianOf(m.texture) < kFlatRange / 2 && printBlockWithPictures(bgr, &corners, &reach) && !stopped(aside) &&
           tryOutline(ahead, corners, reach, true, best, bestArea);
}

// A region of the mask as outlines to try: its hull's four corners, and
// the same moved out by the reach of the flat map.
struct BlobOutline {
    double area = 0.0;    // the region's own
    bool usable = false;  // four-cornered enough to be tried
    std::array<cv::Point2f, 4> corners, beyond;
    double reach = 0.0, beyondReach = 0.0;
};

// The largest two regions of a mask (at least 2% of it), largest first.
std::vector<BlobOutline> blobOutlines(cv::Mat mask)
{
    const int w = mask.cols;
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(oddSize(w / 40.0), oddSize(w / 40.0)));
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, element);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<std::pair<double, size_t>> bySize;
    const double frameArea = double(mask.cols) * mask.rows;
    for (size_t i = 0; i < contours.size(); ++i) {
        const double area = std::fabs(cv::contourArea(contours[i]));
        if (area >= 0.02 * frameArea)
            bySize.emplace_back(area, i);
    }
    std::sort(bySize.begin(), bySize.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<BlobOutline> out;
    for (size_t k = 0; k < bySize.size() && k < 2; ++k) {
        BlobOutline b;
        b.area = bySize[k].first;
        std::vector<cv::Point> hull;
        cv::convexHull(contours[bySize[k].second], hull);
        if (hull.size() >= 4) {
            std::array<cv::Point2f, 4> corners = diagonalExtremes(hull, cv::minAreaRect(hull));
            const double area = quadArea(corners);
            if (area > 0.0 && b.area >= 0.7 * area && cv::contourArea(hull) <= 1.2 * area) {
                const double diag = std::max(distance(corners[0], corners[2]), distance(corners[1], corners[3]));
                b.usable = true;
                b.corners = corners;
                b.reach = 0.03 * diag;
                // The flat map reads a window around each pixel, so its
                // regions may stop short of the sheet's edge by up to that
                // window: then the sides are looked for that much further out.
                const double shrink = textureWindow(w) + kGrainReach;
                const cv::Point2f centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
                for (cv::Point2f &c : corners) {
                    const cv::Point2f away = c - centre;
                    c += away * float(0.5 * shrink * std::sqrt(2.0) / std::max(1.0, double(std::hypot(away.x, away.y))));
                }
                b.beyond = corners;
                b.beyondReach = 0.03 * diag + 0.5 * shrink;
            }
        }
        out.push_back(b);
    }
    return out;
}

// The largest few regions of a mask, each as four corners fitted on the
// detail picture and checked; the largest that holds.
bool pageOfMask(OutlinesAhead &ahead, const std::vector<BlobOutline> &blobs, std::array<cv::Point2f, 4> *best,
                double *bestArea)
{
    bool any = false;
    for (const BlobOutline &b : blobs) {
        if (b.area <= *bestArea || stopped(aside))
            break;
        if (!b.usable)
            continue;
        if (tryOutline(ahead, b.corners, b.reach, false, best, bestArea)) {
            any = true;
            continue;
        }
        any = (!stopped(aside) && tryOutline(ahead, b.beyond, b.beyondReach, false, best, bestArea)) || any;
    }
    return any;
}

}  // namespace region
}  // namespace

struct RegionMaps::Data {
    region::Maps maps;
};

RegionMaps::RegionMaps(const cv::Mat &bgr) : d_(std::make_unique<Data>())
{
    d_->maps = region::paperMaps(bgr);
}

RegionMaps::~RegionMaps() = default;

bool RegionMaps::plainDesk() const { return region::medianOf(d_->maps.texture) < region::kFlatRange / 2; }

bool RegionMaps::sidesHold(const std::array<cv::Point2f, 4> &corners) const { return region::sidesHold(d_->maps, corners); }

bool RegionMaps::findPage(PageQuad *quad, const cv::Mat &detail, const RegionAside *stop) const
{
    const region::Maps &m = d_->maps;
    const cv::Mat &bgr = m.picture;
    if (!quad || bgr.cols < 32 || bgr.rows < 32 || (!detail.empty() && detail.type() != CV_8UC3))
        return false;
    // The print's box beside the flat regions.
    region::PrintBoxBeside print(bgr, stop);
    const cv::Mat &fine = detail.empty() ? bgr : detail;
    const double scale = double(fine.cols) / bgr.cols;
    std::array<cv::Point2f, 4> corners;
    double area = 0.0;
    // The page among a cloth's pattern: a large flat area, its holes (print,
    // pictures) filled, not reaching the picture's border as the desk does.
    // Flat as paper is against this desk: a cloth's weave may be half as
    // busy as its pattern's edges, a bare margin of paper is less.
    if (region::stopped(stop))
        return false;
    const int limit = std::clamp(region::medianOf(m.texture) / 2, 6, region::kFlatRange);
    const int fineLimit = std::clamp(region::medianOf(m.grain) / 2, 6, region::kFlatRange);
    cv::Mat flat = (m.texture <= limit) & (m.grain <= fineLimit);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(flat, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    if (region::stopped(stop))
        return false;
    cv::Mat blobs = cv::Mat::zeros(flat.size(), CV_8U);
    for (size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] >= 0)
            continue;  // a hole
        const cv::Rect r = cv::boundingRect(contours[i]);
        if (r.x <= 1 || r.y <= 1 || r.x + r.width >= flat.cols - 1 || r.y + r.height >= flat.rows - 1)
            continue;  // the desk around everything
        // Drawn alone: drawing one by its index sets up the whole list.
        cv::drawContours(blobs, std::vector<std::vector<cv::Point>>{contours[i]}, 0, cv::Scalar(255), cv::FILLED);
    }
    // Beside other work (a stop to heed), without OpenCV's threads of its own.
    struct Aside {
        const RegionAside *was = region::aside;
        explicit Aside(const RegionAside *a) { region::aside = a ? a : was; }
        ~Aside() { region::aside = was; }
    } aside(stop);
    if (region::stopped(stop))
        return false;
    const std::vector<region::BlobOutline> tries = region::blobOutlines(blobs);
    region::OutlinesAhead ahead(m, fine, scale);
    if (cv::getNumThreads() >= 4) {
        // With cores to spare, the first region's outline is fitted here
        // and beside it the same moved out and the print's outline.
        if (!tries.empty() && tries[0].usable)
            ahead.start(tries[0].beyond, tries[0].beyondReach, false);
        cv::RotatedRect box;
        std::array<cv::Point2f, 4> around;
        double reach = 0.0;
        if (print.box(&box)) {
            region::printOutline(box, &around, &reach);
            ahead.start(around, reach, true);
        }
    }
    bool found = region::pageOfMask(ahead, tries, &corners, &area);
    if (region::stopped(stop))
        return false;
    // The page on a light desk: around its print, where larger.
    found = region::pageAroundPrint(m, bgr, ahead, &corners, &area, print) || found;
    if (!found || region::stopped(stop))
        return false;
    std::vector<cv::Point2f> polygon(corners.begin(), corners.end());
    quad->corners = corners;
    quad->box = legacyMinAreaRect(polygon);
    quad->area = area;
    quad->rectangular = false;
    return true;
}

bool pageSidesHold(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &corners)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return false;
    return RegionMaps(bgr).sidesHold(corners);
}

bool findPageQuadByRegion(const cv::Mat &bgr, PageQuad *quad, const cv::Mat &detail)
{
    if (!quad || bgr.empty() || bgr.type() != CV_8UC3 || bgr.cols < 32 || bgr.rows < 32)
        return false;
    if (!detail.empty() && detail.type() != CV_8UC3)
        return false;
    return RegionMaps(bgr).findPage(quad, detail);
}

}  // namespace capture
