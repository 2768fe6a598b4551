#include "capture/PageEdges.h"

#include "capture/PageQuad.h"

#include "DeskAround.h"
#include "QuadShape.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace capture {

namespace {

// Edge directions in bins of two degrees over the full turn: the direction is
// the one toward the brighter side, so a page's four edges fall a quarter
// turn apart and the desk's thin lines (dark both ways) cancel.
constexpr int kBins = 180;
constexpr double kBinDegrees = 360.0 / kBins;
constexpr int kMaxLines = 32;     // the strongest lines kept whatever their direction
constexpr int kSectorBins = 5;    // and in every ten degrees of direction
constexpr int kPerSector = 3;     // the strongest this many
constexpr int kMostLines = 48;
constexpr int kQuarter = kBins / 4;
constexpr int kTurnSlack = 13;     // bins a page's side may turn from a quarter from its neighbour's
constexpr double kContrastOffset = 3.0;  // pixels either side of an edge where its step is read
constexpr double kPlateauOffset = 9.0;   // and where paper and desk should have levelled off
constexpr double kBrightFrom = 4.0;  // the stretch either side of a side where the brightest is read
constexpr double kBrightTo = 12.0;
constexpr double kBrightStep = 4.0;
constexpr double kLeastClear = 0.3;  // of the step across the side
constexpr double kClearEnough = 8.0; // grey levels
constexpr double kSideSupport = 0.7;  // of a side on an edge: a desk line closing a shape past a page has less
constexpr int kRunnersUp = 8;        // shapes kept for the check of what they hold
constexpr double kRingWidth = 0.05;  // of the diagonal: the desk around a shape
constexpr double kPaperAboveDesk = 3.0;  // grey levels
constexpr double kPatchy = 40.0;         // grey levels between the brightest tenth and the middle
constexpr float kPlainDesk = 1.0f;       // grey levels per pixel of a desk's middle gradient
constexpr double kPaperSpread = 12.0;    // grey levels between a sheet's middle and its brightest tenth
constexpr float kDarkerPaperLeast = 0.5f; // a sheet darker than its desk is still at least this share as light
constexpr double kClearStep = 4.0;       // grey levels of a step that is support without a crest
constexpr double kSmoothing = 2.0;       // the Gaussian smoothing before the gradients, pixels
constexpr double kRefitBand = 2.0;       // pixels either side of a side's line where it is fitted again
// A side's line going on past a corner: looked at from this many pixels
// past it, over this fraction of the shape's diagonal (at least kRunOnLeast
// pixels inside the picture), supported along this fraction.
constexpr double kRunOnGap = 4.0;
constexpr double kRunOnLength = 0.06;
constexpr double kRunOnLeast = 4.0;
constexpr double kRunOnSupport = 0.7;
constexpr double kRunOnCrests = 0.5;
// A side broken for longer than this fraction of its length has something
// lying over it: a hand holding the page.
constexpr double kLongestGap = 0.15;
constexpr double kGapClearOfEnds = 0.1;
// A dark band outside a side, read this far out (pixels), along this share
// of the side: a book's cover or a board under the sheet.
constexpr double kBoardFrom = 2.0;
constexpr double kBoardTo = 4.0;
constexpr double kBoardAlong = 0.8;

int binDistance(int a, int b)
{
    const int d = std::abs(a - b) % kBins;
    return std::min(d, kBins - d);
}

struct EdgeMap {
    cv::Mat smooth;     // CV_32F, the picture smoothed
    cv::Mat plain;      // CV_32F, the picture as it is
    cv::Mat magnitude;  // CV_32F, grey levels per pixel
    cv::Mat bin;        // CV_16S, direction bin of an edge pixel, -1 elsewhere
    std::vector<cv::Point> points;
    float ripple = 0.0f;  // the middle gradient: the desk's and the sensor's own ripple
};

// A straight edge: points p with n.p = rho, n pointing into the brighter
// side; its support sampled every pixel along d = (-n.y, n.x).
struct EdgeLine {
    int bin = 0;
    int votes = 0;
    cv::Point2d n;
    double rho = 0.0;
    double t0 = 0.0;              // the parameter of the first sample
    std::vector<int> supported;   // prefix counts of samples with an edge of the line's direction or a clear step
    std::vector<int> crests;      // prefix counts of samples with an edge of the line's direction
    std::vector<double> contrast;  // prefix sums of the step across the line
    std::vector<double> inner;     // of the brightening further inside
    std::vector<double> inside;    // of the level further inside
    std::vector<double> outer;     // of the darkening further outside
    std::vector<double> clear;     // of the brightest inside less the brightest outside
    std::vector<int> board;        // prefix counts of samples with a solid dark band just outside

