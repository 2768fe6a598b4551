// The second-camera window, the info box and the shutter flight.
#include "presenter/CameraWindows.h"
#include "presenter/QInfoBox.h"
#include "pictor/QSecCameraDialog.h"
#include "presenter/QShutterWin.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/ScriptedPrompter.h"
#include "player/VideoCapture.h"
#include "player/WidgetRenderer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor;
using namespace presenter;
using namespace presenter::camerawindows;

namespace {

// ---- rules ----

struct CornerCase {
    QPoint p;
    int corner;
};

TEST(SecCameraRules, HotCorners)
{
    const QSize size(300, 200);  // right hot band 284..298, bottom 184..198
    const CornerCase cases[] = {{{0, 0}, 1},     {{14, 14}, 1},    {{15, 0}, 0},     {{0, 15}, 0},
                                {{0, 184}, 2},   {{14, 198}, 2},   {{0, 199}, 0},    {{0, 183}, 0},
                                {{284, 0}, 3},   {{298, 14}, 3},   {{299, 0}, 0},    {{283, 0}, 0},
                                {{284, 184}, 4}, {{298, 198}, 4},  {{150, 100}, 0},  {{-1, -1}, 0}};
    for (const CornerCase &c : cases)
        EXPECT_EQ(hotCorner(c.p, size), c.corner) << c.p.x() << "," << c.p.y();
}

struct DragCase {
    int mode;
    QPoint d;
    QRect expected;
};

TEST(SecCameraRules, CornerDragsKeepTheMinimumSize)
{
    const QRect g(100, 100, 300, 200);  // left 100 top 100 right 399 bottom 299
    const DragCase cases[] = {
        {0, {15, -7}, QRect(115, 93, 300, 200)},                            // move
        {-1, {15, -7}, g},                                                  // nothing
        {4, {20, 10}, QRect(100, 100, 320, 210)},                           // grow
        {4, {-200, -100}, QRect(100, 100, 160, 120)},                       // shrink past: 160 x 120
        {1, {50, 30}, QRect(150, 130, 250, 170)},                           // top-left inwards
        {1, {200, 150}, QRect(QPoint(300, 250), QPoint(459, 369))},         // past: right, bottom give way
        {2, {200, -150}, QRect(QPoint(300, 100), QPoint(459, 219))},        // bottom-left past both
        {3, {-200, 150}, QRect(QPoint(100, 250), QPoint(259, 369))},        // top-right past both
        {3, {-140, 0}, QRect(QPoint(100, 100), QPoint(259, 299))},          // exactly 160 wide
        {2, {-30, 20}, QRect(QPoint(70, 100), QPoint(399, 319))},
    };
    for (const DragCase &c : cases) {
        const QRect r = dragGeometry(c.mode, g, c.d);
        EXPECT_EQ(r, c.expected) << "mode " << c.mode << " d " << c.d.x() << "," << c.d.y();
        if (c.mode >= 1) {
            EXPECT_GE(r.width(), minWidth);
            EXPECT_GE(r.height(), minHeight);
        }
    }
}

TEST(ShutterRules, StepsCoverOneNthOfTheWayTowardZero)
{
    const QRect start(QPoint(100, 100), QPoint(499, 399));
    const QRect end(QPoint(1000, 700), QPoint(1079, 759));
    EXPECT_EQ(shutterStep(start, end, 10), QRect(QPoint(190, 160), QPoint(557, 435)));
    // -320 / 3 and -240 / 3 truncate toward zero (-106, -80).
    EXPECT_EQ(shutterStep(start, end, 3), QRect(QPoint(400, 300), QPoint(693, 519)));
    EXPECT_EQ(shutterStep(start, end, 1), end);
    // Backwards flight: negative offsets truncate toward zero as well.
    EXPECT_EQ(shutterStep(end, start, 7), QRect(QPoint(872, 615), QPoint(996, 708)));
}

// ---- second-camera window ----

class FakeSecCameraHost : public SecCameraHost {
public:
    int mode = 6;
    int wifi = 1;
    liveplay::VideoCapture pressRelay;
    liveplay::VideoCapture secondRelay;
    bool relaysGone = false;
    bool soundOn = false;
    platform::FakeDesktopWindows desktopFake;
    QStringList calls;

