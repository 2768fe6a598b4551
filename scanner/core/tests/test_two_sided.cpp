#include "scanner_core/AutoProcessing.h"
#include "scanner_core/PageCapture.h"
#include "scanner_core/TwoSidedScan.h"

#include <QPainter>

#include <gtest/gtest.h>

using scanner::TwoSidedPairing;

TEST(TwoSided, GuidanceSizes)
{
    struct Row {
        int h, s, p;
    } rows[] = {{0, 18, 3},     {480, 18, 3},   {481, 20, 4},   {600, 20, 4},   {768, 24, 4},
                {960, 30, 5},   {1024, 30, 5},  {1200, 36, 6},  {1536, 48, 8},  {1944, 64, 12},
                {1945, 72, 16}, {4000, 72, 16}};
    for (const Row &row : rows) {
        const scanner::TwoSidedGuidanceSize g = scanner::twoSidedGuidanceSize(row.h);
        EXPECT_EQ(g.size, row.s) << row.h;
        EXPECT_EQ(g.penWidth, row.p) << row.h;
    }
}

TEST(TwoSided, Texts)
{
    EXPECT_EQ(scanner::twoSidedFrontText(TwoSidedPairing::Stacked),
              "Please turn to right side and put to the center area!");
    EXPECT_EQ(scanner::twoSidedBackText(TwoSidedPairing::Stacked),
              "Please turn to reserve side and put to the center area!");
    EXPECT_EQ(scanner::twoSidedFrontText(TwoSidedPairing::SideBySide),
              " <<< Please turn to right side and put to the left area!");
    EXPECT_EQ(scanner::twoSidedBackText(TwoSidedPairing::SideBySide),
              "Please turn to reserve side and put to the right area! >>> ");
}