    cv::Point2d d() const { return {-n.y, n.x}; }
    cv::Point2d at(double t) const { return n * rho + d() * t; }
    double param(const cv::Point2d &p) const { return p.dot(d()); }
};

// The stretch of parameters where the line crosses the picture.
bool span(const EdgeLine &line, const cv::Size &size, double *from, double *to)
{
    double lo = -1e300, hi = 1e300;
    const cv::Point2d o = line.n * line.rho, d = line.d();
    const double bounds[2][2] = {{0.0, size.width - 1.0}, {0.0, size.height - 1.0}};
    for (int axis = 0; axis < 2; ++axis) {
        const double start = axis == 0 ? o.x : o.y, step = axis == 0 ? d.x : d.y;
        if (std::fabs(step) < 1e-9) {
            if (start < bounds[axis][0] || start > bounds[axis][1])
                return false;
            continue;
        }
        double a = (bounds[axis][0] - start) / step, b = (bounds[axis][1] - start) / step;
        if (a > b)
            std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    *from = std::max(lo, *from);
    *to = std::min(hi, *to);
    return *to > *from;
}

float sampleAt(const cv::Mat &m, double x, double y)
{
    const int ix = std::clamp(cvRound(x), 0, m.cols - 1);
    const int iy = std::clamp(cvRound(y), 0, m.rows - 1);
    return m.at<float>(iy, ix);
}

// The bin of a direction in degrees: bin b holds b * kBinDegrees +- half a bin,
// so a page lying square to the camera falls in the middle of its bins.
int binOf(float degrees)
{
    return int((degrees + 0.5 * kBinDegrees) / kBinDegrees) % kBins;
}

// Each pixel's gradient in the channel where it is steepest, its strength,
// and the channels' mean smoothed and as it is.
template <int Channels>
void steepest(const cv::Mat &picture, const cv::Mat &smooth, const cv::Mat &dx, const cv::Mat &dy, cv::Mat &gx,
              cv::Mat &gy, EdgeMap &e, const cv::Range &rows)
{
    const float share = 1.0f / float(Channels);
    for (int y = rows.start; y < rows.end; ++y) {
        const float *ax = dx.ptr<float>(y), *ay = dy.ptr<float>(y), *sm = smooth.ptr<float>(y);
        const uchar *in = picture.ptr<uchar>(y);
        float *ox = gx.ptr<float>(y), *oy = gy.ptr<float>(y), *om = e.magnitude.ptr<float>(y);
        float *os = e.smooth.ptr<float>(y), *op = e.plain.ptr<float>(y);
        int x = 0;
#if CV_SIMD128
        if constexpr (Channels == 3) {
            // Four pixels at a time, the same sums and choices in the same
            // order as one at a time below.
            const cv::v_float32x4 third = cv::v_setall_f32(share);
            for (; x + 4 <= picture.cols; x += 4) {
                cv::v_float32x4 x0, x1, x2, y0, y1, y2, s0, s1, s2;
                cv::v_load_deinterleave(ax + 3 * x, x0, x1, x2);
                cv::v_load_deinterleave(ay + 3 * x, y0, y1, y2);
                cv::v_load_deinterleave(sm + 3 * x, s0, s1, s2);
                cv::v_float32x4 best = x0 * x0 + y0 * y0, bx = x0, by = y0;
                const cv::v_float32x4 m1 = x1 * x1 + y1 * y1;
                const cv::v_float32x4 steeper1 = m1 > best;
                best = cv::v_select(steeper1, m1, best);
                bx = cv::v_select(steeper1, x1, bx);
                by = cv::v_select(steeper1, y1, by);
                const cv::v_float32x4 m2 = x2 * x2 + y2 * y2;
                const cv::v_float32x4 steeper2 = m2 > best;
                best = cv::v_select(steeper2, m2, best);
                bx = cv::v_select(steeper2, x2, bx);
                by = cv::v_select(steeper2, y2, by);
                cv::v_store(ox + x, bx);
                cv::v_store(oy + x, by);
                cv::v_store(om + x, cv::v_sqrt(best));
                cv::v_store(os + x, ((s0 + s1) + s2) * third);
                for (int k = x; k < x + 4; ++k)
                    op[k] = float(int(in[3 * k]) + int(in[3 * k + 1]) + int(in[3 * k + 2])) * share;
            }
        }
#endif
        for (; x < picture.cols; ++x) {
            float best = -1.0f, bx = 0.0f, by = 0.0f, sum = 0.0f;
            int level = 0;
            for (int c = 0; c < Channels; ++c) {
                const int i = x * Channels + c;
                const float m = ax[i] * ax[i] + ay[i] * ay[i];
                sum += sm[i];
                level += in[i];
                if (m > best) {
                    best = m;
                    bx = ax[i];
                    by = ay[i];
                }
            }
            ox[x] = bx;
            oy[x] = by;
            om[x] = std::sqrt(best);
            os[x] = sum * share;
            op[x] = float(level) * share;
        }
    }
}

EdgeMap edgeMap(const cv::Mat &picture)
{
    EdgeMap e;
    // The steps are read on the planes' mean; an edge's direction and
    // strength come from the plane where it is steepest: a warm paper on a
    // cool desk differs in red and hardly in blue, a wooden desk the other way.
    const int channels = picture.channels();
    const int type = CV_MAKETYPE(CV_32F, channels);
    cv::Mat plain(picture.size(), type), smooth(picture.size(), type), dx(picture.size(), type), dy(picture.size(), type);
    // Each step on bands of rows side by side where threads are free: a
    // filter reads the rows beyond its band from the whole picture around
    // it, so the bands join into exactly the whole picture's result.
    const double bands = std::max(1.0, picture.rows / 32.0);
    const auto inBands = [bands, &picture](const auto &step) {
        cv::parallel_for_(cv::Range(0, picture.rows), [&step](const cv::Range &rows) { step(rows); }, bands);
    };
    inBands([&](const cv::Range &rows) {
        cv::Mat out = plain.rowRange(rows);
        picture.rowRange(rows).convertTo(out, type);
    });
    inBands([&](const cv::Range &rows) {
        cv::Mat out = smooth.rowRange(rows);
        cv::GaussianBlur(plain.rowRange(rows), out, cv::Size(0, 0), kSmoothing);
        CV_Assert(out.data == smooth.ptr(rows.start));
    });
    inBands([&](const cv::Range &rows) {
        cv::Mat x = dx.rowRange(rows), y = dy.rowRange(rows);
        cv::Sobel(smooth.rowRange(rows), x, CV_32F, 1, 0, 3, 1.0 / 8.0);
        cv::Sobel(smooth.rowRange(rows), y, CV_32F, 0, 1, 3, 1.0 / 8.0);
        CV_Assert(x.data == dx.ptr(rows.start) && y.data == dy.ptr(rows.start));
    });
    cv::Mat gx(picture.size(), CV_32F), gy(picture.size(), CV_32F);
    e.magnitude.create(picture.size(), CV_32F);
    e.smooth.create(picture.size(), CV_32F);
    // The mean of the planes unsmoothed, where print beside a side is read.
    e.plain.create(picture.size(), CV_32F);
    const double stripes = std::max(1.0, picture.rows / 16.0);
    cv::parallel_for_(
        cv::Range(0, picture.rows),
        [&](const cv::Range &rows) {
            if (channels == 1)
                steepest<1>(picture, smooth, dx, dy, gx, gy, e, rows);
            else
                steepest<3>(picture, smooth, dx, dy, gx, gy, e, rows);
        },
        stripes);
    // The threshold stands above the desk's and the sensor's own ripple.
    std::vector<float> sample;
    sample.reserve(size_t(e.magnitude.total() / 16 + 1));
    for (int y = 0; y < e.magnitude.rows; y += 4) {
        const float *m = e.magnitude.ptr<float>(y);
        for (int x = 0; x < e.magnitude.cols; x += 4)
            sample.push_back(m[x]);
    }
    std::nth_element(sample.begin(), sample.begin() + long(sample.size() / 2), sample.end());
    e.ripple = sample[sample.size() / 2];
    const float threshold = std::clamp(1.5f * e.ripple, 0.6f, 2.5f);
    e.bin = cv::Mat(picture.size(), CV_16S, cv::Scalar(-1));
    // Each row's crests apart, then in the rows' order.
    std::vector<std::vector<cv::Point>> crests(size_t(picture.rows));
    cv::parallel_for_(
        cv::Range(1, std::max(1, picture.rows - 1)),
        [&](const cv::Range &rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const float *m = e.magnitude.ptr<float>(y);
                const float *ax = gx.ptr<float>(y);
                const float *ay = gy.ptr<float>(y);
                short *b = e.bin.ptr<short>(y);
                const float *above = e.magnitude.ptr<float>(y - 1);
                const float *below = e.magnitude.ptr<float>(y + 1);
                for (int x = 1; x < picture.cols - 1; ++x) {
                    if (m[x] <= threshold)
                        continue;
                    // Only the crest of an edge, across it.
                    const float dx = std::fabs(ax[x]), dy = std::fabs(ay[x]);
                    float n1, n2;
                    if (dx > 2.414f * dy) {
                        n1 = m[x - 1];
                        n2 = m[x + 1];
                    } else if (dy > 2.414f * dx) {
                        n1 = above[x];
                        n2 = below[x];
                    } else if ((ax[x] > 0) == (ay[x] > 0)) {
                        n1 = above[x - 1];
                        n2 = below[x + 1];
                    } else {
                        n1 = above[x + 1];
                        n2 = below[x - 1];
                    }
                    if (m[x] < n1 || m[x] < n2)
                        continue;
                    b[x] = short(binOf(cv::fastAtan2(ay[x], ax[x])));
                    crests[size_t(y)].emplace_back(x, y);
                }
            }
        },
        stripes);
    for (const std::vector<cv::Point> &row : crests)
        e.points.insert(e.points.end(), row.begin(), row.end());
    return e;
}

// The strongest straight runs of edge pixels of one direction.
std::vector<EdgeLine> houghLines(const EdgeMap &e, const cv::Size &size)
{
    const int reach = int(std::ceil(std::hypot(size.width, size.height))) + 2;
    const int rhos = 2 * reach + 1;
    cv::Mat votes(kBins, rhos, CV_32S, cv::Scalar(0));
    double cosines[kBins], sines[kBins];
    for (int b = 0; b < kBins; ++b) {
        const double a = b * kBinDegrees * CV_PI / 180.0;
        cosines[b] = std::cos(a);
        sines[b] = std::sin(a);
    }
    for (const cv::Point &p : e.points) {
        const int b0 = e.bin.at<short>(p);
        for (int k = -1; k <= 1; ++k) {
            const int b = (b0 + k + kBins) % kBins;
            const int r = cvRound(p.x * cosines[b] + p.y * sines[b]) + reach;
            ++votes.at<int>(b, r);
        }
    }
    // A line's votes spread over neighbouring distances where its angle
    // falls between two bins' centres: count them together.
    cv::Mat counted(votes.size(), CV_32S);
    for (int b = 0; b < kBins; ++b) {
        const int *in = votes.ptr<int>(b);
        int *out = counted.ptr<int>(b);
        for (int r = 0; r < rhos; ++r)
            out[r] = in[r] + (r > 0 ? in[r - 1] : 0) + (r + 1 < rhos ? in[r + 1] : 0);
    }
    votes = counted;
    const int least = std::max(12, int(0.08 * std::min(size.width, size.height)));
    struct Peak {
        int votes, bin, r;
    };
    std::vector<Peak> peaks;
    for (int b = 0; b < kBins; ++b) {
        const int *row = votes.ptr<int>(b);
        for (int r = 0; r < rhos; ++r) {
            const int v = row[r];
            if (v < least)
                continue;
            bool top = true;
            for (int db = -2; db <= 2 && top; ++db) {
                const int *other = votes.ptr<int>((b + db + kBins) % kBins);
                for (int dr = -4; dr <= 4; ++dr) {
                    const int rr = r + dr;
                    if ((db == 0 && dr == 0) || rr < 0 || rr >= rhos)
                        continue;
                    // Ties go to the first cell.
                    if (other[rr] > v || (other[rr] == v && (db < 0 || (db == 0 && dr < 0)))) {
                        top = false;
                        break;
                    }
                }
            }
            if (top)
                peaks.push_back({v, b, r});
        }
    }
    std::sort(peaks.begin(), peaks.end(), [](const Peak &a, const Peak &b) { return a.votes > b.votes; });
    // The strongest over all directions, and the strongest few of every
    // direction: the print's lines and a checked desk's lines run parallel to
    // the page's edges and may outnumber them in their own directions.
    std::vector<Peak> kept;
    std::vector<int> perSector(size_t((kBins + kSectorBins - 1) / kSectorBins), 0);
    for (size_t i = 0; i < peaks.size() && kept.size() < size_t(kMostLines); ++i) {
        int &inSector = perSector[size_t(peaks[i].bin / kSectorBins)];
        if (i < size_t(kMaxLines) || inSector < kPerSector) {
            kept.push_back(peaks[i]);
            ++inSector;
        }
    }
    peaks.swap(kept);
    // Only lines that can be a page's side: with lines turned a quarter, a
    // half and three quarters from it among the others.
    for (bool dropped = true; dropped;) {
        std::vector<Peak> sides;
        for (const Peak &p : peaks) {
            bool partner[3] = {false, false, false};
            for (const Peak &q : peaks)
                for (int k = 0; k < 3; ++k)
                    partner[k] = partner[k] || binDistance(q.bin, (p.bin + (k + 1) * kQuarter) % kBins) <= kTurnSlack;
            if (partner[0] && partner[1] && partner[2])
                sides.push_back(p);
        }
        dropped = sides.size() < peaks.size();
        peaks.swap(sides);
    }
    std::vector<EdgeLine> lines;
    for (const Peak &p : peaks) {
        EdgeLine line;
        line.bin = p.bin;
        line.votes = p.votes;
        line.n = cv::Point2d(cosines[p.bin], sines[p.bin]);
        line.rho = p.r - reach;
        lines.push_back(line);
    }
    return lines;
}

// The line through the edge pixels near it whose direction matches, fitted
// (robustly, or by least squares), looking every `every` pixels along it.
bool fitLine(const EdgeMap &e, EdgeLine &line, double band, double from, double to, bool robust, double every = 1.0)
{
    std::vector<cv::Point2f> near;
    if (!span(line, e.bin.size(), &from, &to))
        return false;
    for (double t = from; t <= to; t += every) {
        const cv::Point2d q = line.at(t);
        double bestOffset = 0.0;
        float best = 0.0f;
        for (double s = -band; s <= band; s += 1.0) {
            const int x = int(std::floor(q.x + s * line.n.x + 0.5)), y = int(std::floor(q.y + s * line.n.y + 0.5));
            if (x < 1 || y < 1 || x >= e.bin.cols - 1 || y >= e.bin.rows - 1)
                continue;
            const short b = e.bin.ptr<short>(y)[x];
            if (b < 0 || binDistance(b, line.bin) > 8)
                continue;
            const float m = e.magnitude.ptr<float>(y)[x];
            if (m > best) {
                best = m;
                bestOffset = s;
            }
        }
        if (best <= 0.0f)
            continue;
        // The gradient's peak across the edge, to a fraction of a pixel.
        const cv::Point2d c = q + line.n * bestOffset;
        const float before = sampleAt(e.magnitude, c.x - line.n.x, c.y - line.n.y);
        const float after = sampleAt(e.magnitude, c.x + line.n.x, c.y + line.n.y);
        const float mid = sampleAt(e.magnitude, c.x, c.y);
        const float curve = before - 2 * mid + after;
        const double shift = curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
        const cv::Point2d p = c + line.n * shift;
        near.emplace_back(float(p.x), float(p.y));
    }
    if (near.size() < 8)
        return false;
    cv::Vec4f fitted;
    cv::fitLine(near, fitted, robust ? cv::DIST_HUBER : cv::DIST_L2, 0, 0.01, 0.01);
    cv::Point2d n(-fitted[1], fitted[0]);
    if (n.dot(line.n) < 0)
        n = -n;
    if (n.dot(line.n) < std::cos(6.0 * CV_PI / 180.0))
        return false;
    line.n = n;
    line.rho = n.x * fitted[2] + n.y * fitted[3];
    return true;
}

// Which pixels along the line have an edge of its direction close by, and
// the step across it.
void measureSupport(const EdgeMap &e, EdgeLine &line)
{
    const double reach = std::hypot(e.bin.cols, e.bin.rows);
    line.t0 = -reach;
    const int count = int(2 * reach) + 1;
    line.supported.assign(size_t(count) + 1, 0);
    line.crests.assign(size_t(count) + 1, 0);
    line.contrast.assign(size_t(count) + 1, 0.0);
    line.inner.assign(size_t(count) + 1, 0.0);
    line.inside.assign(size_t(count) + 1, 0.0);
    line.outer.assign(size_t(count) + 1, 0.0);
    line.clear.assign(size_t(count) + 1, 0.0);
    line.board.assign(size_t(count) + 1, 0);
    double from = line.t0, to = line.t0 + count - 1;
    if (!span(line, e.bin.size(), &from, &to))
        return;  // every sum stays 0
    // Only the samples where the line crosses the picture add to the sums:
    // before them the sums are 0, after them they stay as they are.
    const auto within = [&](int k) {
        const double t = line.t0 + k;
        return !(t < from - 1 || t > to + 1);
    };
    int first = 0;
    while (first < count && !within(first))
        ++first;
    int last = first;
    while (last < count && within(last))
        ++last;
    for (int k = first; k < last; ++k) {
        const double t = line.t0 + k;
        const cv::Point2d q = line.at(t);
        int hit = 0, crest = 0;
        double step = 0.0, in = 0.0, out = 0.0, level = 0.0, bright = 0.0;
        int solid = 0;
        if (q.x >= 1 && q.y >= 1 && q.x < e.bin.cols - 1 && q.y < e.bin.rows - 1) {
            for (int s = -2; s <= 2 && !hit; ++s) {
                const int x = cvRound(q.x + s * line.n.x), y = cvRound(q.y + s * line.n.y);
                if (x < 0 || y < 0 || x >= e.bin.cols || y >= e.bin.rows)
                    continue;
                const short b = e.bin.at<short>(y, x);
                hit = b >= 0 && binDistance(b, line.bin) <= 10 ? 1 : 0;
            }
            const auto at = [&](double s) { return sampleAt(e.smooth, q.x + s * line.n.x, q.y + s * line.n.y); };
            const double a = at(kContrastOffset), b = at(-kContrastOffset);
            step = a - b;
            crest = hit;
            // Print or a pattern beside the edge may hide its crest; a clear
            // step across it is support too.
            hit = hit || step >= kClearStep ? 1 : 0;
            level = at(kPlateauOffset);
            in = level - a;
            out = b - at(-kPlateauOffset);
            // The paper between lines of print is as bright on both sides of
            // a line of print; the desk outside a page's edge is not.
            float inside = -1e9f, outside = -1e9f;
            for (double s = kBrightFrom; s <= kBrightTo; s += kBrightStep) {
                inside = std::max(inside, sampleAt(e.plain, q.x + s * line.n.x, q.y + s * line.n.y));
                outside = std::max(outside, sampleAt(e.plain, q.x - s * line.n.x, q.y - s * line.n.y));
            }
            bright = inside - outside;
            // A board under the sheet (a book's cover) is dark all across a
            // band outside it; print has paper between its lines there. Only
            // on a plain desk: a patterned desk's dark stripes are bands too.
            if (step >= kClearEnough && e.ripple <= kPlainDesk) {
                solid = 1;
                for (double s = kBoardFrom; s <= kBoardTo && solid; s += 1.0)
                    solid = sampleAt(e.plain, q.x - s * line.n.x, q.y - s * line.n.y) <= a - 0.5 * step ? 1 : 0;
            }
        }
        line.supported[size_t(k) + 1] = line.supported[size_t(k)] + hit;
        line.crests[size_t(k) + 1] = line.crests[size_t(k)] + crest;
        line.contrast[size_t(k) + 1] = line.contrast[size_t(k)] + step;
        line.inner[size_t(k) + 1] = line.inner[size_t(k)] + in;
        line.inside[size_t(k) + 1] = line.inside[size_t(k)] + level;
        line.outer[size_t(k) + 1] = line.outer[size_t(k)] + out;
        line.clear[size_t(k) + 1] = line.clear[size_t(k)] + bright;
        line.board[size_t(k) + 1] = line.board[size_t(k)] + solid;
    }
    const auto hold = [last](auto &sums) { std::fill(sums.begin() + last + 1, sums.end(), sums[size_t(last)]); };
    hold(line.supported);
    hold(line.crests);
    hold(line.contrast);
    hold(line.inner);
    hold(line.inside);
    hold(line.outer);
    hold(line.clear);
    hold(line.board);
}

bool meet(const EdgeLine &a, const EdgeLine &b, cv::Point2d *at)
{
    const double det = a.n.x * b.n.y - a.n.y * b.n.x;
    if (std::fabs(det) < 1e-6)
        return false;
    *at = cv::Point2d((a.rho * b.n.y - b.rho * a.n.y) / det, (a.n.x * b.rho - b.n.x * a.rho) / det);
    return true;
}

struct Stretch {
    double length = 0.0;
    double supported = 0.0;
    double crests = 0.0;    // samples on an edge's crest
    double contrast = 0.0;  // mean step across it
    double inner = 0.0;     // mean brightening further inside
    double outer = 0.0;     // mean darkening further outside
    double clear = 0.0;     // mean of the brightest inside less the brightest outside
    double board = 0.0;     // samples with a solid dark band just outside

