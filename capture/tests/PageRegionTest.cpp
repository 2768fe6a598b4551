#include "capture/PageQuad.h"
#include "capture/PageRegion.h"

#include "SheetGeometry.h"

#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using sheettest::Quad;
using sheettest::sheet;
using sheettest::along;

enum class Desk { White, Gingham, Stripes, SmallGingham };

// A photographed desk: drawn at 8 times the detail size and shrunk with area
// averaging (edges fall between pixels), lit unevenly (brighter in the
// middle, a soft shadow across one side), with a mottle, noise and, for a
// cloth, its woven pattern. The search picture is the detail picture halved.
struct Scene {
    static constexpr int kFine = 8;  // fine pixels per search-picture pixel
    cv::Size detailSize{1024, 768};
    cv::Mat fine;

    // Drawn at 4 times the detail size: kFine times the search picture's.
    explicit Scene(Desk desk, unsigned seed) : fine(detailSize * (kFine / 2), CV_8UC3)
    {
        const cv::Size size = fine.size();
        if (desk == Desk::White) {
            fine.setTo(cv::Scalar(214, 212, 208));
        } else {
            const int period = desk == Desk::Gingham ? 4 * 22 : desk == Desk::SmallGingham ? 4 * 12 : 4 * 40;
            for (int y = 0; y < size.height; ++y) {
                cv::Vec3b *row = fine.ptr<cv::Vec3b>(y);
                for (int x = 0; x < size.width; ++x) {
                    const bool a = (x / (period / 2)) % 2 == 0, b = (y / (period / 2)) % 2 == 0;
                    if (desk == Desk::Gingham)
                        row[x] = a && b ? cv::Vec3b(240, 244, 242) : (a || b ? cv::Vec3b(120, 170, 110) : cv::Vec3b(40, 120, 30));
                    else if (desk == Desk::SmallGingham)
                        row[x] = a && b ? cv::Vec3b(238, 240, 240) : (a || b ? cv::Vec3b(150, 100, 70) : cv::Vec3b(110, 40, 20));
                    else
                        row[x] = b ? cv::Vec3b(236, 238, 238) : cv::Vec3b(140, 60, 40);
                }
            }
        }
        rng = cv::RNG(seed);
    }
    cv::RNG rng;

    std::vector<cv::Point> points(const std::vector<cv::Point2d> &in) const
    {
        std::vector<cv::Point> p;
        for (const cv::Point2d &q : in)  // search-picture pixels to fine pixels, centres kept
            p.emplace_back(int(std::lround((q.x + 0.5) * kFine - 0.5)), int(std::lround((q.y + 0.5) * kFine - 0.5)));
        return p;
    }
    void polygon(const std::vector<cv::Point2d> &corners, const cv::Scalar &colour)
    {
        const std::vector<cv::Point> p = points(corners);
        cv::fillConvexPoly(fine, p, colour, cv::LINE_8);
    }
    // Print: paragraphs of lines and a heading, within the margins.
    void print(const Quad &q, bool landscape)
    {
        const double height = cv::norm(q[3] - q[0]);
        const double line = 1.6 / height, pitch = 5.5 / height;
        polygon({along(q, 0.12, 0.08), along(q, 0.7, 0.08), along(q, 0.7, 0.08 + 4.0 / height),
                 along(q, 0.12, 0.08 + 4.0 / height)},
                cv::Scalar(60, 70, 40));
        int n = 0;
        for (double v = 0.16; v < 0.9; v += pitch, ++n) {
            if (n % 6 == 5)
                continue;
            const double end = (landscape ? 0.86 : 0.8) + 0.04 * ((n * 7) % 3);
            polygon({along(q, 0.12, v), along(q, end, v), along(q, end, v + line), along(q, 0.12, v + line)},
                    cv::Scalar(70, 70, 70));
        }
    }
    // The detail picture (1024 x 768) and the search picture (512 x 384).
    cv::Point2d shadow{-1, -1};  // a hand's soft shadow around this point of the search picture
    double mottleLevel = 3.0;
    double shadowDepth = 0.3, shadowSize = 40.0;

