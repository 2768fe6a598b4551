#include "capture/PageQuad.h"

#include "capture/MinAreaRect.h"
#include "capture/PageEdges.h"
#include "capture/PageRegion.h"

#include "DeskBeyond.h"
#include "QuadShape.h"
#include "RegionMaps.h"
#include "SheetBeyond.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace capture {

namespace {

double distance(const cv::Point2f &a, const cv::Point2f &b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Length of the contour's stretches that run along the picture's edges.
double lengthAlongEdges(const std::vector<cv::Point> &contour, const cv::Size &size)
{
    const auto onEdge = [&size](const cv::Point &a, const cv::Point &b) {
        const int m = 2;
        return (a.x <= m && b.x <= m) || (a.y <= m && b.y <= m) || (a.x >= size.width - 1 - m && b.x >= size.width - 1 - m) ||
               (a.y >= size.height - 1 - m && b.y >= size.height - 1 - m);
    };
    double length = 0.0;
    for (size_t i = 0; i < contour.size(); ++i) {
        const cv::Point &a = contour[i];
        const cv::Point &b = contour[(i + 1) % contour.size()];
        if (onEdge(a, b))
            length += std::hypot(double(a.x - b.x), double(a.y - b.y));
    }
    return length;
}

// The contour with a point on every pixel step (simple chains keep only the
// ends of straight runs).
std::vector<cv::Point2f> densePoints(const std::vector<cv::Point> &contour)
{
    std::vector<cv::Point2f> out;
    for (size_t i = 0; i < contour.size(); ++i) {
        const cv::Point2f a(contour[i]), b(contour[(i + 1) % contour.size()]);
        const int steps = std::max(1, int(std::ceil(distance(a, b))));
        for (int k = 0; k < steps; ++k)
            out.push_back(a + (b - a) * (float(k) / float(steps)));
    }
    return out;
}

bool fitNear(const std::vector<cv::Point2f> &points, const cv::Point2f &from, const cv::Point2f &to, double lo,
             double hi, double band, cv::Vec4f *line)
{
    const cv::Point2f d = to - from;
    const double len2 = double(d.x) * d.x + double(d.y) * d.y;
    if (len2 <= 1.0)
        return false;
    const double len = std::sqrt(len2);
    std::vector<cv::Point2f> picked;
    for (const cv::Point2f &p : points) {
        const cv::Point2f r = p - from;
        const double t = (double(r.x) * d.x + double(r.y) * d.y) / len2;
        const double off = std::fabs(double(r.x) * d.y - double(r.y) * d.x) / len;
        if (t >= lo && t <= hi && off <= band)
            picked.push_back(p);
    }
    if (picked.size() < 6)
        return false;
    cv::fitLine(picked, *line, cv::DIST_HUBER, 0, 0.01, 0.01);
    return true;
}

bool crossing(const cv::Vec4f &a, const cv::Vec4f &b, cv::Point2f *at)
{
    const double det = double(a[0]) * b[1] - double(a[1]) * b[0];
    if (std::fabs(det) < 1e-6)
        return false;
    const double t = ((double(b[2]) - a[2]) * b[1] - (double(b[3]) - a[3]) * b[0]) / det;
    *at = cv::Point2f(float(a[2] + t * a[0]), float(a[3] + t * a[1]));
    return true;
}

// Each corner where the page's two edges meet, the edges fitted close to the
// corner (a bowed edge of a curled page is straight enough there).
void refineCorners(const std::vector<cv::Point> &contour, std::array<cv::Point2f, 4> &corners, double diag)
{
    const std::vector<cv::Point2f> points = densePoints(contour);
    const double band = std::max(2.0, 0.02 * diag);
    std::array<cv::Point2f, 4> refined = corners;
    for (size_t k = 0; k < 4; ++k) {
        const cv::Point2f &prev = corners[(k + 3) % 4], &at = corners[k], &next = corners[(k + 1) % 4];
        cv::Vec4f in, out;
        cv::Point2f meet;
        if (fitNear(points, prev, at, 0.6, 0.95, band, &in) && fitNear(points, at, next, 0.05, 0.4, band, &out) &&
            crossing(in, out, &meet) && distance(meet, at) <= 0.02 * diag)
            refined[k] = meet;
    }
    corners = refined;
}

// The page's straight edges and its region of paper, two views of one
// outline. An edge outline with paper within and desk beyond every side is
// kept as it is. Otherwise the region is looked for too, and taken where it
// holds: an edge outline failing the side checks has a line of print, a
// picture's edge or a cloth's checks for a side.
// A share (0..1) of the grey levels inside an outline: 0.5 its median.
double levelWithin(const cv::Mat &grey, const std::array<cv::Point2f, 4> &corners, double share)
{
    cv::Mat mask(grey.size(), CV_8UC1, cv::Scalar(0));
    std::vector<cv::Point> polygon;
    for (const cv::Point2f &c : corners)
        polygon.emplace_back(cvRound(c.x), cvRound(c.y));
    cv::fillConvexPoly(mask, polygon, cv::Scalar(255));
    int histogram[256] = {};
    int count = 0;
    for (int y = 0; y < grey.rows; ++y) {
        const uchar *g = grey.ptr<uchar>(y);
        const uchar *m = mask.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            if (m[x]) {
                ++histogram[g[x]];
                ++count;
            }
    }
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        if (count > 0 && seen >= share * count)
            return v;
    }
    return 0.0;
}

// Whether a region is one sheet of paper: most of it as bright as its
// brightest part (print, a picture and a soft shadow leave most of a sheet
// so). A desk round a sheet, closed by a turned picture's fill, is mostly
// far darker than the sheet within it.
bool mostlyPaper(const cv::Mat &bgr, const std::array<cv::Point2f, 4> &corners)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return levelWithin(grey, corners, 0.5) >= 0.5 * levelWithin(grey, corners, 0.9);
}