    // Paper outside the side as bright as inside it: the side runs along a
    // line of print (the paper between the lines shows on both sides of it).
    // A solid dark band all along the outside is no print but a board the
    // sheet lies on, a brighter desk beyond it.
    bool paperOutside() const
    {
        return clear < kLeastClear * contrast && clear < kClearEnough && board < kBoardAlong * length;
    }

    // A step between two levels, not a shading ramp running on either side
    // (the edge of a sheet may cast a thin shadow outside it).
    bool isStep() const
    {
        return contrast >= 1.5 && std::fabs(inner) <= 0.6 * contrast && outer <= 0.6 * contrast;
    }
};

// The stretch of the line between two of its parameters.
Stretch stretchBetween(const EdgeLine &line, double from, double to)
{
    const int n = int(line.supported.size()) - 1;
    int a = int(std::lround(from - line.t0));
    int b = int(std::lround(to - line.t0));
    if (a > b)
        std::swap(a, b);
    a = std::clamp(a, 0, n);
    b = std::clamp(b, 0, n);
    Stretch s;
    s.length = b - a;
    if (b > a) {
        s.supported = line.supported[size_t(b)] - line.supported[size_t(a)];
        s.crests = line.crests[size_t(b)] - line.crests[size_t(a)];
        s.contrast = (line.contrast[size_t(b)] - line.contrast[size_t(a)]) / (b - a);
        s.inner = (line.inner[size_t(b)] - line.inner[size_t(a)]) / (b - a);
        s.outer = (line.outer[size_t(b)] - line.outer[size_t(a)]) / (b - a);
        s.clear = (line.clear[size_t(b)] - line.clear[size_t(a)]) / (b - a);
        s.board = line.board[size_t(b)] - line.board[size_t(a)];
    }
    return s;
}

Stretch stretchOf(const EdgeLine &line, const cv::Point2d &from, const cv::Point2d &to)
{
    return stretchBetween(line, line.param(from), line.param(to));
}

// Whether the line goes on as an edge past `corner`, away from `before` (a
// point of the line on the shape's side of the corner). A page's edge ends
// at its corner; the edge of a sheet running out of view goes on past a
// line of print that closes a shape across it. Unknown where the picture
// ends too close past the corner to tell.
enum class RunOn { No, Yes, Unknown };

RunOn runsOnPast(const EdgeLine &line, const cv::Point2d &before, const cv::Point2d &corner, const cv::Size &size,
                 double diag)
{
    const double at = line.param(corner);
    const double way = at >= line.param(before) ? 1.0 : -1.0;
    double lo = at + way * kRunOnGap, hi = at + way * (kRunOnGap + kRunOnLength * diag);
    if (lo > hi)
        std::swap(lo, hi);
    if (!span(line, size, &lo, &hi) || hi - lo < kRunOnLeast)
        return RunOn::Unknown;
    const Stretch s = stretchBetween(line, lo, hi);
    return s.crests >= kRunOnCrests * s.length && s.supported >= kRunOnSupport * s.length && s.isStep() ? RunOn::Yes
                                                                                                    : RunOn::No;
}

// A side lies across a sheet (a line of print, a fold) when its neighbours
// go on past both its corners, or past one where the picture ends at the other.
bool liesAcrossASheet(RunOn before, RunOn after)
{
    return before == RunOn::Yes || after == RunOn::Yes;
}

// Whether something lies across the line between two of its points: a run
// of samples without an edge, clear of both ends (a curled or lifted corner
// shades the edges that meet there), longer than kLongestGap of the
// stretch, over which the page's side is darker than along the rest by more
// than the step from desk to paper. A hand holding the page; a desk pattern
// or a paler desk beside the edge hides the step but leaves the paper as it is.
bool coveredAcross(const EdgeLine &line, const cv::Point2d &from, const cv::Point2d &to)
{
    const int n = int(line.supported.size()) - 1;
    int a = int(std::lround(line.param(from) - line.t0));
    int b = int(std::lround(line.param(to) - line.t0));
    if (a > b)
        std::swap(a, b);
    a = std::clamp(a, 0, n);
    b = std::clamp(b, 0, n);
    if (b - a < 8)
        return false;
    const double length = b - a;
    const double contrast = (line.contrast[size_t(b)] - line.contrast[size_t(a)]) / length;
    const double clear = std::ceil(kGapClearOfEnds * length);
    int start = -1;
    for (int k = a; k <= b; ++k) {
        const bool hit = k < b && line.supported[size_t(k) + 1] > line.supported[size_t(k)];
        if (!hit && k < b) {
            if (start < 0)
                start = k;
            continue;
        }
        if (start >= 0 && start > a + clear && k < b - clear && k - start > kLongestGap * length) {
            const double gap = k - start;
            const double within = (line.inside[size_t(k)] - line.inside[size_t(start)]) / gap;
            const double rest = (line.inside[size_t(b)] - line.inside[size_t(a)] - within * gap) / (length - gap);
            if (rest - within > contrast)
                return true;
        }
        start = -1;
    }
    return false;
}

// The picture's levels inside a shape, clear of its edges, and in a ring of
// desk around it.
void insideAndAround(const cv::Mat &plain, const std::array<cv::Point2d, 4> &corners, std::vector<float> *in,
                     std::vector<float> *out)
{
    std::vector<cv::Point2f> polygon;
    for (const cv::Point2d &p : corners)
        polygon.emplace_back(float(p.x), float(p.y));
    const double diag = std::max(cv::norm(corners[2] - corners[0]), cv::norm(corners[3] - corners[1]));
    const double ring = std::max(4.0, kRingWidth * diag), step = std::max(1.0, diag / 120.0);
    const cv::Rect around = cv::boundingRect(polygon);
    for (double y = around.y - ring; y <= around.y + around.height + ring; y += step)
        for (double x = around.x - ring; x <= around.x + around.width + ring; x += step) {
            if (x < 0 || y < 0 || x > plain.cols - 1 || y > plain.rows - 1)
                continue;
            // Read plainly; near a bound of the two rings, as pointPolygonTest
            // reads it.
            double d = signedDistance(polygon, float(x), float(y));
            const double close = 1e-3;
            if (std::fabs(d - 2.0) < close || std::fabs(d + 2.0) < close || std::fabs(d + ring) < close)
                d = cv::pointPolygonTest(polygon, cv::Point2f(float(x), float(y)), true);
            const float v = plain.at<float>(int(y), int(x));
            if (d >= 2.0)
                in->push_back(v);
            else if (d <= -2.0 && d >= -ring)
                out->push_back(v);
        }
}

float quantile(std::vector<float> &v, double q)
{
    const auto at = v.begin() + long(q * double(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// Whether the shape may hold a page: most of it brighter than the desk's
// brighter part around it, or most of it about as bright as its brightest
// tenth (paper with print; a page may be a little darker than a bright
// desk). A desk's checks or bands closing a shape are neither: half of it is
// their darker colour, as outside it.
bool paperWithin(const cv::Mat &plain, const std::array<cv::Point2d, 4> &corners)
{
    std::vector<float> in, out;
    insideAndAround(plain, corners, &in, &out);
    if (in.size() < 16 || out.size() < 16)
        return true;
    const float middle = quantile(in, 0.5), desk = quantile(out, 0.75), brightest = quantile(in, 0.9);
    return middle >= desk + kPaperAboveDesk || brightest - middle <= kPatchy;
}

// The edge map of the picture's negative: where the paper is darker than
// the desk its edges step up toward the desk.
EdgeMap darkerPaperMap(const EdgeMap &e)
{
    EdgeMap d;
    d.smooth = 255.0 - e.smooth;
    d.plain = 255.0 - e.plain;
    d.magnitude = e.magnitude;
    d.bin = e.bin.clone();
    for (int y = 0; y < d.bin.rows; ++y) {
        short *b = d.bin.ptr<short>(y);
        for (int x = 0; x < d.bin.cols; ++x)
            if (b[x] >= 0)
                b[x] = short((b[x] + kBins / 2) % kBins);
    }
    d.points = e.points;
    return d;
}

// Whether a shape found on the negative holds a sheet darker than the desk
// around it: even its brightest tenth darker than most of the desk, and
// mostly of one level (paper with print), and still paper, at least half as
// light as the desk. A block of print or a picture on a page is none of
// these: the paper between the letters is as bright as the margin around
// them, a picture has no one level, and a solid dark box is far darker than
// the sheet around it.
bool darkerPaperWithin(const cv::Mat &negative, const std::array<cv::Point2d, 4> &corners)
{
    std::vector<float> in, out;
    insideAndAround(negative, corners, &in, &out);
    if (in.size() < 16 || out.size() < 16)
        return false;
    // On the negative: the darkest tenth inside brighter than most of the desk.
    const float paper = quantile(in, 0.5), brightest = quantile(in, 0.1), desk = quantile(out, 0.5);
    return brightest >= desk + kPaperAboveDesk && paper - brightest <= kPaperSpread &&
           255.0f - paper >= kDarkerPaperLeast * (255.0f - desk);
}

struct Candidate {
    std::array<int, 4> sides{};  // top, right, bottom, left as the page turns
    std::array<cv::Point2d, 4> corners;
    double score = -1e300;
};

}  // namespace

// The straight edges of the map, each fitted to its pixels.
std::vector<EdgeLine> edgeLines(const EdgeMap &e, const cv::Size &size)
{
    std::vector<EdgeLine> lines = houghLines(e, size);
    const double reach = std::hypot(size.width, size.height);
    // Each line fitted apart, side by side where threads are free.
    std::vector<char> fits(lines.size(), 0);
    cv::parallel_for_(cv::Range(0, int(lines.size())), [&](const cv::Range &range) {
        for (int i = range.start; i < range.end; ++i)
            fits[size_t(i)] = fitLine(e, lines[size_t(i)], 3.0, -reach, reach, false, 2.0) ? 1 : 0;
    });
    std::vector<EdgeLine> fitted;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!fits[i])
            continue;
        const EdgeLine &line = lines[i];
        // Two peaks of one edge fit to the same line: keep one.
        const bool again = std::any_of(fitted.begin(), fitted.end(), [&](const EdgeLine &other) {
            return other.n.dot(line.n) > std::cos(CV_PI / 180.0) && std::fabs(other.rho - line.rho) < 2.0;
        });
        if (!again)
            fitted.push_back(line);
    }
    return fitted;
}

// A line as the negative's edge map sees it: the same place, its brighter
// side the other one.
EdgeLine flipped(const EdgeLine &line)
{
    EdgeLine out;
    out.bin = (line.bin + kBins / 2) % kBins;
    out.votes = line.votes;
    out.n = -line.n;
    out.rho = -line.rho;
    return out;
}

// The page among the lines, its paper on their brighter side.
bool quadOnEdges(const EdgeMap &e, std::vector<EdgeLine> lines, const cv::Size &size, bool darkerPaper,
                 PageQuad *quad)
{
    // Each line apart, side by side where threads are free.
    cv::parallel_for_(cv::Range(0, int(lines.size())), [&](const cv::Range &range) {
        for (int i = range.start; i < range.end; ++i)
            measureSupport(e, lines[size_t(i)]);
    });
    const int count = int(lines.size());
    const double frameArea = double(size.width) * size.height;
    const double margin = 1.0;
    const auto inside = [&](const cv::Point2d &p) {
        return p.x >= -margin && p.y >= -margin && p.x <= size.width - 1 + margin && p.y <= size.height - 1 + margin;
    };
    std::vector<Candidate> top;  // the best few, best first
    const int quarter = kQuarter, slack = kTurnSlack;
    // Where each two lines meet inside the picture (adjacent sides only).
    std::vector<char> meets(size_t(count) * size_t(count), 0);
    std::vector<cv::Point2d> meeting(size_t(count) * size_t(count));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const int turn = binDistance(lines[size_t(j)].bin, (lines[size_t(i)].bin + quarter) % kBins);
            cv::Point2d p;
            if (turn <= 2 * slack && meet(lines[size_t(i)], lines[size_t(j)], &p) && inside(p)) {
                meets[size_t(i) * size_t(count) + size_t(j)] = 1;
                meeting[size_t(i) * size_t(count) + size_t(j)] = p;
            }
        }
    const auto meetAt = [&](int i, int j, cv::Point2d *p) {
        const size_t at = size_t(i) * size_t(count) + size_t(j);
        *p = meeting[at];
        return meets[at] != 0;
    };
    for (int a = 0; a < count; ++a)
        for (int c = a + 1; c < count; ++c) {
            if (binDistance(lines[size_t(c)].bin, (lines[size_t(a)].bin + quarter) % kBins) > slack)
                continue;
            for (int b = a + 1; b < count; ++b) {
                if (binDistance(lines[size_t(b)].bin, (lines[size_t(a)].bin + 2 * quarter) % kBins) > slack)
                    continue;
                for (int d = a + 1; d < count; ++d) {
                    if (binDistance(lines[size_t(d)].bin, (lines[size_t(a)].bin + 3 * quarter) % kBins) > slack)
                        continue;
                    const std::array<int, 4> order = {a, c, b, d};
                    std::array<cv::Point2d, 4> k;
                    bool ok = true;
                    for (size_t i = 0; i < 4 && ok; ++i)
                        ok = meetAt(order[(i + 3) % 4], order[i], &k[i]);
                    if (!ok)
                        continue;
                    const cv::Point2d centre = (k[0] + k[1] + k[2] + k[3]) * 0.25;
                    for (size_t i = 0; i < 4 && ok; ++i) {
                        const EdgeLine &l = lines[size_t(order[i])];
                        ok = l.n.dot(centre) - l.rho > 2.0;
                    }
                    if (!ok)
                        continue;
                    std::vector<cv::Point2f> polygon(k.begin(), k.end());
                    const double area = std::fabs(cv::contourArea(polygon));
                    if (area < 0.025 * frameArea || !cv::isContourConvex(polygon))
                        continue;
                    double length = 0.0, supported = 0.0;
                    for (size_t i = 0; i < 4 && ok; ++i) {
                        const Stretch s = stretchOf(lines[size_t(order[i])], k[i], k[(i + 1) % 4]);
                        ok = s.length > 8 && s.supported >= kSideSupport * s.length && s.isStep() && !s.paperOutside();
                        length += s.length;
                        supported += s.supported;
                    }
                    if (!ok || supported < 0.7 * length)
                        continue;
                    const double score = supported - 1.5 * (length - supported);
                    if (top.size() >= size_t(kRunnersUp) && score <= top.back().score)
                        continue;
                    // No hand across a side, and no side lying across a sheet
                    // whose edges run on past its corners (a line of print
                    // closing a sheet that runs out of view).
                    const double diag = std::max(cv::norm(k[2] - k[0]), cv::norm(k[3] - k[1]));
                    for (size_t i = 0; i < 4 && ok; ++i) {
                        const EdgeLine &previous = lines[size_t(order[(i + 3) % 4])];
                        const EdgeLine &next = lines[size_t(order[(i + 1) % 4])];
                        ok = !coveredAcross(lines[size_t(order[i])], k[i], k[(i + 1) % 4]) &&
                             !liesAcrossASheet(runsOnPast(previous, k[(i + 3) % 4], k[i], size, diag),
                                               runsOnPast(next, k[(i + 2) % 4], k[(i + 1) % 4], size, diag));
                    }
                    if (!ok)
                        continue;
                    Candidate c;
                    c.score = score;
                    c.sides = order;
                    c.corners = k;
                    top.insert(std::upper_bound(top.begin(), top.end(), c,
                                                [](const Candidate &x, const Candidate &y) { return x.score > y.score; }),
                               c);
                    if (top.size() > size_t(kRunnersUp))
                        top.pop_back();
                }
            }
        }
    // The best whose inside is paper and whose outside is not.
    Candidate best;
    for (const Candidate &c : top)
        if (darkerPaper ? darkerPaperWithin(e.plain, c.corners) && deskReachesOut(e.smooth, c.corners, true)
                        : paperWithin(e.plain, c.corners)) {
            best = c;
            break;
        }
    if (best.score <= -1e299)
        return false;

