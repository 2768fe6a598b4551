// The desk pictures against a plain copy of their per-pixel loops: the
// drawing computes the same values in the same order (sines of a row or a
// column once), so every pixel must match; a desk asked for again is the
// same picture, and changing one handed out leaves the next untouched.
// Frames of one scene are the frames drawn alone.

#include "DeskScenes.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using desks::Desk;

namespace {

double uniform(cv::RNG &rng, double lo, double hi) { return rng.uniform(lo, hi); }
int below(cv::RNG &rng, int n) { return rng.uniform(0, n); }

cv::Mat plainDeskPicture(Desk desk, const QSize &size, unsigned seed)
{
    const int w = size.width(), h = size.height();
    cv::Mat img(h, w, CV_8UC3);
    cv::RNG rng((seed + 17u * unsigned(desk)) * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull);
    const double ph1 = uniform(rng, 0, 6.28), ph2 = uniform(rng, 0, 6.28);
    switch (desk) {
    case Desk::Gingham:  // not drawn by these loops
    case Desk::Blotched:
        break;
    case Desk::Dark:
        img.setTo(cv::Scalar(50, 46, 44));
        for (int i = 0; i < 80; ++i) {
            const int v = 38 + below(rng, 26);
            cv::rectangle(img, cv::Rect(below(rng, w), below(rng, h), 30 + below(rng, 30), 2 + below(rng, 3)),
                          cv::Scalar(v + 4, v, v), cv::FILLED);
        }
        break;
    case Desk::Wood: {
        const double scale = h / 480.0;
        const int board = std::max(8, h / 4);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const int b = y / board;
            const double shade = 0.9 + 0.1 * std::sin(b * 2.4 + ph1);
            const bool seam = y % board < std::max(1, int(scale * 1.5));
            for (int x = 0; x < w; ++x) {
                const double u = x / scale;
                const double warp = 7.0 * std::sin(u * 0.011 + ph1 + b) + 2.0 * std::sin(u * 0.043 + ph2);
                const double grain = 0.5 + 0.5 * std::sin((y + warp * scale) * 2 * CV_PI / (8.0 * scale));
                double f = shade * (0.8 + 0.2 * grain * grain);
                if (seam)
                    f *= 0.6;
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(70 * f), cv::saturate_cast<uchar>(116 * f),
                                   cv::saturate_cast<uchar>(164 * f));
            }
        }
        break;
    }
    case Desk::Grey: {
        // A light grey laminate, only some way darker than paper, with a
        // fine speckle.
        const double base = 150 + 8 * (seed % 6);
        cv::Mat speckle(h, w, CV_32FC1);
        rng.fill(speckle, cv::RNG::NORMAL, 0, 3.0);
        cv::GaussianBlur(speckle, speckle, cv::Size(3, 3), 0);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            const float *sp = speckle.ptr<float>(y);
            for (int x = 0; x < w; ++x) {
                const double v = base + 6 * std::sin(x * 0.004 + ph1) * std::cos(y * 0.005 + ph2) + sp[x];
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(v - 2), cv::saturate_cast<uchar>(v),
                                   cv::saturate_cast<uchar>(v + 1));
            }
        }
        break;
    }
    case Desk::White: {
        // A white desk only a few grey levels darker than the paper, a little
        // cool or warm.
        const double base = 229 + (seed % 9);
        const int tint = int(seed % 3) - 1;
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < w; ++x) {
                const double v = base + 3 * std::sin(x * 0.003 + ph1) * std::cos(y * 0.004 + ph2);
                row[x] = cv::Vec3b(cv::saturate_cast<uchar>(v + 2 * tint), cv::saturate_cast<uchar>(v),
                                   cv::saturate_cast<uchar>(v - 2 * tint));
            }
        }
        break;
    }
    case Desk::Cloth:
        if (seed % 2 == 0) {
            // A light linen: a fine weave with thicker threads here and there.
            std::vector<double> threadX(static_cast<size_t>(w)), threadY(static_cast<size_t>(h));
            for (double &t : threadX)
                t = uniform(rng, -1, 1) < -0.9 ? -12 : 0;
            for (double &t : threadY)
                t = uniform(rng, -1, 1) < -0.9 ? -10 : 0;
            const double period = 4.0 + (seed / 2) % 3;
            for (int y = 0; y < h; ++y) {
                auto *row = img.ptr<cv::Vec3b>(y);
                for (int x = 0; x < w; ++x) {
                    const double weave = 9 * std::sin(x * 2 * CV_PI / period) * std::sin(y * 2 * CV_PI / period);
                    const double v = weave + threadX[size_t(x)] + threadY[size_t(y)];
                    row[x] = cv::Vec3b(cv::saturate_cast<uchar>(192 + v), cv::saturate_cast<uchar>(208 + v),
                                       cv::saturate_cast<uchar>(220 + v));
                }
            }
        } else {
            // A printed cotton: small flowers and dots on a light ground, in
            // a fine weave.
            const cv::Vec3b ground(222, 226, 232);
            for (int y = 0; y < h; ++y) {
                auto *row = img.ptr<cv::Vec3b>(y);
                for (int x = 0; x < w; ++x) {
                    const int weave = ((x / 2 + y / 2) % 2) ? 4 : -4;
                    row[x] = cv::Vec3b(cv::saturate_cast<uchar>(ground[0] + weave),
                                       cv::saturate_cast<uchar>(ground[1] + weave),
                                       cv::saturate_cast<uchar>(ground[2] + weave));
                }
            }
            const cv::Scalar inks[] = {cv::Scalar(90, 120, 210), cv::Scalar(160, 120, 70), cv::Scalar(110, 170, 110),
                                       cv::Scalar(170, 150, 200)};
            const int cell = std::max(12, h / 14);
            for (int cy = -1; cy * cell < h + cell; ++cy)
                for (int cx = -1; cx * cell < w + cell; ++cx) {
                    const cv::Point c(cx * cell + (cy % 2 ? cell / 2 : 0) + below(rng, cell / 4),
                                      cy * cell + below(rng, cell / 4));
                    const cv::Scalar ink = inks[below(rng, 4)];
                    const int r = std::max(2, cell / 7);
                    for (int k = 0; k < 5; ++k) {
                        const double a = k * 2 * CV_PI / 5 + ph1;
                        cv::circle(img, c + cv::Point(int(r * 1.3 * std::cos(a)), int(r * 1.3 * std::sin(a))), r, ink,
                                   cv::FILLED, cv::LINE_AA);
                    }
                    cv::circle(img, c, std::max(1, r / 2), cv::Scalar(60, 170, 220), cv::FILLED, cv::LINE_AA);
                    cv::circle(img, c + cv::Point(cell / 2, cell / 2), std::max(1, r / 3), inks[below(rng, 4)],
                               cv::FILLED, cv::LINE_AA);
                }
        }
        break;
    case Desk::Pattern: {
        const int cell = std::max(8, h / 24);
        for (int y = 0; y < h; ++y) {
            auto *row = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < w; ++x)
                row[x] = ((x / cell + y / cell) % 2) ? cv::Vec3b(232, 234, 234) : cv::Vec3b(150, 70, 40);
        }
        break;
    }
    }
    return img;
}

}  // namespace