    void pictures(cv::Mat *detail, cv::Mat *search)
    {
        cv::Mat small;
        cv::resize(fine, small, detailSize, 0, 0, cv::INTER_AREA);
        cv::Mat mottle(cv::Size(16, 12), CV_32F);
        rng.fill(mottle, cv::RNG::NORMAL, 0, mottleLevel);
        cv::resize(mottle, mottle, detailSize, 0, 0, cv::INTER_CUBIC);
        cv::Mat noise(detailSize, CV_32FC3);
        rng.fill(noise, cv::RNG::NORMAL, 0, 2.0);
        cv::Mat out(detailSize, CV_8UC3);
        for (int y = 0; y < detailSize.height; ++y) {
            const cv::Vec3b *in = small.ptr<cv::Vec3b>(y);
            const cv::Vec3f *z = noise.ptr<cv::Vec3f>(y);
            cv::Vec3b *o = out.ptr<cv::Vec3b>(y);
            for (int x = 0; x < detailSize.width; ++x) {
                const double u = x / double(detailSize.width) - 0.5, v = y / double(detailSize.height) - 0.55;
                // Vignetting and a soft shadow over the left third.
                double light = 1.0 - 0.35 * (u * u + v * v);
                light *= 1.0 - 0.12 / (1.0 + std::exp((x - 300.0) / 60.0));
                if (shadow.x >= 0) {
                    const double dx = x / 2.0 - shadow.x, dy = y / 2.0 - shadow.y;
                    light *= 1.0 - shadowDepth * std::exp(-(dx * dx + dy * dy) / (2 * shadowSize * shadowSize));
                }
                for (int c = 0; c < 3; ++c)
                    o[x][c] = cv::saturate_cast<uchar>(in[x][c] * light + mottle.at<float>(y, x) + z[x][c]);
            }
        }
        cv::GaussianBlur(out, *detail, cv::Size(3, 3), 0.8);
        cv::resize(*detail, *search, detailSize / 2, 0, 0, cv::INTER_AREA);
    }
};

double worstError(const capture::PageQuad &found, const Quad &truth)
{
    double worst = 0.0;
    for (const cv::Point2d &t : truth) {
        double best = 1e300;
        for (const cv::Point2f &p : found.corners)
            best = std::min(best, cv::norm(cv::Point2d(p) - t));
        worst = std::max(worst, best);
    }
    return worst;
}

// How far the outline reaches into the sheet: the largest distance of a
// point of the sheet's outline outside the found one.
double reachInside(const capture::PageQuad &found, const Quad &truth)
{
    const std::vector<cv::Point2f> outline(found.corners.begin(), found.corners.end());
    double worst = 0.0;
    for (size_t i = 0; i < 4; ++i)
        for (int k = 0; k <= 20; ++k) {
            const cv::Point2d p = truth[i] + (truth[(i + 1) % 4] - truth[i]) * (k / 20.0);
            worst = std::max(worst, -cv::pointPolygonTest(outline, cv::Point2f(p), true));
        }
    return worst;
}

struct Case {
    std::string name;
    Desk desk;
    cv::Point2d centre;
    double width, height, degrees;
    cv::Scalar paper;
    cv::Point2d shadow{-1, -1};
    double mottle = 3.0;
};

const Case kCases[] = {
    {"white desk, paper 6 levels brighter, mottled", Desk::White, {250, 196}, 190, 190 * 1.414, 8.0, cv::Scalar(214, 218, 220), {-1, -1}, 5.0},
    {"white desk, a hand's shadow over an edge", Desk::White, {250, 196}, 190, 190 * 1.414, -9.0, cv::Scalar(218, 226, 230), {330, 120}, 4.0},
    {"white desk, landscape page square-on, barely brighter", Desk::White, {262, 186}, 300, 300 / 1.414, 0.0, cv::Scalar(216, 220, 222), {-1, -1}, 5.0},
    // Cream paper a few levels above a white laminate, turned a little.
    {"white desk, paper barely brighter", Desk::White, {250, 196}, 190, 190 * 1.414, 8.0, cv::Scalar(222, 232, 236)},
    // A landscape sheet lying square to the camera.
    {"white desk, landscape page square-on", Desk::White, {262, 186}, 300, 300 / 1.414, 0.0, cv::Scalar(224, 232, 234)},
    {"white desk, page turned the other way", Desk::White, {240, 200}, 170, 170 * 1.294, -14.0, cv::Scalar(226, 232, 236)},
    {"gingham cloth", Desk::Gingham, {256, 190}, 200, 200 * 1.414, 12.0, cv::Scalar(224, 236, 240)},
};

}  // namespace

