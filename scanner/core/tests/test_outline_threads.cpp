// The outline's steps run side by side where threads are free: the outline
// and the watch pass on one thread are the plain reference, and on several
// threads every corner must be the same, on every desk, on the hard scenes
// and on the frame sizes whose grey is shrunk by exact sums, whether or not
// the region step was started ahead.

#include "DeskScenes.h"

#include "scanner_core/OutlineSearch.h"
#include "scanner_core/StillPageTrigger.h"

#include <opencv2/core/utility.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using desks::Desk;

namespace {

struct Outline {
    bool found = false;
    QPoint corners[4];
    float angle = 0.0f;
    double fill = 0.0;
};

Outline outlineOn(const QImage &frame, int threads)
{
    const int before = cv::getNumThreads();
    cv::setNumThreads(threads);
    Outline o;
    o.found = scanner::findDocumentOutline(frame, o.corners, &o.angle, &o.fill);
    cv::setNumThreads(before);
    return o;
}

std::string describe(const Outline &o)
{
    if (!o.found)
        return "none";
    std::string s;
    for (const QPoint &c : o.corners)
        s += "(" + std::to_string(c.x()) + "," + std::to_string(c.y()) + ")";
    return s + " angle " + std::to_string(o.angle) + " fill " + std::to_string(o.fill);
}

std::vector<std::pair<std::string, desks::Still>> stills()
{
    std::vector<std::pair<std::string, desks::Still>> out;
    std::vector<Desk> all = desks::pageDesks();
    all.push_back(Desk::Pattern);
    for (const Desk desk : all) {
        const std::vector<desks::Still> some = desks::outlineStills(desk, 6, 11);
        for (size_t i = 0; i < some.size(); ++i) {
            desks::Still s = some[i];
            // Frame sizes whose grey is shrunk by exact sums, and one left
            // to the resize.
            const QSize sizes[3] = {QSize(1920, 1080), QSize(1280, 960), QSize(2592, 1944)};
            s.frame = sizes[i % 3];
            out.emplace_back(std::string(desks::deskName(desk)) + " " + std::to_string(i), s);
        }
    }
    for (const desks::HardScene &h : desks::hardScenes())
        out.emplace_back(h.name.toStdString(), h.still);
    return out;
}

}  // namespace

TEST(RealDeskOutline, TheSameOutlineOnOneThreadAndOnSeveral)
{
    int found = 0;
    for (const auto &[name, still] : stills()) {
        const QImage frame = desks::drawStill(still).image;
        const Outline plain = outlineOn(frame, 1);
        // Two and four threads, each twice: the second search starts the
        // region step ahead where the first wanted it.
        for (const int threads : {4, 4, 2, 2})
            EXPECT_EQ(describe(plain), describe(outlineOn(frame, threads))) << name << ", " << threads << " threads";
        found += plain.found ? 1 : 0;
    }
    // The scenes hold pages the outline finds: the comparison is not one of
    // empty answers.
    EXPECT_GE(found, 20);
}

// A pile laid page by page: the watch pass (outline and motion test side by
// side) gives the same outline, the same stillness and the same capture on
// every frame as on one thread.
TEST(RealDeskTrigger, TheSamePassesOnOneThreadAndOnSeveral)
{
    const int before = cv::getNumThreads();
    scanner::AutoScanWatch plain, shared;
    int snaps = 0;
    for (int frame = 0; frame < 14; ++frame) {
        desks::Still s;
        s.desk = Desk::Wood;
        s.frame = QSize(1920, 1080);
        s.angle = 3.0;
        s.tilt = 2.0;
        s.frameNumber = frame;
        // The page slides in over the first frames, then lies still.
        s.shift = QPointF(frame < 4 ? 0.3 - 0.1 * frame : -0.1, 0.0);
        const QImage picture = desks::drawStill(s).image;
        cv::setNumThreads(1);
        const scanner::OutlinePass a = plain.pass(picture, true);
        cv::setNumThreads(4);
        const scanner::OutlinePass b = shared.pass(picture, true);
        cv::setNumThreads(before);
        EXPECT_EQ(a.found, b.found) << frame;
        EXPECT_EQ(a.snap, b.snap) << frame;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.corners[i], b.corners[i]) << frame;
        snaps += a.snap ? 1 : 0;
    }
    EXPECT_EQ(snaps, 1);
}