    int workMode() const override { return mode; }
    int wifiMode() const override { return wifi; }
    liveplay::VideoCapture *pressCaptureRelay() const override
    {
        return relaysGone ? nullptr : const_cast<liveplay::VideoCapture *>(&pressRelay);
    }
    liveplay::VideoCapture *secondPlayerRelay() const override
    {
        return relaysGone ? nullptr : const_cast<liveplay::VideoCapture *>(&secondRelay);
    }
    void setSecondCameraPictureFlag() override { calls << QStringLiteral("flag"); }
    bool shutterSoundOn() const override { return soundOn; }
    void playSound(const QString &name) override { calls << QStringLiteral("sound ") + name; }
    void switchCamera() override { calls << QStringLiteral("switch"); }
    void uncheckCaptureButtons() override { calls << QStringLiteral("uncheck"); }
    void closeCurrentCamera() override { calls << QStringLiteral("close camera"); }
    platform::DesktopWindows *desktop() const override
    {
        return const_cast<platform::FakeDesktopWindows *>(&desktopFake);
    }
};

class SecCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = QPixmap(64, 48);
        frame.fill(Qt::blue);
        dialog.setFrameSource([this] {
            ++tries;
            return tries > nullTries ? frame : QPixmap();
        });
        dialog.setRetryInterval(1);
        dialog.setGeometry(200, 150, 320, 240);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        target = host.desktopFake.addWindow(QStringLiteral("editor"), 9);
        host.desktopFake.setWindowUnderCursor(target);
    }
    QPoint onVideo() const { return dialog.video()->geometry().center(); }
    // A mouse move to `local`, measured from where the window was at the press.
    void moveMouse(QPoint local)
    {
        const QPoint global = pressOrigin + local;
        QMouseEvent event(QEvent::MouseMove, dialog.mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    }
    void press(QPoint local)
    {
        pressOrigin = dialog.mapToGlobal(QPoint(0, 0));
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, local);
    }
    QPoint pressOrigin;

    FakeSecCameraHost host;
    QSecCameraDialog dialog{nullptr, &host};
    QPixmap frame;
    int tries = 0;
    int nullTries = 0;
    platform::WindowId target = 0;
};

TEST_F(SecCameraTest, PressOnTheVideoPerState)
{
    struct Case {
        int state;
        int wifi;
        bool captures;
        bool moves;
        int pastes;
    };
    const Case cases[] = {{0, 1, false, true, 0}, {1, 1, true, false, 0}, {2, 1, true, false, 1},
                          {1, 0, false, false, 0}, {2, 0, false, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state * 10 + c.wifi);
        host.wifi = c.wifi;
        host.calls.clear();
        dialog.setCameraWindowState(c.state);
        dialog.setGeometry(200, 150, 320, 240);
        const QRect before = dialog.geometry();
        QSignalSpy pressSpy(&host.pressRelay, &liveplay::VideoCapture::imageCaptured);
        QSignalSpy secondSpy(&host.secondRelay, &liveplay::VideoCapture::imageCaptured);
        const int pastesBefore = host.desktopFake.log().count(QStringLiteral("paste"));
        const int triesBefore = tries;

        press(onVideo());
        moveMouse(onVideo() + QPoint(30, 20));
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, dialog.mapFromGlobal(pressOrigin + onVideo() + QPoint(30, 20)));

        EXPECT_EQ(pressSpy.count(), c.captures ? 1 : 0);
        EXPECT_EQ(secondSpy.count(), 0);
        EXPECT_EQ(tries > triesBefore, c.captures);
        if (c.captures) {
            EXPECT_EQ(pressSpy.at(0).at(0).value<QImage>().size(), QSize(64, 48));
            EXPECT_EQ(host.calls, QStringList{QStringLiteral("flag")});
        }
        if (c.moves)
            EXPECT_EQ(dialog.geometry(), before.translated(30, 20));
        else
            EXPECT_EQ(dialog.geometry(), before);
        EXPECT_EQ(host.desktopFake.log().count(QStringLiteral("paste")) - pastesBefore, c.pastes);
        EXPECT_EQ(dialog.resizeMode(), -1);
    }
}