// Pages on light and patterned desks that the straight-edge finder alone
// leaves: found, to within 1% of the page's diagonal, and never an outline
// reaching into the sheet.
TEST(PageRegion, FindsPagesOnWhiteAndClothDesks)
{
    for (const Case &c : kCases) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
            Scene scene(c.desk, seed);
            scene.shadow = c.shadow;
            scene.mottleLevel = c.mottle;
            const Quad q = sheet(c.centre, c.width, c.height, c.degrees);
            scene.polygon({q[0], q[1], q[2], q[3]}, c.paper);
            scene.print(q, c.width > c.height);
            cv::Mat detail, search;
            scene.pictures(&detail, &search);
            const double diag = cv::norm(q[2] - q[0]);

            // On the search picture alone, and with the detail picture the
            // sides are fitted on, as the scanner asks.
            for (const bool withDetail : {false, true}) {
                SCOPED_TRACE(withDetail ? "with the detail picture" : "alone");
                capture::PageQuad found;
                const bool any = withDetail ? capture::findPageQuadOnDesk(search, &found, detail)
                                            : capture::findPageQuadOnDesk(search, &found);
                EXPECT_TRUE(any);
                if (!any)
                    continue;
                EXPECT_LT(worstError(found, q), 0.01 * diag);
                EXPECT_LT(reachInside(found, q), 0.01 * diag);
            }
        }
    }
}

// The search begun ahead (its region step on a second thread while the
// caller does other work) answers as the search asked at once, on one
// thread and on several; asked once only, and one never asked leaves the
// next search on the same desk as it would be.
TEST(PageRegion, ASearchBegunAheadAnswersAsOneAskedAtOnce)
{
    const int before = cv::getNumThreads();
    for (const Case &c : {kCases[0], kCases[6]}) {
        SCOPED_TRACE(c.name);
        Scene scene(c.desk, 5);
        const Quad q = sheet(c.centre, c.width, c.height, c.degrees);
        scene.polygon({q[0], q[1], q[2], q[3]}, c.paper);
        scene.print(q, c.width > c.height);
        cv::Mat detail, search;
        scene.pictures(&detail, &search);
        cv::setNumThreads(1);
        capture::PageQuad plain;
        const bool found = capture::findPageQuadOnDesk(search, &plain, detail);
        ASSERT_TRUE(found);
        for (const int threads : {1, 2, 4}) {
            cv::setNumThreads(threads);
            { capture::DeskSearch dropped(search, detail); }
            capture::DeskSearch ahead(search, detail);
            // The caller's own work meanwhile.
            cv::Mat busy;
            cv::GaussianBlur(detail, busy, cv::Size(0, 0), 3.0);
            capture::PageQuad got;
            EXPECT_TRUE(ahead.find(&got)) << threads << " threads";
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(plain.corners[i], got.corners[i]) << threads << " threads";
            EXPECT_EQ(plain.area, got.area);
            capture::PageQuad again;
            EXPECT_FALSE(ahead.find(&again)) << "asked twice";
        }
    }
    cv::setNumThreads(before);
    capture::PageQuad none;
    EXPECT_FALSE(capture::DeskSearch(cv::Mat()).find(&none));
    EXPECT_FALSE(capture::DeskSearch(cv::Mat(64, 64, CV_8UC1, cv::Scalar(9))).find(&none));
}

// Outlines inside the sheet (a side along a line of print, a heading, a
// picture's edge) and the bare desk are no page.
TEST(PageRegion, NoOutlineInsideTheSheetOrOnBareDesk)
{
    for (const Desk desk : {Desk::White, Desk::Gingham}) {
        Scene scene(desk, 3);
        const Quad q = sheet({256, 192}, 200, 200 * 1.414, 6.0);
        scene.polygon({q[0], q[1], q[2], q[3]}, cv::Scalar(224, 234, 238));
        scene.print(q, false);
        // A dark picture across most of the sheet, its edges long and straight.
        scene.polygon({along(q, 0.1, 0.3), along(q, 0.9, 0.3), along(q, 0.9, 0.62), along(q, 0.1, 0.62)},
                      cv::Scalar(90, 60, 40));
        cv::Mat detail, search;
        scene.pictures(&detail, &search);
        const double diag = cv::norm(q[2] - q[0]);
        const Quad inner = {along(q, 0.1, 0.3), along(q, 0.9, 0.3), along(q, 0.9, 0.62), along(q, 0.1, 0.62)};
        std::array<cv::Point2f, 4> corners;
        for (size_t i = 0; i < 4; ++i)
            corners[i] = cv::Point2f(inner[i]);
        EXPECT_FALSE(capture::pageSidesHold(search, corners)) << "the picture's outline";
        const Quad lines = {along(q, 0.05, 0.16), along(q, 0.95, 0.16), along(q, 0.95, 0.9), along(q, 0.05, 0.9)};
        for (size_t i = 0; i < 4; ++i)
            corners[i] = cv::Point2f(lines[i]);
        EXPECT_FALSE(capture::pageSidesHold(search, corners)) << "the print's outline";
        for (size_t i = 0; i < 4; ++i)
            corners[i] = cv::Point2f(q[i]);
        EXPECT_TRUE(capture::pageSidesHold(search, corners)) << "the sheet's own outline" << int(desk);

        capture::PageQuad found;
        if (capture::findPageQuadByRegion(search, &found, detail)) {
            EXPECT_LT(reachInside(found, q), 0.01 * diag);
        }
    }
    for (const Desk desk : {Desk::White, Desk::Gingham, Desk::Stripes}) {
        Scene scene(desk, 4);
        cv::Mat detail, search;
        scene.pictures(&detail, &search);
        capture::PageQuad found;
        EXPECT_FALSE(capture::findPageQuadByRegion(search, &found, detail));
    }
}