// Whether `outer` holds `inner` (each corner within a pixel) and is clearly
// larger.
bool takesIn(const std::array<cv::Point2f, 4> &outer, const std::array<cv::Point2f, 4> &inner)
{
    const std::vector<cv::Point2f> polygon(outer.begin(), outer.end());
    for (const cv::Point2f &p : inner)
        if (cv::pointPolygonTest(polygon, p, true) < -1.0)
            return false;
    return quadArea(outer) > 1.1 * quadArea(inner);
}

// Whether the last search on a desk wanted the region step: the outline
// thread looks at the same desk ten times a second.
std::atomic<bool> regionWantedLast{false};

}  // namespace

// The region step beside the edge step: its maps (the side checks read them)
// made on a second thread where there is a second core, and there the region
// step itself where it is likely wanted (the last search wanted it, or a
// third core is free and the desk is woven or patterned), given up once the
// edge outline is known to hold as it is. Otherwise each when first wanted.
// Where each runs changes only when the result comes, never the result.
class RegionBeside {
public:
    // `bgr`: 8-bit BGR, not empty.
    RegionBeside(const cv::Mat &bgr, const cv::Mat &detail) : bgr_(bgr), detail_(detail)
    {
        const int threads = cv::getNumThreads();
        if (threads < 2)
            return;
        wantedLast_ = regionWantedLast.load(std::memory_order_relaxed);
        ahead_ = threads > 2 || wantedLast_;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            ahead_ = false;
        }
    }

    ~RegionBeside()
    {
        aside_.stop = true;
        if (thread_.joinable())
            thread_.join();
    }

    RegionBeside(const RegionBeside &) = delete;
    RegionBeside &operator=(const RegionBeside &) = delete;

    const RegionMaps &maps()
    {
        if (thread_.joinable()) {
            std::unique_lock<std::mutex> lock(mutex_);
            made_.wait(lock, [this] { return mapsDone_; });
            if (!maps_)
                std::rethrow_exception(failure_);
        } else if (!maps_) {
            maps_ = std::make_unique<RegionMaps>(bgr_);
        }
        return *maps_;
    }

    // The region step's page, mostly paper.
    bool page(PageQuad *quad)
    {
        regionWantedLast.store(true, std::memory_order_relaxed);
        if (thread_.joinable()) {
            aside_.busy = false;  // waiting: OpenCV's threads are free
            thread_.join();
            if (failure_)
                std::rethrow_exception(failure_);
        }
        if (!pageDone_) {
            holds_ = maps().findPage(&page_, detail_) && mostlyPaper(bgr_, page_.corners);
            pageDone_ = true;
        }
        *quad = page_;
        return holds_;
    }

    // The region step is not wanted.
    void stop()
    {
        aside_.stop = true;
        regionWantedLast.store(false, std::memory_order_relaxed);
    }