TEST(DeskPictures, SameAsThePlainLoops)
{
    const Desk all[] = {Desk::Dark, Desk::Wood, Desk::Grey, Desk::White, Desk::Cloth, Desk::Pattern};
    // Odd and even seeds: the cloth is linen on one, printed cotton on the other.
    const QSize sizes[] = {QSize(800, 600), QSize(333, 251)};
    const unsigned seeds[] = {4u, 7u, 10u};
    for (const Desk desk : all)
        for (const QSize &size : sizes)
            for (const unsigned seed : seeds) {
                const cv::Mat plain = plainDeskPicture(desk, size, seed);
                const cv::Mat drawn = desks::deskPicture(desk, size, seed);
                ASSERT_EQ(drawn.type(), CV_8UC3);
                ASSERT_EQ(drawn.cols, size.width());
                ASSERT_EQ(drawn.rows, size.height());
                cv::Mat diff;
                cv::absdiff(plain, drawn, diff);
                EXPECT_EQ(cv::countNonZero(diff.reshape(1)), 0)
                    << desks::deskName(desk) << " " << size.width() << "x" << size.height() << " seed " << seed;
            }
}

TEST(DeskPictures, AskedAgainTheSameAndUntouched)
{
    const cv::Mat first = desks::deskPicture(Desk::Wood, QSize(320, 240), 3);
    cv::Mat changed = desks::deskPicture(Desk::Wood, QSize(320, 240), 3);
    ASSERT_EQ(cv::norm(first, changed, cv::NORM_INF), 0.0);
    changed.setTo(cv::Scalar(0, 0, 0));
    const cv::Mat again = desks::deskPicture(Desk::Wood, QSize(320, 240), 3);
    EXPECT_EQ(cv::norm(first, again, cv::NORM_INF), 0.0);
    EXPECT_GT(cv::norm(again, cv::NORM_INF), 0.0);
    // Another seed is another desk.
    EXPECT_GT(cv::norm(first, desks::deskPicture(Desk::Wood, QSize(320, 240), 4), cv::NORM_INF), 0.0);
}

