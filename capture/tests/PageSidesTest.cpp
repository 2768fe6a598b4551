#include "capture/PageSides.h"

#include "SheetGeometry.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sheettest::Quad;
using sheettest::sheet;

// The sheet drawn at 4x and shrunk with area averaging (edges fall between
// pixels; a pixel's centre is at its integer coordinates), on a desk with a
// grain, with sensor noise, in colour: a warm paper on a cool desk differs
// mostly in red.
cv::Mat scene(const cv::Size &size, const Quad &q, const cv::Scalar &desk, const cv::Scalar &paper, bool handOverSide,
              unsigned seed)
{
    const int k = 4;
    cv::Mat fine(size * k, CV_8UC3, desk);
    cv::RNG rng(seed);
    for (int i = 0; i < 400; ++i) {  // the desk's grain
        const cv::Point p(rng.uniform(0, fine.cols), rng.uniform(0, fine.rows));
        cv::line(fine, p, p + cv::Point(rng.uniform(20, 200), rng.uniform(-3, 3)), desk * 0.97, 3);
    }
    std::vector<cv::Point> poly;
    for (const cv::Point2d &p : q)
        poly.emplace_back(int(std::lround((p.x + 0.5) * k - 0.5)), int(std::lround((p.y + 0.5) * k - 0.5)));
    cv::fillConvexPoly(fine, poly, paper, cv::LINE_8);
    if (handOverSide) {  // over most of the bottom side
        const cv::Point2d a = q[3] + (q[2] - q[3]) * 0.1, b = q[3] + (q[2] - q[3]) * 0.9;
        std::vector<cv::Point> hand;
        for (const cv::Point2d &p : {a + cv::Point2d(0, -30), b + cv::Point2d(0, -30), b + cv::Point2d(0, 60),
                                     a + cv::Point2d(0, 60)})
            hand.emplace_back(int(p.x * k), int(p.y * k));
        cv::fillConvexPoly(fine, hand, cv::Scalar(120, 140, 190), cv::LINE_8);
    }
    cv::Mat small;
    cv::resize(fine, small, size, 0, 0, cv::INTER_AREA);
    cv::Mat noise(small.size(), CV_16SC3), out;
    rng.fill(noise, cv::RNG::NORMAL, 0, 2.0);
    small.convertTo(out, CV_16SC3);
    out += noise;
    out.convertTo(out, CV_8UC3);
    return out;
}

double worst(const Quad &a, const Quad &b)
{
    double w = 0.0;
    for (size_t i = 0; i < 4; ++i)
        w = std::max(w, cv::norm(a[i] - b[i]));
    return w;
}

}  // namespace

// Corners found a few pixels off on a small copy come back to within half
// a pixel, on a sheet brighter or darker than its desk, a warm one on a cool
// desk, turned or square; a side under a hand keeps its place.
TEST(PageSides, SidesRefittedOnTheStep)
{
    const cv::Size size(960, 720);
    struct Row {
        std::string name;
        double degrees;
        cv::Scalar desk, paper;
        bool hand;
        double within;  // pixels, the worst corner
    } rows[] = {
        {"a white sheet on a grey desk", 7.0, {150, 150, 150}, {235, 235, 235}, false, 0.5},
        {"a sheet square to the camera", 0.0, {170, 170, 170}, {232, 232, 232}, false, 0.5},
        {"a cream sheet on a cool white desk", -12.0, {226, 218, 212}, {208, 222, 234}, false, 0.5},
        {"a grey sheet on a whiter desk", 18.0, {236, 236, 236}, {212, 212, 212}, false, 0.5},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const Quad truth = sheet({480, 360}, 420, 594, r.degrees);
        const cv::Mat picture = scene(size, truth, r.desk, r.paper, r.hand, 11);
        // Off as a search on a copy a quarter the size leaves them.
        const cv::Point2d off[4] = {{2.5, -1.5}, {-2.0, 2.5}, {1.5, 2.0}, {-2.5, -2.0}};
        Quad found = truth;
        for (size_t i = 0; i < 4; ++i)
            found[i] += off[i];
        EXPECT_EQ(capture::refinePageSides(picture, found, 8.0), 4);
        EXPECT_LT(worst(found, truth), r.within) << worst(found, truth);
    }
    // A hand over most of the bottom side: that side is not refitted onto
    // the hand's edge, the others are.
    {
        const Quad truth = sheet({480, 330}, 420, 594, 0.0);
        const cv::Mat picture = scene(size, truth, {150, 150, 150}, {235, 235, 235}, true, 12);
        Quad found = truth;
        EXPECT_EQ(capture::refinePageSides(picture, found, 8.0), 3);
        EXPECT_LT(worst(found, truth), 0.5);
    }
    // Nothing to refit on a bare desk, and bad arguments change nothing.
    {
        const cv::Mat bare(size, CV_8UC3, cv::Scalar(150, 150, 150));
        Quad found = sheet({480, 360}, 420, 594, 5.0);
        const Quad before = found;
        EXPECT_EQ(capture::refinePageSides(bare, found, 8.0), 0);
        EXPECT_EQ(capture::refinePageSides(cv::Mat(), found, 8.0), 0);
        EXPECT_EQ(capture::refinePageSides(bare, found, 0.0), 0);
        EXPECT_EQ(worst(found, before), 0.0);
    }
}