TEST_F(SecCameraTest, ReleaseBeforeTheFrameArrivesPastesAfterTheCapture)
{
    nullTries = 3;
    dialog.setRetryInterval(20);
    dialog.setCameraWindowState(2);
    QSignalSpy spy(&host.pressRelay, &liveplay::VideoCapture::imageCaptured);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    EXPECT_TRUE(dialog.capturePending());
    EXPECT_FALSE(host.desktopFake.log().contains(QStringLiteral("paste")));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.capturePending(), 5000);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(tries, 4);
    EXPECT_EQ(host.desktopFake.log(),
              (QStringList{QStringLiteral("activate %1").arg(target), QStringLiteral("paste")}));
}

TEST_F(SecCameraTest, TenNullFramesGiveNothingAndNoMessage)
{
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    nullTries = 1000;
    dialog.setCameraWindowState(2);
    QSignalSpy pressSpy(&host.pressRelay, &liveplay::VideoCapture::imageCaptured);
    QSignalSpy secondSpy(&host.secondRelay, &liveplay::VideoCapture::imageCaptured);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.capturePending(), 5000);
    EXPECT_EQ(tries, 10);

    dialog.Capture();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.capturePending(), 5000);
    EXPECT_EQ(tries, 20);
    EXPECT_EQ(pressSpy.count() + secondSpy.count(), 0);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.desktopFake.log().isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SecCameraTest, RetriesAreSpacedByTheTimer)
{
    nullTries = 1000;
    dialog.setRetryInterval(200);
    dialog.Capture();
    EXPECT_EQ(tries, 1);  // the first try at once, the rest on the timer
    EXPECT_TRUE(dialog.capturePending());
    nullTries = 1;
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.capturePending(), 5000);
    EXPECT_EQ(tries, 2);
}

TEST_F(SecCameraTest, CaptureButtonEmitsOnTheSecondPlayerWithSound)
{
    QSignalSpy pressSpy(&host.pressRelay, &liveplay::VideoCapture::imageCaptured);
    QSignalSpy secondSpy(&host.secondRelay, &liveplay::VideoCapture::imageCaptured);
    dialog.Capture();
    EXPECT_EQ(secondSpy.count(), 1);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("flag")});
    host.soundOn = true;
    host.calls.clear();
    dialog.captureButton()->click();
    EXPECT_EQ(secondSpy.count(), 2);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("flag"), QStringLiteral("sound scansound.wav")}));
    EXPECT_EQ(pressSpy.count(), 0);
}

TEST_F(SecCameraTest, GonePlayersAreNotUsed)
{
    host.relaysGone = true;
    dialog.Capture();
    dialog.setCameraWindowState(1);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(SecCameraTest, SwitchWarnsInCompareMode)
{
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    host.mode = 9;
    dialog.switchButton()->click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("Warnning"));
    EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("Can't switch on compare mode!"));
    EXPECT_TRUE(host.calls.isEmpty());
    host.mode = 6;
    dialog.Switch();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("switch")});
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(SecCameraTest, CloseUnchecksTheButtonsThenClosesTheCamera)
{
    dialog.closeButton()->click();
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("uncheck"), QStringLiteral("close camera")}));
}

TEST_F(SecCameraTest, ShowButtonsPerState)
{
    struct Case {
        int state;
        bool show;
        bool captureAndSwitch;
    };
    for (const Case c : {Case{0, true, true}, Case{0, false, false}, Case{1, true, false}, Case{1, false, false},
                         Case{2, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.state * 10 + c.show);
        dialog.setCameraWindowState(c.state);
        dialog.showButtons(!c.show);
        dialog.showButtons(c.show);
        EXPECT_EQ(dialog.captureButton()->isVisible(), c.captureAndSwitch);
        EXPECT_EQ(dialog.switchButton()->isVisible(), c.captureAndSwitch);
        EXPECT_EQ(dialog.closeButton()->isVisible(), c.show);
        ASSERT_EQ(dialog.frameLabels().size(), 12);
        for (QLabel *label : dialog.frameLabels())
            EXPECT_EQ(label->isVisible(), c.show);
    }
}

TEST_F(SecCameraTest, CornerDragThroughTheMouse)
{
    dialog.setGeometry(200, 150, 320, 240);
    press(QPoint(310, 230));  // bottom-right
    EXPECT_EQ(dialog.resizeMode(), 4);
    moveMouse(QPoint(10, 10));
    EXPECT_EQ(dialog.geometry(), QRect(200, 150, 160, 120));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(dialog.resizeMode(), -1);

    press(QPoint(2, 2));  // top-left
    EXPECT_EQ(dialog.resizeMode(), 1);
    moveMouse(QPoint(-38, -28));
    EXPECT_EQ(dialog.geometry(), QRect(160, 120, 200, 150));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(-38, -28));
}