private:
    void run()
    {
        try {
            auto maps = std::make_unique<RegionMaps>(bgr_);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                maps_ = std::move(maps);
                mapsDone_ = true;
            }
            made_.notify_all();
            // On a plain desk the edge outline mostly holds as it is.
            if (ahead_ && (wantedLast_ || !maps_->plainDesk())) {
                PageQuad found;
                const bool holds = maps_->findPage(&found, detail_, &aside_) && mostlyPaper(bgr_, found.corners);
                if (!aside_.stop) {
                    page_ = found;
                    holds_ = holds;
                    pageDone_ = true;
                }
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::current_exception();
            mapsDone_ = true;
        }
        made_.notify_all();
    }

    const cv::Mat &bgr_;
    const cv::Mat &detail_;
    bool ahead_ = false, wantedLast_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable made_;
    bool mapsDone_ = false;
    std::unique_ptr<RegionMaps> maps_;
    std::exception_ptr failure_;
    RegionAside aside_;
    PageQuad page_;
    bool holds_ = false, pageDone_ = false;
};

namespace {

bool pageByEdgesOrRegion(const cv::Mat &bgr, RegionBeside &region, PageQuad *quad, const std::atomic<bool> *cancel)
{
    PageQuad byEdges, byRegion;
    // Beyond every side the one desk (DeskBeyond.h): not a picture on the sheet.
    const bool edges = findPageQuadByEdges(bgr, &byEdges, cancel) && deskBeyondEverySide(bgr, byEdges.corners);
    if (cancel && cancel->load(std::memory_order_relaxed))
        return false;
    if (edges && region.maps().sidesHold(byEdges.corners)) {
        // With paper and print going on past a side, a line across the page
        // (a picture's lower edge over a column of text) may have closed the
        // shape: the region's outline, where it holds and takes this one in,
        // is the page.
        *quad = byEdges;
        if (!paperGoesOnBeyondASide(bgr, byEdges.corners)) {
            region.stop();
            return true;
        }
        if (region.page(&byRegion) && takesIn(byRegion.corners, byEdges.corners))
            *quad = byRegion;
        return true;
    }
    if (!region.page(&byRegion)) {
        // An edge outline whose sides do not all hold, with the sheet's
        // paper going on past one of them, is a part of the page.
        if (edges && paperGoesOnBeyondASide(bgr, byEdges.corners))
            return false;
        if (edges)
            *quad = byEdges;
        return edges;
    }
    // The region's outline holds on every side, the edge outline does not.
    *quad = byRegion;
    return true;
}

}  // namespace

std::array<cv::Point2f, 4> diagonalExtremes(const std::vector<cv::Point> &hull, const cv::RotatedRect &box)
{
    const double t = box.angle * CV_PI / 180.0;
    const double ux = std::cos(t), uy = std::sin(t);
    const double a = std::max(1.0f, box.size.width) / 2.0, b = std::max(1.0f, box.size.height) / 2.0;
    const int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::array<cv::Point2f, 4> out;
    for (int k = 0; k < 4; ++k) {
        double best = -1e300;
        for (const cv::Point &p : hull) {
            const double dx = p.x - box.center.x, dy = p.y - box.center.y;
            const double u = (dx * ux + dy * uy) / a, v = (-dx * uy + dy * ux) / b;
            const double score = signs[k][0] * u + signs[k][1] * v;
            if (score > best) {
                best = score;
                out[size_t(k)] = cv::Point2f(float(p.x), float(p.y));
            }
        }
    }
    return out;
}