    // Each side fitted again to its own stretch, away from the corners.
    std::array<EdgeLine, 4> sides;
    for (size_t i = 0; i < 4; ++i) {
        sides[i] = lines[size_t(best.sides[i])];
        const double from = sides[i].param(best.corners[i]), to = sides[i].param(best.corners[(i + 1) % 4]);
        const double lo = std::min(from, to), hi = std::max(from, to), cut = 0.06 * (hi - lo);
        EdgeLine refit = sides[i];
        if (fitLine(e, refit, kRefitBand, lo + cut, hi - cut, true))
            sides[i] = refit;
    }
    std::array<cv::Point2d, 4> corners = best.corners;
    const double diag = std::hypot(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    // Each refitted side stays within its band of the binned line, but where
    // two sides meet that may move the corner by a few times the band along
    // them, on a small page more than its share of the diagonal.
    const double moves = std::max(0.02 * diag, 3.0 * kRefitBand);
    for (size_t i = 0; i < 4; ++i) {
        cv::Point2d p;
        if (meet(sides[(i + 3) % 4], sides[i], &p) && cv::norm(p - best.corners[i]) <= moves)
            corners[i] = p;
    }
    // The shape checks of an outline, on the four corners.
    std::vector<cv::Point> contour;
    for (const cv::Point2d &p : corners)
        contour.emplace_back(int(std::lround(p.x)), int(std::lround(p.y)));
    PageQuad found;
    if (!pageQuadOfContour(contour, size, &found))
        return false;
    for (size_t i = 0; i < 4; ++i)
        found.corners[i] = cv::Point2f(float(corners[i].x), float(corners[i].y));
    found.area = std::fabs(cv::contourArea(std::vector<cv::Point2f>(found.corners.begin(), found.corners.end())));
    *quad = found;
    return true;
}

bool findPageQuadByEdges(const cv::Mat &paper, PageQuad *quad, const std::atomic<bool> *cancel)
{
    if (!quad || paper.empty() || (paper.type() != CV_8UC1 && paper.type() != CV_8UC3) || paper.cols < 16 ||
        paper.rows < 16)
        return false;
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const EdgeMap e = edgeMap(paper);
    if (cancelled())
        return false;
    const std::vector<EdgeLine> lines = edgeLines(e, paper.size());
    if (cancelled())
        return false;
    if (quadOnEdges(e, lines, paper.size(), false, quad))
        return true;
    if (cancelled())
        return false;
    // A grey or recycled sheet on a bright white desk: the negative's edges
    // are the same lines, brighter on the other side. Only on a plain desk:
    // on a patterned one the negative's shapes are the pattern's.
    if (e.ripple > kPlainDesk)
        return false;
    std::vector<EdgeLine> negative;
    for (const EdgeLine &line : lines)
        negative.push_back(flipped(line));
    return quadOnEdges(darkerPaperMap(e), negative, paper.size(), true, quad);
}

}  // namespace capture
