#include "PageScenes.h"

#include "scanner_core/FindLunKuoThread.h"
#include "scanner_core/StillPageTrigger.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <suite_testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using scanner::StillPageTrigger;

TEST(StillPageTrigger, Sequences)
{
    struct Row {
        const char *name;
        std::vector<bool> moved;  // one motion-test result a frame
        std::vector<int> fires;   // frame indexes that fire
    } rows[] = {
        {"fresh and still never fires", {false, false, false, false, false}, {}},
        {"first motion is ignored", {true, false, false, false}, {}},
        {"motion then three still", {true, true, false, false, false, false, false}, {4}},
        {"fires once per settled page",
         {true, true, false, false, false, true, false, false, false, true, true, false, false, false, false},
         {4, 8, 13}},
        {"two still then motion starts again", {true, true, false, false, true, false, false, false}, {7}},
    };
    for (const Row &row : rows) {
        StillPageTrigger t;
        EXPECT_EQ(t.stillCount(), 4);
        std::vector<int> fired;
        for (size_t i = 0; i < row.moved.size(); ++i)
            if (t.feed(row.moved[i]))
                fired.push_back(int(i));
        EXPECT_EQ(fired, row.fires) << row.name;
    }
}

TEST(StillPageTrigger, AreaBounds)
{
    // 1280 x 960: the bound is 1280 * 960 / 5038848 * 130000 = 31702.48...;
    // an integer evaluation would give 0 and let any outline through.
    EXPECT_NEAR(scanner::minimumTriggerArea(1280, 960), 31702.4844, 1e-3);
    EXPECT_FALSE(scanner::outlineAreaTriggers(31702, 1280, 960));
    EXPECT_TRUE(scanner::outlineAreaTriggers(31703, 1280, 960));
    EXPECT_FALSE(scanner::outlineAreaTriggers(10, 1280, 960));
    // 2592 x 1944: the bound is exactly 130000, which does not trigger.
    EXPECT_EQ(scanner::minimumTriggerArea(2592, 1944), 130000.0);
    EXPECT_FALSE(scanner::outlineAreaTriggers(130000, 2592, 1944));
    EXPECT_TRUE(scanner::outlineAreaTriggers(130001, 2592, 1944));
    EXPECT_FALSE(scanner::outlineAreaTriggers(int64_t(2592) * 1944, 2592, 1944));
    EXPECT_TRUE(scanner::outlineAreaTriggers(int64_t(2592) * 1944 - 1, 2592, 1944));
}