bool pageQuadOfContour(const std::vector<cv::Point> &contour, const cv::Size &size, PageQuad *quad)
{
    if (!quad || contour.size() < 4 || size.width < 8 || size.height < 8)
        return false;
    const double frameArea = double(size.width) * size.height;
    const double area = std::fabs(cv::contourArea(contour));
    if (area < 0.025 * frameArea)
        return false;
    // Any size up to the whole frame, as long as the four edges lie inside
    // it: what runs along the frame's edge is the bare frame, a desk region
    // or a page not wholly in view.
    const double perimeter = cv::arcLength(contour, true);
    if (lengthAlongEdges(contour, size) > 0.03 * perimeter)
        return false;
    std::vector<cv::Point> hull;
    cv::convexHull(contour, hull);
    if (hull.size() < 4)
        return false;
    const cv::RotatedRect box = legacyMinAreaRect(contour);
    const std::array<cv::Point2f, 4> corners = diagonalExtremes(hull, box);
    std::vector<cv::Point2f> polygon(corners.begin(), corners.end());
    const double quadArea = std::fabs(cv::contourArea(polygon));
    if (quadArea <= 0.0 || !cv::isContourConvex(polygon))
        return false;
    // A corner may touch the frame's edge (a page filling the frame, a little
    // turned: its four edges are in view); corners on all four of its edges
    // are the picture's own turned frame (a straightened capture).
    bool touches[4] = {false, false, false, false};
    for (const cv::Point2f &c : corners) {
        touches[0] = touches[0] || c.x <= 2.0f;
        touches[1] = touches[1] || c.y <= 2.0f;
        touches[2] = touches[2] || c.x >= size.width - 3.0f;
        touches[3] = touches[3] || c.y >= size.height - 3.0f;
    }
    if (touches[0] && touches[1] && touches[2] && touches[3])
        return false;
    // The contour runs through the edge pixels' centres: it misses half a
    // pixel along its length, which counts on a small picture.
    const double fill = area / quadArea;
    const double edgeFill = (area + 0.5 * perimeter) / quadArea;
    if (edgeFill < 0.95 || fill > 1.05)
        return false;
    const double diag = std::max(distance(corners[0], corners[2]), distance(corners[1], corners[3]));
    double side[4];
    for (int i = 0; i < 4; ++i) {
        side[i] = distance(corners[size_t(i)], corners[size_t((i + 1) % 4)]);
        if (side[i] < 0.15 * diag)
            return false;
        const double angle = cornerAngle(corners[size_t((i + 3) % 4)], corners[size_t(i)], corners[size_t((i + 1) % 4)]);
        if (angle < 60.0 || angle > 120.0)
            return false;
    }
    if (std::min(side[0], side[2]) < 0.7 * std::max(side[0], side[2]) ||
        std::min(side[1], side[3]) < 0.7 * std::max(side[1], side[3]))
        return false;
    // Everything of the outline close to the four-cornered shape (a curled
    // edge bows a little), and no notch cut into it (a hand, a shadow). On a
    // small picture a pixel's rounding of a turned edge is no notch.
    const double pixel = 1.5;
    for (const cv::Point &p : hull)
        if (cv::pointPolygonTest(polygon, cv::Point2f(float(p.x), float(p.y)), true) < -std::max(pixel, 0.03 * diag))
            return false;
    if (contour.size() >= 4) {
        std::vector<int> hullIndices;
        cv::convexHull(contour, hullIndices, false, false);
        std::sort(hullIndices.begin(), hullIndices.end());
        if (hullIndices.size() >= 3) {
            std::vector<cv::Vec4i> defects;
            try {
                cv::convexityDefects(contour, hullIndices, defects);
            } catch (const cv::Exception &) {
                defects.clear();
            }
            for (const cv::Vec4i &d : defects)
                if (d[3] / 256.0 > std::max(pixel, 0.02 * diag))
                    return false;
        }
    }
    quad->corners = corners;
    refineCorners(contour, quad->corners, diag);
    quad->box = box;
    quad->area = area;
    cv::Point2f boxCorners[4];
    box.points(boxCorners);
    double worst = 0.0;
    for (const cv::Point2f &c : corners) {
        double best = 1e300;
        for (const cv::Point2f &b : boxCorners)
            best = std::min(best, distance(c, b));
        worst = std::max(worst, best);
    }
    quad->rectangular = worst <= std::max(2.0, 0.004 * diag);
    return true;
}