// A small sheet on a fine check: the flat region the search starts from
// stops short of the sheet's edges by the maps' own window, more than the
// small sheet's usual reach.
TEST(PageRegion, FindsASmallPageOnAFineCheck)
{
    for (const double degrees : {-3.0, 4.0, 6.0, 10.0}) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE("turned " + std::to_string(degrees) + ", seed " + std::to_string(seed));
            Scene scene(Desk::SmallGingham, seed);
            const Quad q = sheet({250, 190}, 140, 140 * 1.294, degrees);
            scene.polygon({q[0], q[1], q[2], q[3]}, cv::Scalar(228, 236, 240));
            scene.print(q, false);
            cv::Mat detail, search;
            scene.pictures(&detail, &search);
            const double diag = cv::norm(q[2] - q[0]);
            capture::PageQuad found;
            const bool any = capture::findPageQuadByRegion(search, &found, detail);
            EXPECT_TRUE(any);
            if (!any)
                continue;
            EXPECT_LT(worstError(found, q), 0.01 * diag);
            EXPECT_LT(reachInside(found, q), 0.01 * diag);
        }
    }
}

// A hand's soft shadow over the sheet near a side: the desk beyond, in the
// light, is no darker than the shaded paper a little way within, but the
// step across the edge stays.
TEST(PageRegion, FindsAPageUnderAShadowAcrossASide)
{
    // Shadow centres within the sheet (inward of the side), how deep.
    const std::pair<double, double> shadows[] = {{30.0, 0.5}, {15.0, 0.5}, {30.0, 0.35}};
    int found = 0, tried = 0;
    for (const auto &[inward, depth] : shadows) {
        for (const double degrees : {-12.0, 8.0}) {
            const Quad q = sheet({250, 196}, 190, 190 * 1.414, degrees);
            for (size_t side = 0; side < 4; ++side) {
                SCOPED_TRACE("shadow " + std::to_string(inward) + " in, " + std::to_string(depth) + " deep, turned " +
                             std::to_string(degrees) + ", side " + std::to_string(side));
                Scene scene(Desk::White, unsigned(7 + side));
                // Centred a little within the side's middle: the paper near
                // the side in shadow, the desk beyond in the light.
                const cv::Point2d middle = (q[side] + q[(side + 1) % 4]) * 0.5, centre = (q[0] + q[2]) * 0.5;
                scene.shadow = middle + (centre - middle) * (inward / cv::norm(middle - centre));
                scene.shadowDepth = depth;
                scene.shadowSize = 45.0;
                scene.polygon({q[0], q[1], q[2], q[3]}, cv::Scalar(222, 230, 234));
                scene.print(q, false);
                cv::Mat detail, search;
                scene.pictures(&detail, &search);
                const double diag = cv::norm(q[2] - q[0]);
                capture::PageQuad quad;
                ++tried;
                if (!capture::findPageQuadByRegion(search, &quad, detail))
                    continue;
                EXPECT_LT(reachInside(quad, q), 0.01 * diag);
                found += worstError(quad, q) < 0.01 * diag ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(found, tried);
}

TEST(PageRegion, RefusesWhatIsNoPicture)
{
    capture::PageQuad found;
    EXPECT_FALSE(capture::findPageQuadByRegion(cv::Mat(), &found));
    EXPECT_FALSE(capture::findPageQuadByRegion(cv::Mat(100, 100, CV_8UC1, cv::Scalar(200)), &found));
    EXPECT_FALSE(capture::findPageQuadByRegion(cv::Mat(100, 100, CV_8UC3, cv::Scalar(200, 200, 200)), nullptr));
    EXPECT_FALSE(capture::findPageQuadByRegion(cv::Mat(100, 100, CV_8UC3, cv::Scalar(200, 200, 200)), &found));
}