namespace {

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0)
            return false;
    return true;
}

}  // namespace

// A frame that follows the same scene reuses the scene drawn for it and adds
// its own noise: it must be the frame drawn from scratch (after another
// scene), and a scene changed in any one thing must be drawn anew. The base
// scene has every part a field acts on (a hand, a page beneath, an edge
// shadow), so that a change of any field shows.
TEST(DeskPictures, FramesOfOneSceneAsDrawnAlone)
{
    desks::Still base;
    base.desk = Desk::Wood;
    base.frame = QSize(400, 300);
    base.seed = 5;
    base.tilt = 3;
    base.jpegQuality = 80;
    base.hand.present = true;
    base.hand.size = 50;
    base.hand.at = QPointF(200, 260);
    base.edgeShadow = 1;
    base.pageBeneath = true;
    base.beneathShift = QPointF(0.03, 0.02);
    base.beneathTurn = 3;
    desks::Still other = base;
    other.desk = Desk::Grey;
    using Change = void (*)(desks::Still &);
    // One change per field of a still but its frame's number.
    const std::vector<std::pair<const char *, Change>> changes = {
        {"nothing", [](desks::Still &) {}},
        {"desk", [](desks::Still &s) { s.desk = Desk::Dark; }},
        {"frame", [](desks::Still &s) { s.frame = QSize(402, 300); }},
        {"page height", [](desks::Still &s) { s.pageHeight = 0.7; }},
        {"aspect", [](desks::Still &s) { s.aspect = 1.294; }},
        {"shift", [](desks::Still &s) { s.shift = QPointF(0.04, -0.02); }},
        {"angle", [](desks::Still &s) { s.angle += 0.5; }},
        {"tilt", [](desks::Still &s) { s.tilt = 5; }},
        {"tilt direction", [](desks::Still &s) { s.tiltDirection = 90; }},
        {"curl", [](desks::Still &s) { s.curl = true; }},
        {"hand present", [](desks::Still &s) { s.hand.present = false; }},
        {"hand", [](desks::Still &s) { s.hand.at.rx() += 1; }},
        {"hand size", [](desks::Still &s) { s.hand.size = 60; }},
        {"hand shadow", [](desks::Still &s) { s.hand.shadow = false; }},
        {"light", [](desks::Still &s) { s.light = 0.3; }},
        {"jpeg quality", [](desks::Still &s) { s.jpegQuality = 60; }},
        {"noise", [](desks::Still &s) { s.noise += 1; }},
        {"blur", [](desks::Still &s) { s.blur = 1.5; }},
        {"vignette", [](desks::Still &s) { s.vignette = 0.3; }},
        {"edge shadow", [](desks::Still &s) { s.edgeShadow = 2; }},
        {"edge shadow at", [](desks::Still &s) { s.edgeShadowAt = 0.3; }},
        {"edge shadow depth", [](desks::Still &s) { s.edgeShadowDepth = 0.2; }},
        {"page beneath", [](desks::Still &s) { s.pageBeneath = false; }},
        {"beneath shift", [](desks::Still &s) { s.beneathShift += QPointF(0.03, 0); }},
        {"beneath turn", [](desks::Still &s) { s.beneathTurn += 3; }},
        {"lifted", [](desks::Still &s) { s.lifted = true; }},
        {"page", [](desks::Still &s) { s.page += 1; }},
        {"seed", [](desks::Still &s) { s.seed += 1; }},
    };
    desks::Still baseAgain = base;
    baseAgain.frameNumber = 1;
    for (const auto &change : changes) {
        desks::Still next = base;
        change.second(next);
        next.frameNumber = 1;
        desks::drawStill(base);
        const QImage following = desks::drawStill(next).image;
        desks::drawStill(other);
        const QImage alone = desks::drawStill(next).image;
        EXPECT_TRUE(samePixels(alone, following)) << change.first;
        // The change shows in the frame.
        if (std::string(change.first) != "nothing") {
            desks::drawStill(other);
            EXPECT_FALSE(samePixels(alone, desks::drawStill(baseAgain).image)) << change.first;
        }
    }
    // Without the page is another scene.
    desks::drawStill(base);
    const QImage bare = desks::drawStill(base, false).image;
    desks::drawStill(other);
    EXPECT_TRUE(samePixels(bare, desks::drawStill(base, false).image));
    desks::drawStill(other);
    EXPECT_FALSE(samePixels(bare, desks::drawStill(base).image));
}