TEST(TwoSided, ComposeBothLayouts)
{
    QImage front(40, 30, QImage::Format_RGB32);
    front.fill(Qt::red);
    QImage back(40, 30, QImage::Format_RGB32);
    back.fill(Qt::blue);
    const QImage stacked = scanner::composeTwoSidedPage(front, back, TwoSidedPairing::Stacked);
    ASSERT_EQ(stacked.size(), QSize(40, 60));
    EXPECT_EQ(stacked.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(stacked.pixel(20, 29), qRgb(255, 0, 0));
    EXPECT_EQ(stacked.pixel(20, 30), qRgb(0, 0, 255));
    EXPECT_EQ(stacked.pixel(39, 59), qRgb(0, 0, 255));

    EXPECT_TRUE(scanner::composeTwoSidedPage(front, QImage(), TwoSidedPairing::SideBySide).isNull());

    EXPECT_TRUE(scanner::composeTwoSidedPage(QImage(), back, TwoSidedPairing::Stacked).isNull());
}

// A back taken at another frame size than the front (the camera reopened
// at another size between the two captures) is not cut off: it is scaled
// into the lower half, its far corner included.
TEST(TwoSided, StackedBackOfAnotherSizeKeepsAllOfItself)
{
    QImage front(40, 30, QImage::Format_RGB32);
    front.fill(Qt::red);
    for (const QSize size : {QSize(80, 60), QSize(20, 15)}) {
        QImage back(size, QImage::Format_RGB32);
        back.fill(Qt::blue);
        // A green mark in the back's bottom-right quarter.
        for (int y = size.height() * 3 / 4; y < size.height(); ++y)
            for (int x = size.width() * 3 / 4; x < size.width(); ++x)
                back.setPixel(x, y, qRgb(0, 255, 0));
        const QImage page = scanner::composeTwoSidedPage(front, back, TwoSidedPairing::Stacked);
        ASSERT_EQ(page.size(), QSize(40, 60));
        EXPECT_EQ(page.pixel(20, 10), qRgb(255, 0, 0));
        EXPECT_EQ(qGreen(page.pixel(38, 58)), 255) << size.width();
        EXPECT_EQ(qBlue(page.pixel(2, 32)), 255) << size.width();  // no white gap
    }
}

// The window hands over two whole frames: the front as captured first, the
// back as captured second. The saved page shows both, each in its half,
// and the after-scan job's split gives each side back.
TEST(TwoSided, SideBySideKeepsBothWholeFrames)
{
    QImage front(64, 48, QImage::Format_RGB32);
    front.fill(Qt::red);
    front.setPixel(63, 47, qRgb(0, 255, 0));  // the front's far corner
    QImage back(64, 48, QImage::Format_RGB32);
    back.fill(Qt::blue);
    back.setPixel(0, 0, qRgb(255, 255, 0));  // the back's near corner
    const QImage page = scanner::composeTwoSidedPage(front, back, TwoSidedPairing::SideBySide);
    ASSERT_EQ(page.size(), QSize(128, 48));
    EXPECT_EQ(page.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(63, 47), qRgb(0, 255, 0));
    EXPECT_EQ(page.pixel(64, 0), qRgb(255, 255, 0));
    EXPECT_EQ(page.pixel(100, 30), qRgb(0, 0, 255));
    const scanner::PageHalves halves = scanner::splitTwoSidedPage(page, TwoSidedPairing::SideBySide);
    EXPECT_EQ(halves.first.convertToFormat(QImage::Format_RGB32), front);
    EXPECT_EQ(halves.second.convertToFormat(QImage::Format_RGB32), back);
}

TEST(TwoSided, EndingDiscardsTheKeptFront)
{
    scanner::TwoSidedScan scan;
    EXPECT_FALSE(scan.active());
    scan.startTwoSidedScan();
    QImage front(4, 4, QImage::Format_RGB32);
    front.fill(Qt::red);
    scan.CapturePage1(front);
    EXPECT_TRUE(scan.frontKept());
    scan.endTwoSidedScan();
    EXPECT_FALSE(scan.active());
    EXPECT_FALSE(scan.frontKept());
    scan.startTwoSidedScan();
    EXPECT_FALSE(scan.frontKept());  // the next run starts with the front again
}

namespace {

// Rows holding red text pixels.
QPair<int, int> redRows(const QImage &img)
{
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

}  // namespace

TEST(TwoSided, GuidancePainting)
{
    scanner::TwoSidedScan scan;
    QImage img(1280, 960, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        scanner::paintTwoSidedGuidance(&p, QRectF(0, 0, 1280, 960), scan, TwoSidedPairing::Stacked, false);
    }
    EXPECT_EQ(redRows(img).first, -1);  // not active: nothing drawn
    scan.startTwoSidedScan();
    {
        QPainter p(&img);
        scanner::paintTwoSidedGuidance(&p, QRectF(0, 0, 1280, 960), scan, TwoSidedPairing::Stacked, false);
    }
    const auto top = redRows(img);
    EXPECT_GE(top.first, 0);
    EXPECT_LT(top.second, 120);  // the front hint at the top
    img.fill(Qt::black);
    QImage front(100, 100, QImage::Format_RGB32);
    front.fill(Qt::green);
    scan.CapturePage1(front);
    {
        QPainter p(&img);
        scanner::paintTwoSidedGuidance(&p, QRectF(0, 0, 1280, 960), scan, TwoSidedPairing::Stacked, false);
    }
    const auto bottom = redRows(img);
    EXPECT_GT(bottom.first, 840);  // the back hint at the bottom
    EXPECT_LE(bottom.second, 959);

    // Side by side: the right half white before the front is kept, then the
    // kept front (a whole frame) in the left half only: the live picture
    // stays in the right half, where the back is laid.
    scanner::TwoSidedScan xp;
    xp.startTwoSidedScan();
    img.fill(Qt::black);
    {
        QPainter p(&img);
        scanner::paintTwoSidedGuidance(&p, QRectF(0, 0, 1280, 960), xp, TwoSidedPairing::SideBySide, true);
    }
    EXPECT_EQ(img.pixel(1270, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 480), qRgb(0, 0, 200));  // the blinking frame, on an odd second
    QImage frontFrame(1280, 960, QImage::Format_RGB32);
    frontFrame.fill(Qt::magenta);
    {
        QPainter p(&frontFrame);
        p.fillRect(0, 0, 640, 960, Qt::green);
    }
    xp.CapturePage1(frontFrame);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        scanner::paintTwoSidedGuidance(&p, QRectF(0, 0, 1280, 960), xp, TwoSidedPairing::SideBySide, false);
    }
    EXPECT_EQ(img.pixel(50, 50), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(600, 900), qRgb(0, 255, 0));
    // Nothing of the kept frame over the live half.
    for (int y = 0; y < 960; y += 8)
        for (int x = 644; x < 1280; x += 8)
            ASSERT_NE(img.pixel(x, y), qRgb(255, 0, 255)) << x << "," << y;
    EXPECT_EQ(img.pixel(1270, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(960, 480), qRgb(0, 0, 0));
}

TEST(CropRect, ClampedToTheScene)
{
    const QSize scene(1280, 960);
    struct Row {
        QRectF crop;
        QRect expected;
    } rows[] = {
        {QRectF(100.7, 50.2, 300.9, 200.5), QRect(100, 50, 300, 200)},
        {QRectF(-20, -30, 200, 100), QRect(0, 0, 180, 70)},
        {QRectF(1200, 900, 200, 200), QRect(QPoint(1200, 900), QPoint(1279, 959))},
        {QRectF(-10, -10, 2000, 2000), QRect(0, 0, 1280, 960)},
        {QRectF(1300, 10, 50, 50), QRect()},
    };
    for (const auto &row : rows)
        EXPECT_EQ(scanner::clampedCropRect(row.crop, scene), row.expected)
            << row.crop.x() << "," << row.crop.y();
}

// The outline drawn over the live frame, on the page captured from it.
TEST(PageCapture, ShownOutlineOnThePageTable)
{
    const QPoint drawn[4] = {{100, 80}, {500, 90}, {490, 400}, {110, 390}};
    struct Row {
        bool shown;
        QRect crop;
        QSize frame, page;
        bool found;
        QPoint first, third;
    } rows[] = {
        {true, QRect(), QSize(640, 480), QSize(640, 480), true, {100, 80}, {490, 400}},
        {false, QRect(), QSize(640, 480), QSize(640, 480), false, {}, {}},
        // Moved with the crop area.
        {true, QRect(50, 40, 500, 400), QSize(500, 400), QSize(500, 400), true, {50, 40}, {440, 360}},
        // A corner outside the crop area: none.
        {true, QRect(200, 40, 400, 400), QSize(400, 400), QSize(400, 400), false, {}, {}},
        // Scaled to the model's output size.
        {true, QRect(), QSize(640, 480), QSize(1280, 960), true, {200, 160}, {980, 800}},
        {true, QRect(), QSize(), QSize(640, 480), false, {}, {}},
    };
    for (const Row &r : rows) {
        const scanner::PageFound out = scanner::shownOutlineOnPage(drawn, r.shown, r.crop, r.frame, r.page);
        EXPECT_EQ(out.found, r.found) << r.crop.x() << " " << r.page.width();
        if (out.found && r.found) {
            EXPECT_EQ(out.corners[0], r.first);
            EXPECT_EQ(out.corners[2], r.third);
        }
    }
    EXPECT_FALSE(scanner::shownOutlineOnPage(nullptr, true, QRect(), QSize(640, 480), QSize(640, 480)).found);
}

TEST(TimedScanRun, CapturesAtTicksOneToN)
{
    // Timer interval 2 s, 3 pages: the press starts the run, ticks at 2, 4
    // and 6 s take the pages and the third ends it.
    scanner::TimedScanRun run;
    EXPECT_FALSE(run.active());
    run.start(3);
    EXPECT_TRUE(run.active());
    EXPECT_EQ(run.count(), 0);
    EXPECT_FALSE(run.countCapture());
    EXPECT_FALSE(run.countCapture());
    EXPECT_TRUE(run.countCapture());
    run.stop();
    EXPECT_FALSE(run.active());
    EXPECT_EQ(run.count(), 3);
}