bool pageQuadInBinary(const cv::Mat &binary, PageQuad *quad)
{
    if (!quad || binary.empty() || binary.type() != CV_8UC1)
        return false;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<std::pair<double, size_t>> bySize;
    for (size_t i = 0; i < contours.size(); ++i)
        bySize.emplace_back(std::fabs(cv::contourArea(contours[i])), i);
    std::sort(bySize.begin(), bySize.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t k = 0; k < bySize.size() && k < 3; ++k)
        if (pageQuadOfContour(contours[bySize[k].second], binary.size(), quad))
            return true;
    return false;
}

cv::Mat paperMap(const cv::Mat &bgr)
{
    cv::Mat out(bgr.size(), CV_8UC1);
    for (int y = 0; y < bgr.rows; ++y) {
        const auto *in = bgr.ptr<cv::Vec3b>(y);
        uchar *row = out.ptr<uchar>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const int lo = std::min({in[x][0], in[x][1], in[x][2]});
            const int hi = std::max({in[x][0], in[x][1], in[x][2]});
            row[x] = uchar(std::max(0, 2 * lo - hi));
        }
    }
    return out;
}

cv::Mat leastChannel(const cv::Mat &bgr)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return cv::Mat();
    cv::Mat channels[3], least;
    cv::split(bgr, channels);
    cv::min(channels[0], channels[1], least);
    cv::min(least, channels[2], least);
    return least;
}

bool findPageQuadOnDesk(const cv::Mat &bgr, PageQuad *quad, const cv::Mat &detail)
{
    if (!quad || bgr.empty() || bgr.type() != CV_8UC3)
        return false;
    DeskSearch search(bgr, detail);
    return search.find(quad);
}

DeskSearch::DeskSearch(const cv::Mat &bgr, const cv::Mat &detail) : bgr_(bgr)
{
    if (!bgr.empty() && bgr.type() == CV_8UC3)
        region_ = std::make_unique<RegionBeside>(bgr, detail);
}

DeskSearch::~DeskSearch()
{
    // Never asked: the region step was not wanted on this desk.
    if (region_ && !asked_)
        region_->stop();
}

bool DeskSearch::find(PageQuad *quad, const std::atomic<bool> *cancel)
{
    if (!quad || !region_ || asked_)
        return false;
    asked_ = true;
    const cv::Mat &bgr = bgr_;
    if (pageByEdgesOrRegion(bgr, *region_, quad, cancel))
        return true;
    if (cancel && cancel->load(std::memory_order_relaxed))
        return false;
    cv::Mat paper = paperMap(bgr);
    cv::GaussianBlur(paper, paper, cv::Size(3, 3), 0);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));

    // Paper against a desk that is darker or coloured everywhere.
    cv::Mat binary;
    cv::threshold(paper, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::morphologyEx(binary, binary, cv::MORPH_OPEN, element);
    if (pageQuadInBinary(binary, quad))
        return true;

    return false;
}

}  // namespace capture
