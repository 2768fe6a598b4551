#include "VirtualSceneRender.h"

#include "VirtualPage.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <list>
#include <mutex>
#include <tuple>

namespace capture {

namespace {

cv::Scalar bgrOf(const std::array<uint8_t, 3>& rgb) { return cv::Scalar(rgb[2], rgb[1], rgb[0]); }

// Boards running across the frame with a wavy grain and dark seams.
cv::Mat woodDesk(int width, int height, const cv::Scalar& base, uint64_t seed)
{
    cv::Mat img(height, width, CV_8UC3);
    cv::RNG rng(seed ^ 0x5EED0F00Dull);
    const double phase = rng.uniform(0.0, 2 * CV_PI), phase2 = rng.uniform(0.0, 2 * CV_PI);
    const double scale = std::max(1, height) / 480.0;
    const double period = 9.0 * scale;
    const int board = std::max(8, height / 5);
    for (int y = 0; y < height; ++y) {
        auto* row = img.ptr<cv::Vec3b>(y);
        const int boardIndex = y / board;
        const double boardShade = 0.92 + 0.08 * std::sin(boardIndex * 2.4 + phase);
        const bool seam = y % board < std::max(1, int(scale));
        for (int x = 0; x < width; ++x) {
            const double u = x / scale;
            const double warp = 6.0 * std::sin(u * 0.013 + phase + boardIndex) + 2.5 * std::sin(u * 0.047 + phase2);
            const double grain = 0.5 + 0.5 * std::sin((y + warp * scale) * 2 * CV_PI / period);
            double f = boardShade * (0.82 + 0.18 * grain * grain);
            if (seam) f *= 0.55;
            for (int c = 0; c < 3; ++c) row[x][c] = cv::saturate_cast<uint8_t>(base[c] * f);
        }
    }
    return img;
}

// A printed cloth: checks of two shades with a dot in every dark check.
cv::Mat patternDesk(int width, int height, const cv::Scalar& base)
{
    cv::Mat img(height, width, CV_8UC3, base);
    const int cell = std::max(4, height / 12);
    const cv::Scalar light(std::min(255.0, base[0] * 1.45), std::min(255.0, base[1] * 1.45),
                           std::min(255.0, base[2] * 1.45));
    for (int cy = 0; cy * cell < height; ++cy)
        for (int cx = 0; cx * cell < width; ++cx) {
            const cv::Rect r(cx * cell, cy * cell, cell, cell);
            if ((cx + cy) % 2 == 0)
                cv::rectangle(img, r & cv::Rect(0, 0, width, height), light, cv::FILLED);
            else
                cv::circle(img, {r.x + cell / 2, r.y + cell / 2}, std::max(1, cell / 6), light, cv::FILLED,
                           cv::LINE_AA);
        }
    return img;
}

}  // namespace

void drawVirtualHand(cv::Mat& img, double x, double y, double size)
{
    if (size <= 0 || img.empty()) return;
    // Everything happens in the hand's box: the palm, the fingers, the arm
    // down to the bottom edge, the shadow's shift and its blur, with room to
    // spare so the blur sees only empty mask around the shapes.
    const int k = std::max(3, int(size * 0.25) | 1);
    const double margin = k + 4;
    const cv::Rect whole(0, 0, img.cols, img.rows);
    const cv::Rect box = cv::Rect(cv::Point(int(std::floor(x - size * 0.6 - margin)), int(std::floor(y - size * 0.75 - margin))),
                                  cv::Point(int(std::ceil(x + size * 0.75 + margin)), img.rows)) &
                         whole;
    if (box.empty()) return;
    cv::Mat mask(box.size(), CV_8UC1, cv::Scalar(0));
    const cv::Point palm{int(x) - box.x, int(y) - box.y};
    cv::ellipse(mask, palm, cv::Size(int(size * 0.5), int(size * 0.36)), 10, 0, 360, cv::Scalar(255), cv::FILLED,
                cv::LINE_AA);
    for (int f = 0; f < 4; ++f)
        cv::ellipse(mask, cv::Point(int(x - size * 0.36 + f * size * 0.24) - box.x, int(y - size * 0.42) - box.y),
                    cv::Size(int(size * 0.09), int(size * 0.26)), 0, 0, 360, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    const cv::Point arm[4] = {cv::Point(int(x - size * 0.38) - box.x, palm.y),
                              cv::Point(int(x + size * 0.38) - box.x, palm.y),
                              cv::Point(int(x + size * 0.55) - box.x, img.rows + 20 - box.y),
                              cv::Point(int(x - size * 0.25) - box.x, img.rows + 20 - box.y)};
    cv::fillConvexPoly(mask, arm, 4, cv::Scalar(255), cv::LINE_AA);
    // Its shadow first, then the hand.
    cv::Mat shadow;
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, size * 0.16, 0, 1, size * 0.12);
    cv::warpAffine(mask, shadow, shift, mask.size());
    cv::GaussianBlur(shadow, shadow, cv::Size(k, k), 0);
    for (int row = 0; row < box.height; ++row) {
        auto* p = img.ptr<cv::Vec3b>(box.y + row) + box.x;
        const uchar* sh = shadow.ptr<uchar>(row);
        const uchar* m = mask.ptr<uchar>(row);
        for (int col = 0; col < box.width; ++col) {
            if (sh[col] == 0 && m[col] == 0) continue;
            const double dark = 1.0 - 0.42 * sh[col] / 255.0, a = m[col] / 255.0;
            for (int c = 0; c < 3; ++c) {
                const double skin = c == 0 ? 124 : c == 1 ? 152 : 204;
                p[col][c] = cv::saturate_cast<uint8_t>(p[col][c] * dark * (1 - a) + skin * a);
            }
        }
    }
}

cv::Mat renderVirtualDesk(const VirtualScene& scene, int width, int height)
{
    const cv::Scalar base = bgrOf(virtualDeskColour(scene));
    switch (scene.desk) {
    case DeskKind::Wood: return woodDesk(width, height, base, scene.seed);
    case DeskKind::Pattern: return patternDesk(width, height, base);
    case DeskKind::Plain:
    case DeskKind::White: break;
    }
    return renderPlainDesk(width, height, base);
}

void lightUnevenly(cv::Mat& bgr, const VirtualScene& scene)
{
    if (scene.lighting <= 0 || bgr.empty()) return;
    const double lx = scene.lightX * bgr.cols, ly = scene.lightY * bgr.rows;
    double far2 = 0;
    for (double x : {0.0, double(bgr.cols)})
        for (double y : {0.0, double(bgr.rows)}) far2 = std::max(far2, (x - lx) * (x - lx) + (y - ly) * (y - ly));
    if (far2 <= 0) return;
    for (int y = 0; y < bgr.rows; ++y) {
        auto* row = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const double d2 = ((x - lx) * (x - lx) + (y - ly) * (y - ly)) / far2;
            const double gain = 1.0 - scene.lighting * d2;
            for (int c = 0; c < 3; ++c) row[x][c] = cv::saturate_cast<uint8_t>(row[x][c] * gain);
        }
    }
}

