// The camera scene's rules: frame sizes, the mode table, the video area, the
// outline switch, status texts, the recording mark, the watchdog, the second
// camera's window and the zoom steps.
#include "scanner/CameraWindowRules.h"
#include "scanner/SceneRules.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <cmath>

using namespace scanner;

// Width alone decides what is dropped: 639 x 1000 goes although it has more pixels than 640 x 480,
// which stays because 640 is still wide enough.
TEST(SceneRules, MainSizesDropNarrowOnesAndPutTheLargestFirst)
{
    const QVector<QSize> listed{{640, 480}, {320, 240}, {1920, 1080}, {1280, 960}, {2592, 1944}, {639, 1000}};
    EXPECT_EQ(sortMainSizes(listed),
              (QVector<QSize>{{2592, 1944}, {1920, 1080}, {1280, 960}, {640, 480}}));
}

TEST(SceneRules, ExchangeRuleMovesOnlyStrictlyLargerEntries)
{
    // 1280 x 720 and 960 x 960 have the same pixel count: the exchange rule
    // moves neither past the other, but each exchange reorders what follows.
    struct Row {
        // In the first row 1600 x 1200 beats the first entry and swaps with it, which sends 1280 x
        // 720 to the end, behind 960 x 960. A stable sort would keep the two equal sizes in their
        // listed order, so replacing the exchange loop with one changes the result, and with it
        // what a stored index points to.
        QVector<QSize> in, out;
    } rows[] = {
        {{{1280, 720}, {960, 960}, {1600, 1200}}, {{1600, 1200}, {960, 960}, {1280, 720}}},
        {{{960, 960}, {1280, 720}}, {{960, 960}, {1280, 720}}},
        {{{800, 600}, {1024, 768}, {640, 480}, {1280, 960}}, {{1280, 960}, {1024, 768}, {800, 600}, {640, 480}}},
        {{}, {}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(sortMainSizes(r.in), r.out);
}

// The order goes by height, not by pixel count: 1600 x 1200 comes before 1920 x 1080 although it
// has fewer pixels. 320 x 240 stays, unlike in the main camera's list.
TEST(SceneRules, SecondSizesTallestFirstAndNothingRemoved)
{
    EXPECT_EQ(sortSecondSizes({{320, 240}, {1600, 1200}, {640, 480}, {1920, 1080}}),
              (QVector<QSize>{{1600, 1200}, {1920, 1080}, {640, 480}, {320, 240}}));
}

TEST(SceneRules, StoredResolutionIndexOutsideTheListFallsBackToTheFirst)
{
    const QVector<QSize> sizes{{1920, 1080}, {1280, 960}};
    struct Row {
        int index;
        QSize expected;
    } rows[] = {{0, {1920, 1080}}, {1, {1280, 960}}, {2, {1920, 1080}}, {-1, {1920, 1080}}, {48, {1920, 1080}}};
    // The fallback of 7 x 7 is in neither the list nor the expected values, so a bad index that
    // returned it instead of the first entry would show up here.
    for (const Row &r : rows)
        EXPECT_EQ(resolutionAt(sizes, r.index, QSize(7, 7)), r.expected) << r.index;
    // With an empty list there is no first entry to fall back to, so the third argument comes
    // back.
    EXPECT_EQ(resolutionAt({}, 0, QSize(1280, 960)), QSize(1280, 960));
}

// Modes 0 and 6 are the live ones: they close both cameras and then open the main one afresh.
// Modes 4 and 5 leave the second camera open, and mode 3 touches neither camera.
TEST(SceneRules, ModeTable)
{
    struct Row {
        int mode;
        bool closeSecond, closeMain, openMain, whiteboard, pickPicture, live;
    } rows[] = {
        {0, true, true, true, false, false, true},   {1, true, true, false, false, false, false},
        {2, true, true, false, false, false, false}, {3, false, false, false, false, false, false},
        {4, false, true, false, true, false, false}, {5, false, true, false, false, true, false},
        {6, true, true, true, false, false, true},
    };
    for (const Row &r : rows) {
        const SceneModeSteps s = sceneModeSteps(r.mode);
        EXPECT_EQ(s.closeSecond, r.closeSecond) << r.mode;
        EXPECT_EQ(s.closeMain, r.closeMain) << r.mode;
        EXPECT_EQ(s.openMain, r.openMain) << r.mode;
        EXPECT_EQ(s.whiteboard, r.whiteboard) << r.mode;
        EXPECT_EQ(s.pickPicture, r.pickPicture) << r.mode;
        EXPECT_EQ(s.live, r.live) << r.mode;
    }
    EXPECT_FALSE(modeSwitchNeeded(0, 0));
    EXPECT_FALSE(modeSwitchNeeded(4, 4));
    // Choosing the current mode again normally does nothing, but mode 5 runs again because
    // entering it is what asks for a picture.
    EXPECT_TRUE(modeSwitchNeeded(5, 5));
    EXPECT_TRUE(modeSwitchNeeded(1, 0));
}

TEST(SceneRules, VideoAreaTable)
{
    // A page holds left, top, width and height as fractions of the frame. For pages[1] on 1280 x
    // 960 that gives x = 320 and width 640, so the last column is 320 + 640 - 1 = 959.
    PageRect pages[4];
    pages[1] = {0.25, 0.25, 0.5, 0.5};
    pages[2] = {0.5, 0.5, 0.8, 0.8};  // reaches beyond the frame
    pages[3] = {-0.1, 0.0, 0.5, 1.0};
    const QSize frame(1280, 960);
    const QRect previous(QPoint(10, 10), QPoint(99, 99));
    // Paper 0 is the whole frame and papers 1 to 4 select pages[0] to pages[3]; paper 7 has no
    // page and keeps the previous area. Clipping works on the edges, not the width: pages[3] runs
    // from -128 to 511, so cutting its left edge at 0 leaves 512 columns instead of shifting a
    // 640-wide area into the frame.
    struct Row {
        int paper;
        bool redefining;
        int mode;
        QRect expected;
    } rows[] = {
        {0, false, 0, QRect(QPoint(0, 0), QPoint(1279, 959))},
        {2, false, 0, QRect(QPoint(320, 240), QPoint(959, 719))},
        {2, true, 0, QRect(QPoint(0, 0), QPoint(1279, 959))},   // redefining: the whole frame
        {2, false, 6, QRect(QPoint(0, 0), QPoint(1279, 959))},  // projection camera: the whole frame
        {3, false, 0, QRect(QPoint(640, 480), QPoint(1279, 959))},
        {4, false, 0, QRect(QPoint(0, 0), QPoint(511, 959))},
        {1, false, 0, QRect(QPoint(0, 0), QPoint(1279, 959))},  // ps0 default (0, 0, 1, 1)
        {7, false, 0, previous},
    };
    pages[0] = {0, 0, 1, 1};
    for (const Row &r : rows)
        EXPECT_EQ(videoAreaFor(frame, r.paper, r.redefining, r.mode, pages, previous), r.expected) << r.paper;
}

TEST(SceneRules, SceneSizeTurnsAtExactlyNinetyDegrees)
{
    // QRect built from two points includes both corners, so 320 to 959 is 640 wide and 240 to 719
    // is 480 high.
    const QRect area(QPoint(320, 240), QPoint(959, 719));
    EXPECT_EQ(sceneSizeFor(area, 0, 0), QSize(640, 480));
    EXPECT_EQ(sceneSizeFor(area, 0, 90), QSize(480, 640));
    EXPECT_EQ(sceneSizeFor(area, 6, -90), QSize(480, 640));
    EXPECT_EQ(sceneSizeFor(area, 0, 180), QSize(640, 480));
    // The angle is compared exactly: half a degree past the quarter turn keeps the unturned size.
    EXPECT_EQ(sceneSizeFor(area, 0, 90.5), QSize(640, 480));
    // The modes without a live picture return an invalid size, which callers must tell apart from
    // a real one.
    for (int mode : {1, 2, 3, 4, 5})
        EXPECT_FALSE(sceneSizeFor(area, mode, 0).isValid()) << mode;
}

TEST(SceneRules, RecordRateOverATwoSecondWindow)
{
    // The rate is the number of frames counted since the window's start divided by the time since
    // then. The frame being reported is counted first, which is why the second call already reads
    // 2 / 0.125 = 16.
    scanner::RecordRateWindow window(1000);
    EXPECT_EQ(window.frameRecorded(1000), QString());  // no time has passed yet
    EXPECT_EQ(window.frameRecorded(1125), "16.0");      // 2 frames in 0.125 s
    EXPECT_EQ(window.frameRecorded(1250), "12.0");      // 3 in 0.25 s
    EXPECT_EQ(window.frameRecorded(1300), "13.3");      // one decimal
    EXPECT_EQ(window.frameRecorded(3000), "2.5");       // 5 in 2 s: not yet past the window
    // The sixth frame is still part of the old window's rate, 6 / 2.001 = 2.9985, shown as 3.0.
    // The count then drops to zero and the next window starts at 3001, so the frame at 3501 reads
    // 1 / 0.5.
    EXPECT_EQ(window.frameRecorded(3001), "3.0");       // 6 in 2.001 s, then a new window
    EXPECT_EQ(window.count(), 0);
    EXPECT_EQ(window.frameRecorded(3501), "2.0");       // 1 in 0.5 s
    window.restart(5000);
    EXPECT_EQ(window.frameRecorded(5125), "8.0");
    // 39 frames in 5 s would read "7.8", not "7.80031".
    scanner::RecordRateWindow slow(0);
    // Fourteen frames here and one below stay inside the two seconds, so the window does not start
    // over before the rate is read.
    for (int i = 1; i < 15; ++i)
        slow.frameRecorded(i * 128);
    EXPECT_EQ(slow.frameRecorded(15 * 128 + 3), "7.8");  // 15 in 1.923 s
}

TEST(SceneRules, QuarterTurnsStayInTheFourPositions)
{
    // Results lie above -180 and up to 180, so a half turn is written as 180 from either side: -90
    // turned left gives 180, not -180. Angles outside that range are brought back too: 450 turned
    // right is 540, which becomes 180.
    struct Row {
        double from;
        bool right;
        double to;
    } rows[] = {
        {0, true, 90}, {90, true, 180}, {180, true, -90}, {-90, true, 0},
        {0, false, -90}, {-90, false, 180}, {180, false, 90}, {90, false, 0},
        {270, true, 0}, {-270, false, 0}, {450, true, 180},
    };
    for (const Row &r : rows)
        EXPECT_EQ(scanner::quarterTurn(r.from, r.right), r.to) << r.from << (r.right ? " right" : " left");
    // Four turns either way come back to the start.
    double angle = 0;
    // The path is 0, -90, 180, 90, 0. Multiples of 90 are exact in a double, so the comparison
    // below needs no tolerance.
    for (int i = 0; i < 4; ++i)
        angle = scanner::quarterTurn(angle, false);
    EXPECT_EQ(angle, 0.0);
}

// Looking up and drawing are separate answers. The lookup is needed for an auto-scanning run, or
// for auto-process with deskew or box removal. Drawing is narrower: deskew without box removal
// needs auto scanning on as well, so its outline can be looked up and used without being shown.
TEST(SceneRules, OutlineOverTheFiveSwitches)
{
    // A auto scanning, R run active, P auto-process, D deskew, B box removal.
    struct Row {
        bool A, R, P, D, B;
        bool lookedUp, drawn;
    } rows[] = {
        {false, false, false, false, false, false, false},
        {true, false, false, false, false, false, false},  // auto scanning without a run
        {true, true, false, false, false, true, true},     // an auto-scanning run
        {false, true, false, false, false, false, false},  // a timer run
        {false, false, true, false, false, false, false},  // auto-process alone
        {false, false, true, true, false, true, false},    // deskew, auto scanning off: not drawn
        {true, false, true, true, false, true, true},      // deskew with auto scanning on
        {false, false, true, false, true, true, true},     // box removal
        {false, true, true, true, true, true, true},
        {false, false, false, true, true, false, false},   // no auto-process
        {true, true, true, true, true, true, true},
    };
    for (const Row &r : rows) {
        const OutlineSwitches s{r.A, r.R, r.P, r.D, r.B};
        EXPECT_EQ(outlineLookedUp(s), r.lookedUp) << r.A << r.R << r.P << r.D << r.B;
        EXPECT_EQ(outlineDrawn(s, true), r.drawn) << r.A << r.R << r.P << r.D << r.B;
        // A false second argument keeps the outline off whatever the switches say.
        EXPECT_FALSE(outlineDrawn(s, false));
    }
}

TEST(SceneRules, ScanStatusTexts)
{
    // The page index counts from zero and the text from one, so index 9 of 12 reads 10 / 12. The
    // auto scanning text below ignores both numbers.
    EXPECT_EQ(scanStatusText(true, 0, 50), "Timer Scanning . . .  Please put the ( 1 / 50 ) page!");
    EXPECT_EQ(scanStatusText(true, 9, 12), "Timer Scanning . . .  Please put the ( 10 / 12 ) page!");
    EXPECT_EQ(scanStatusText(false, 3, 50),
              "Auto Scanning . . .  Please use the black mat and change the page naturally!");
}

TEST(SceneRules, RecordMarkBlinksBySecond)
{
    // Even seconds change the icon and leave the text alone; odd seconds also ask for the text to
    // be set.
    for (int second : {0, 2, 58}) {
        EXPECT_EQ(recordMark(second).icon, ":/images/rec_flash.png");
        EXPECT_FALSE(recordMark(second).setText);
    }
    for (int second : {1, 3, 59}) {
        EXPECT_EQ(recordMark(second).icon, ":/images/rec.png");
        EXPECT_TRUE(recordMark(second).setText);
    }
}

TEST(SceneRules, WatchdogRestartsOnlyAfterAFirstFrameAndTheLimit)
{
    // The limit is 5000 ms, or 2500 ms with mjpg, and must be exceeded: 5000 does not restart,
    // 5001 does. One frame in the period is enough to prevent a restart, and so is a camera that
    // has not shown its first frame yet.
    struct Row {
        bool mjpg;
        bool firstFrame;
        int frames;
        int64_t elapsed;
        bool restart;
    } rows[] = {
        {false, true, 0, 5001, true},   {false, true, 0, 5000, false}, {false, true, 1, 9000, false},
        {false, false, 0, 9000, false}, {true, true, 0, 2501, true},   {true, true, 0, 2500, false},
        {true, true, 3, 2501, false},
    };
    for (const Row &r : rows) {
        // Starting at 1000 instead of 0 proves that the time is measured from the watchdog's start
        // and not taken as an absolute value.
        FrameWatchdog dog(1000);
        for (int i = 0; i < r.frames; ++i)
            dog.frameSeen();
        EXPECT_EQ(dog.check(1000 + r.elapsed, r.mjpg, r.firstFrame), r.restart)
            << r.mjpg << r.firstFrame << r.frames << " " << r.elapsed;
    }
}

TEST(SceneRules, WatchdogStartsANewPeriodAtEveryCheckPastTheLimit)
{
    FrameWatchdog dog(0);
    dog.frameSeen();
    EXPECT_FALSE(dog.check(5001, false, true));  // frames came: a new period
    EXPECT_EQ(dog.framesSinceCheck(), 0);
    EXPECT_FALSE(dog.check(10000, false, true));  // within the new period
    // The period began at 5001, so 10000 is 4999 ms into it and 10002 is 5001 ms. The restart
    // begins another period, which is why the check one millisecond later stays quiet; otherwise a
    // camera still reopening would be restarted again at once.
    EXPECT_TRUE(dog.check(10002, false, true));
    EXPECT_FALSE(dog.check(10003, false, true));
}

TEST(SceneRules, RecordFrameSizeTurnsAtNinetyDegrees)
{
    EXPECT_EQ(recordFrameSize({1280, 960}, 0), QSize(1280, 960));
    EXPECT_EQ(recordFrameSize({1280, 960}, 90), QSize(960, 1280));
    EXPECT_EQ(recordFrameSize({1280, 960}, -90), QSize(960, 1280));
    EXPECT_EQ(recordFrameSize({1280, 960}, 180), QSize(1280, 960));
}

TEST(SceneRules, RecordCameraSizeKeepsTheCamerasShape)
{
    const QSize wanted(1280, 960);
    // By the sum of the width and height gaps, 1280 x 720 is 240 away from the wanted size and
    // 1024 x 768 is 448 away. The smaller gap loses because 2592 x 1944, the largest size, is 4:3.
    const QVector<QSize> fourThirds = {{2592, 1944}, {1920, 1080}, {1600, 1200}, {1280, 720}, {1024, 768}, {800, 600}};
    const QVector<QSize> withWanted = {{2592, 1944}, {1280, 960}, {1280, 720}, {1024, 768}};
    const QVector<QSize> wide = {{1920, 1080}, {1600, 1200}, {1280, 720}, {640, 480}};
    // 1440 x 1080 and 1120 x 840 both differ by 160 + 120 = 280. The larger one is listed first,
    // so the smaller wins by the rule and not by its place.
    const QVector<QSize> tie = {{1600, 1200}, {1440, 1080}, {1120, 840}};
    struct Row {
        const char *name;
        QVector<QSize> sizes;
        QSize size;
    };
    const Row rows[] = {
        // 1280 x 720 is nearer by the gaps, but of another shape.
        {"4:3 camera without 1280 x 960", fourThirds, {1024, 768}},
        {"4:3 camera with it", withWanted, {1280, 960}},
        {"16:9 camera", wide, {1280, 720}},
        {"equal gaps: the smaller", tie, {1120, 840}},
        {"one size", {{1600, 1200}}, {1600, 1200}},
        {"no sizes", {}, wanted},
        {"empty sizes only", {QSize()}, wanted},
    };
    for (const Row &r : rows)
        EXPECT_EQ(recordCameraSize(r.sizes, wanted), r.size) << r.name;
}

TEST(SceneRules, RecordPictureShowsTheSecondCameraInItsRectangle)
{
    QImage frame(200, 100, QImage::Format_RGB888);
    frame.fill(Qt::white);
    // The 16 x 12 picture is stretched to 40 x 30. One flat colour keeps scaling from blending new
    // shades, so counting exact red pixels gives the covered area.
    QImage second(16, 12, QImage::Format_RGB888);
    second.fill(Qt::red);
    const QImage out = composeRecordPicture(frame, second, QRectF(20, 10, 40, 30));
    ASSERT_EQ(out.size(), frame.size());
    int red = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixelColor(x, y) == QColor(Qt::red)) {
                ++red;
                EXPECT_TRUE(QRect(20, 10, 40, 30).contains(x, y)) << x << "," << y;
            }
    EXPECT_EQ(red, 40 * 30);
    EXPECT_EQ(frame.pixelColor(30, 20), QColor(Qt::white));  // the shown frame is untouched
    // Without a second picture, or with an empty rectangle, the frame comes back unchanged.
    EXPECT_EQ(composeRecordPicture(frame, QImage(), QRectF(0, 0, 5, 5)), frame);
    EXPECT_EQ(composeRecordPicture(frame, second, QRectF()), frame);
}

TEST(CameraWindowRules, PressKinds)
{
    const QSize size(400, 300);
    // Kinds 1 to 4 are the 15-pixel corners: top left, bottom left, top right, bottom right. On
    // 400 x 300 the far ones begin at 385 and 285. Kind 5 is the capture button, which counts only
    // while shown, and 0 is the rest of the window.
    struct Row {
        QPoint p;
        bool shown;
        int kind;
    } rows[] = {
        {{0, 0}, false, 1},      {{14, 14}, false, 1},   {{15, 15}, false, 0},   {{0, 285}, false, 2},
        {{0, 284}, false, 0},    {{385, 0}, false, 3},   {{384, 0}, false, 0},   {{399, 299}, false, 4},
        {{385, 285}, true, 4},   {{200, 270}, false, 0}, {{200, 270}, true, 5},  {{176, 247}, true, 5},
        {{175, 247}, true, 0},   {{223, 294}, true, 5},  {{224, 294}, true, 0},  {{200, 100}, true, 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(camerawin::pressKind(r.p, size, r.shown), r.kind) << r.p.x() << "," << r.p.y() << " " << r.shown;
    // The button is 48 pixels square, centred and 5 above the bottom edge: 300 - 48 - 5 = 247. An
    // odd width rounds down, (401 - 48) / 2 = 176, the same left edge as for 400.
    EXPECT_EQ(camerawin::captureButtonRect(QSize(401, 300)), QRect(176, 247, 48, 48));
}

TEST(CameraWindowRules, CornerDragsStopAtTheMinimumGrowingRightAndDown)
{
    const QRect g(100, 100, 400, 300);
    // A corner drag moves the two edges that meet there, so kind 2 shifts the left edge by 5
    // (width 395) and the bottom by 7 (height 307). Kind 0 moves the whole window and -1 leaves it
    // alone. The size never goes under 160 x 120.
    struct Row {
        int kind;
        QPoint d;
        QRect expected;
    } rows[] = {
        {4, {-1000, -1000}, QRect(100, 100, 160, 120)},
        {1, {1000, 1000}, QRect(1100, 1100, 160, 120)},  // the dragged corner leads, the size holds
        {1, {-10, -20}, QRect(90, 80, 410, 320)},
        {2, {5, 7}, QRect(105, 100, 395, 307)},
        {3, {7, 5}, QRect(100, 105, 407, 295)},
        {0, {30, -40}, QRect(130, 60, 400, 300)},
        {-1, {30, -40}, g},
    };
    for (const Row &r : rows)
        EXPECT_EQ(camerawin::dragGeometry(r.kind, g, r.d), r.expected) << r.kind;
}

TEST(ZoomRules, FiveStepsInAndBack)
{
    double f = 1.0;
    for (int i = 0; i < 5; ++i)
        f = zoom::stepFactor(f, true);
    EXPECT_NEAR(f, std::pow(1.2, 5), 1e-12);
    EXPECT_NEAR(f, 2.48832, 1e-9);
    // A step out divides by the same 1.2 that a step in multiplies by, so one step undoes the
    // other up to rounding.
    f = zoom::stepFactor(f, false);
    EXPECT_NEAR(f, std::pow(1.2, 4), 1e-12);
}

TEST(ZoomRules, ThousandsOfStepsOutKeepTheFactorAndThePenFinite)
{
    // Unbounded, 10000 divisions by 1.2 would underflow to zero and make 1 / f infinite; the steps
    // back in would then stay at zero. The lower bound prevents both, and the upper one keeps the
    // growth from overflowing.
    double f = 1.0;
    for (int i = 0; i < 10000; ++i)
        f = zoom::stepFactor(f, false);
    EXPECT_GE(f, zoom::kMinFactor);
    EXPECT_TRUE(std::isfinite(1.0 / f));
    EXPECT_TRUE(std::isfinite(zoom::cropPenWidth(2.0, f)));
    for (int i = 0; i < 10000; ++i)
        f = zoom::stepFactor(f, true);
    EXPECT_LE(f, zoom::kMaxFactor);
}

TEST(ZoomRules, CropPenWidth)
{
    // The width is the first argument plus 1 / factor: 1.6 + 1 = 2.6, and 1.6 + 0.5 = 2.1 at
    // double zoom. In the last case 0 + 0.25 is raised to the floor.
    EXPECT_DOUBLE_EQ(zoom::cropPenWidth(1.6, 1.0), 2.6);
    EXPECT_DOUBLE_EQ(zoom::cropPenWidth(1.6, 2.0), 2.1);
    EXPECT_DOUBLE_EQ(zoom::cropPenWidth(0.0, 4.0), 0.5);  // never under 0.5
}