TEST(StillPageTrigger, MeasuredAreaFactors)
{
    auto area = [](int w, int h) {
        const QPoint c[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        return scanner::measuredOutlineArea(c);
    };
    // Longer side 1021 -> 1024, shorter 255 -> 256; equal sides both by 256/255.
    EXPECT_EQ(area(1021, 255), 1024 * 256);
    EXPECT_EQ(area(255, 1021), 256 * 1024);
    EXPECT_EQ(area(510, 510), 512 * 512);
    EXPECT_EQ(area(0, 0), 0);
}

TEST(MotionTest, CountsChangedPixelsAfterOpening)
{
    QImage still(1280, 960, QImage::Format_RGB32);
    still.fill(qRgb(200, 200, 200));
    scanner::MotionTest m;
    EXPECT_EQ(m.compare(still), -1);              // the first frame only makes the buffers
    EXPECT_EQ(m.compare(still), 640 * 480);       // compared with the zero picture
    EXPECT_EQ(m.compare(still), 0);               // then with itself
    m.reset();
    EXPECT_EQ(m.compare(still), -1);
    EXPECT_EQ(m.compare(QImage()), -1);
}

TEST(MotionTest, ThresholdAndNoiseRemoval)
{
    const auto frameWith = [](int level, QRect spot) {
        QImage f(640, 480, QImage::Format_RGB32);
        f.fill(qRgb(100, 100, 100));
        if (!spot.isEmpty())
            QPainter(&f).fillRect(spot, QColor(level, level, level));
        return f;
    };
    struct Row {
        const char *name;
        int level;
        QRect spot;
        bool moved;
    } rows[] = {
        {"no change", 100, QRect(), false},
        {"change of 80 is not motion", 180, QRect(100, 100, 50, 50), false},
        {"change of 81 is motion", 181, QRect(100, 100, 50, 50), true},
        {"a 2x2 speck is opened away", 255, QRect(300, 300, 2, 2), false},
        {"a 3x3 block stays", 255, QRect(300, 300, 3, 3), true},
    };
    for (const Row &row : rows) {
        scanner::MotionTest m;
        m.compare(frameWith(100, QRect()));
        m.compare(frameWith(100, QRect()));  // previous now holds the plain frame
        const int n = m.compare(frameWith(row.level, row.spot));
        EXPECT_EQ(n > 0, row.moved) << row.name << " n=" << n;
    }
}

namespace {

// Frames of a page that is put down, moves, and settles: `still` frames at
// each position.
QImage pageAt(double dx, double angle)
{
    scenes::PageScene s;
    s.frame = QSize(1280, 960);
    s.page = QSizeF(520, 700);
    s.centreShift = QPointF(dx, 0);
    s.angle = angle;
    return scenes::drawScene(s).image;
}

// Feeds one frame and waits until the thread has looked at it.
void feed(scanner::FindLunKuoThread &thread, const QImage &frame)
{
    const int before = thread.passes();
    thread.setFrame(frame);
    ASSERT_TRUE(suite_test::waitFor([&] { return thread.passes() > before; }, 10000));
}

}  // namespace

TEST(FindLunKuoThread, FiresOncePerSettledPage)
{
    scanner::FindLunKuoThread thread;
    QSignalSpy snaps(&thread, &scanner::FindLunKuoThread::snapRequested);
    thread.setMotionTest(true);
    thread.startSearching();
    // move, then still for the settling passes -> one capture; three such
    // pages -> three. Still for fewer passes (a hand's pause) -> none.
    const double positions[] = {-120, 40, 150};
    for (int page = 0; page < 3; ++page) {
        for (int i = 0; i < 2; ++i)
            feed(thread, pageAt(positions[page] - 60 + 30 * i, 4.0 * i));  // moving
        for (int i = 0; i < scanner::AutoScanWatch::kSettlePasses - 1; ++i)
            feed(thread, pageAt(positions[page], 0));  // the move's end, then a pause
        EXPECT_EQ(snaps.count(), page) << page;
        for (int i = 0; i < 4; ++i)
            feed(thread, pageAt(positions[page], 0));  // settled
        ASSERT_TRUE(suite_test::waitFor([&] { return snaps.count() >= page + 1; }, 10000)) << page;
    }
    thread.stopSearching(true);
    EXPECT_EQ(snaps.count(), 3);
}

TEST(FindLunKuoThread, NoCaptureWithoutTheMotionTestOrForTheWholeFrame)
{
    scanner::FindLunKuoThread thread;
    QSignalSpy snaps(&thread, &scanner::FindLunKuoThread::snapRequested);
    thread.startSearching();  // motion test off: outlines only
    for (int i = 0; i < 6; ++i)
        feed(thread, pageAt(i % 2 ? 100 : -100, 0));
    QPoint c[4];
    float angle = 0;
    EXPECT_TRUE(thread.outlineCorners(c, &angle));
    thread.setMotionTest(true);
    // A white frame edge to edge: an outline as large as the frame.
    QImage white(1280, 960, QImage::Format_RGB32);
    white.fill(Qt::white);
    feed(thread, pageAt(0, 0));
    feed(thread, pageAt(-200, 0));
    for (int i = 0; i < 5; ++i)
        feed(thread, white);
    thread.stopSearching(true);
    EXPECT_EQ(snaps.count(), 0);
    EXPECT_FALSE(thread.outlineCorners(c, &angle));
    for (const QPoint &p : c)
        EXPECT_EQ(p, QPoint(0, 0));
    EXPECT_EQ(angle, 0.0f);
}