TEST(SecCameraWindow, StartsHiddenFramelessAndOnTop)
{
    QSecCameraDialog dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.hasMouseTracking());
    EXPECT_EQ(dialog.resizeMode(), -1);
    EXPECT_EQ(dialog.cameraWindowState(), 0);
    EXPECT_EQ(dialog.captureButton()->text(), QStringLiteral("Capture"));
    EXPECT_EQ(dialog.switchButton()->text(), QStringLiteral("Switch"));
    EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(dialog.closeButton()->size(), QSize(60, 30));
    // No host and no frame: a capture gives up quietly.
    dialog.setRetryInterval(1);
    dialog.Capture();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.capturePending(), 5000);
    dialog.Switch();
    dialog.CloseWin();
}

// ---- info box ----

TEST(InfoBox, EscapeDoesNotCloseButCloseHides)
{
    QInfoBox box;
    box.setText(QStringLiteral("Saving..."));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.result(), 0);
    EXPECT_TRUE(box.close());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Saving..."));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
}

// ---- shutter ----

class ShutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 7; ++i)
            actions.append(new QAction(QString::number(i), &owner));
        shutter.setCaptureActions(actions);
        picture = QImage(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
    }
    bool allEnabled(bool enabled) const
    {
        for (QAction *a : actions)
            if (a->isEnabled() != enabled)
                return false;
        return true;
    }
    QObject owner;
    QList<QAction *> actions;
    QShutterWin shutter;
    QImage picture;
    int landings = 0;
};

TEST_F(ShutterTest, FlightOfTenStepsThenTheParkTick)
{
    const QRect start(QPoint(100, 100), QPoint(499, 399));
    const QRect end(QPoint(1000, 700), QPoint(1079, 759));
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    shutter.startAnimation([this] { ++landings; }, picture, start, end, 300, 30);
    EXPECT_TRUE(shutter.isVisible());
    EXPECT_EQ(shutter.geometry(), start);
    EXPECT_EQ(shutter.stepsLeft(), 10);
    EXPECT_TRUE(allEnabled(false));

    // Step k goes 1/(10 - k) of the way from the start: 1/10, 1/9 ... 1/1.
    for (int n = 10; n >= 1; --n) {
        SCOPED_TRACE(n);
        shutter.move();
        const int left = 100 + 900 / n, top = 100 + 600 / n;
        EXPECT_EQ(shutter.geometry(), QRect(QPoint(left, top), QPoint(left + 399 + (-320) / n, top + 299 + (-240) / n)));
        EXPECT_TRUE(allEnabled(false));
        EXPECT_EQ(landings, 0);
    }
    EXPECT_EQ(shutter.geometry(), end);
    shutter.move();  // park
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    EXPECT_TRUE(shutter.isVisible());
    EXPECT_FALSE(shutter.flying());
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(allEnabled(true));
    shutter.move();
    EXPECT_EQ(landings, 1);  // the thumbnail is marked once
}

TEST_F(ShutterTest, ShortDurationParksOnTheFirstTick)
{
    for (const int interval : {30, 0}) {
        SCOPED_TRACE(interval);
        shutter.startAnimation([this] { ++landings; }, picture, QRect(0, 0, 50, 50), QRect(500, 500, 10, 10), 20,
                               interval);
        EXPECT_EQ(shutter.stepsLeft(), 0);
        EXPECT_TRUE(allEnabled(false));
        QTRY_VERIFY_WITH_TIMEOUT(!shutter.flying(), 5000);
        EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
        EXPECT_TRUE(allEnabled(true));
    }
    EXPECT_EQ(landings, 2);
}

TEST_F(ShutterTest, TimerFliesToTheEndAndDeletedActionsAreSkipped)
{
    delete actions.takeLast();
    shutter.startAnimation({}, picture, QRect(0, 0, 50, 50), QRect(300, 200, 20, 20), 60, 10);
    QTRY_VERIFY_WITH_TIMEOUT(!shutter.flying(), 5000);
    EXPECT_EQ(shutter.geometry(), QRect(-1, -1, 1, 1));
    EXPECT_TRUE(allEnabled(true));
}

}  // namespace