namespace {

// The pictures made last for a few keys, newest first: made once, then
// handed out shared (callers copy before drawing on them).
template <class Key>
class RecentPictures {
public:
    explicit RecentPictures(size_t kept) : kept_(kept) {}

    template <class Make>
    cv::Mat get(const Key& key, Make make)
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (moveToFront(key)) return made_.front().second;
        }
        const cv::Mat picture = make();
        std::lock_guard<std::mutex> guard(lock_);
        if (moveToFront(key)) return made_.front().second;  // made meanwhile by another caller
        made_.emplace_front(key, picture);
        while (made_.size() > kept_) made_.pop_back();
        return picture;
    }

private:
    bool moveToFront(const Key& key)
    {
        for (auto it = made_.begin(); it != made_.end(); ++it)
            if (it->first == key) {
                made_.splice(made_.begin(), made_, it);
                return true;
            }
        return false;
    }

    const size_t kept_;
    std::mutex lock_;
    std::list<std::pair<Key, cv::Mat>> made_;
};

// The sensor noise field's rows and columns beyond the frame's.
constexpr int kSpareRows = 61;
constexpr int kSpareCols = 67;

}  // namespace

void addSensorNoise(cv::Mat& bgr, double sigma, uint64_t seed, long number)
{
    if (sigma <= 0 || bgr.empty()) return;
    // A field of Gaussian noise a little larger than the frame, made once per
    // size, level and seed; each frame adds its own window of it, which costs
    // an addition instead of millions of random draws.
    static RecentPictures<std::tuple<int, int, int, double, uint64_t>> fields(2);
    const cv::Mat field =
        fields.get(std::make_tuple(bgr.rows, bgr.cols, bgr.channels(), sigma, seed), [&] {
            cv::Mat made(bgr.rows + kSpareRows, bgr.cols + kSpareCols, CV_16SC(bgr.channels()));
            cv::RNG rng(seed * 0x9E3779B97F4A7C15ull + 1);
            rng.fill(made, cv::RNG::NORMAL, 0, sigma);
            return made;
        });
    // Frame n's window: rows n mod 61 down, columns (n + n / 61 * 7) mod 67
    // across; the pairs repeat only after 61 * 67 frames.
    const uint64_t n = uint64_t(number) & 0x7fffffffffffffffull;
    const int dy = int(n % kSpareRows);
    const int dx = int((n + n / kSpareRows * 7) % kSpareCols);
    const cv::Mat window = field(cv::Rect(dx, dy, bgr.cols, bgr.rows));
    cv::add(bgr, window, bgr, cv::noArray(), bgr.depth());
}

cv::Mat renderVirtualScene(const VirtualScene& scene, double defaultAngle, int width, int height, long number)
{
    cv::Mat img;
    renderVirtualSceneInto(img, scene, defaultAngle, width, height, number);
    return img;
}

void renderVirtualSceneInto(cv::Mat& img, const VirtualScene& scene, double defaultAngle, int width, int height,
                            long number)
{
    // The desk depends only on the scene's desk and the size: drawn once.
    static RecentPictures<std::tuple<int, std::array<uint8_t, 3>, uint64_t, int, int>> desks(2);
    const cv::Mat desk =
        desks.get(std::make_tuple(int(scene.desk), virtualDeskColour(scene), scene.seed, width, height),
                  [&] { return renderVirtualDesk(scene, width, height); });
    desk.copyTo(img);  // the cached desk is never drawn on
    const VirtualScenePage page = virtualScenePage(scene, defaultAngle, width, height, number);
    if (page.present) {
        std::array<cv::Point2d, 4> k;
        for (size_t i = 0; i < 4; ++i) k[i] = {page.corners[i][0], page.corners[i][1]};
        drawVirtualPage(img, k, page.page);
    }
    if (page.hand) drawVirtualHand(img, page.handAt[0], page.handAt[1], page.handSize);
    lightUnevenly(img, scene);
}

}  // namespace capture
