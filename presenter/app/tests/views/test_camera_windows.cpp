// The second-camera window.
#include "presenter/CameraWindows.h"
#include "pictor/QSecCameraDialog.h"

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
    // corner: 1 top left, 2 bottom left, 3 top right, 4 bottom right, 0 for none.
    QPoint p;
    int corner;
};

TEST(SecCameraRules, HotCorners)
{
    const QSize size(300, 200);  // right hot band 284..298, bottom 184..198
    // Both coordinates must lie in a band 15 pixels wide. The near bands are 0 to 14. The far ones
    // stop one pixel short of the edge, so 298 counts and 299 does not for a width of 300. The
    // cases sit on both sides of these limits.
    const CornerCase cases[] = {{{0, 0}, 1},     {{14, 14}, 1},    {{15, 0}, 0},     {{0, 15}, 0},
                                {{0, 184}, 2},   {{14, 198}, 2},   {{0, 199}, 0},    {{0, 183}, 0},
                                {{284, 0}, 3},   {{298, 14}, 3},   {{299, 0}, 0},    {{283, 0}, 0},
                                {{284, 184}, 4}, {{298, 198}, 4},  {{150, 100}, 0},  {{-1, -1}, 0}};
    for (const CornerCase &c : cases)
        EXPECT_EQ(hotCorner(c.p, size), c.corner) << c.p.x() << "," << c.p.y();
}

struct DragCase {
    // -1 means no drag and 0 a move; 1 to 4 are the corners as numbered by hotCorner.
    int mode;
    QPoint d;
    QRect expected;
};

TEST(SecCameraRules, CornerDragsKeepTheMinimumSize)
{
    const QRect g(100, 100, 300, 200);  // left 100 top 100 right 399 bottom 299
    // QRect's right edge is left + width - 1. For mode 1 with (200, 150), left and top go to 300
    // and 250, leaving a width of 399 - 300 + 1 = 100, below 160. Left and top then hold, and the
    // other edges become 300 + 159 = 459 and 250 + 119 = 369. The same rule gives the other cases
    // that go past the minimum. With (-140, 0) in mode 3 the right edge lands on 259, exactly 160
    // wide, and nothing is corrected.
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
        // Only corner drags change the size, so the minimum is checked for those modes alone.
        if (c.mode >= 1) {
            EXPECT_GE(r.width(), minWidth);
            EXPECT_GE(r.height(), minHeight);
        }
    }
}

// ---- second-camera window ----

class FakeSecCameraHost : public SecCameraHost {
public:
    int mode = 6;
    int wifi = 1;
    // Real relay objects, so that a QSignalSpy can watch their imageCaptured signal. Two of them,
    // to tell a press on the video from the Capture button.
    liveplay::VideoCapture pressRelay;
    liveplay::VideoCapture secondRelay;
    // Makes both relay getters return null, as if the players had been closed.
    bool relaysGone = false;
    bool soundOn = false;
    platform::FakeDesktopWindows desktopFake;
    // Calls in the order they came. Tests compare the whole list, so an extra call or a changed
    // order fails too.
    QStringList calls;

    int workMode() const override { return mode; }
    int wifiMode() const override { return wifi; }
    liveplay::VideoCapture *pressCaptureRelay() const override
    {
        // The getter is const but must hand out a writable pointer. The member itself is not a
        // const object, so the cast is allowed.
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

// Drives a real dialog with mouse events, while frames come from a lambda and the desktop and the
// players are fakes. No camera is needed and no paste reaches a real window.
class SecCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = QPixmap(64, 48);
        frame.fill(Qt::blue);
        // Counts each request and returns a null pixmap for the first nullTries of them: with
        // nullTries = 3 the fourth request gets the blue frame. Both counters are read at call
        // time, so a test can change nullTries while a capture is waiting.
        dialog.setFrameSource([this] {
            ++tries;
            return tries > nullTries ? frame : QPixmap();
        });
        // One millisecond keeps tests that use up all the retries short.
        dialog.setRetryInterval(1);
        dialog.setGeometry(200, 150, 320, 240);
        dialog.show();
        // The mouse helpers map between window and screen positions, so the window must be on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
        target = host.desktopFake.addWindow(QStringLiteral("editor"), 9);
        // The paste after a capture goes to the window under the cursor, so one is registered
        // here; its id appears in the expected log.
        host.desktopFake.setWindowUnderCursor(target);
    }
    QPoint onVideo() const { return dialog.video()->geometry().center(); }
    // A mouse move to `local`, measured from where the window was at the press.
    void moveMouse(QPoint local)
    {
        // The dialog may move or resize during the drag, which shifts its local coordinates.
        // Measuring from the origin saved at the press keeps the mouse path independent of that:
        // with the origin at (200, 150), local (10, 10) stays at screen (210, 160).
        const QPoint global = pressOrigin + local;
        // A move event carries no button of its own; the held left button is given in the buttons
        // argument.
        QMouseEvent event(QEvent::MouseMove, dialog.mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    }
    void press(QPoint local)
    {
        // Saved before the press, because moveMouse needs the place the window had at that moment.
        pressOrigin = dialog.mapToGlobal(QPoint(0, 0));
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, local);
    }
    QPoint pressOrigin;

    // Declared before the dialog, which is given its address, so it is built first and destroyed
    // last.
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
    // State 0 drags the window, state 1 captures, and state 2 captures and pastes on release. With
    // wifi 0, states 1 and 2 do neither.
    const Case cases[] = {{0, 1, false, true, 0}, {1, 1, true, false, 0}, {2, 1, true, false, 1},
                          {1, 0, false, false, 0}, {2, 0, false, false, 0}};
    for (const Case &c : cases) {
        // Names the failing case in one number: 21 is state 2 with wifi 1.
        SCOPED_TRACE(c.state * 10 + c.wifi);
        host.wifi = c.wifi;
        host.calls.clear();
        dialog.setCameraWindowState(c.state);
        // The first case moves the window, so each case starts from the same place.
        dialog.setGeometry(200, 150, 320, 240);
        const QRect before = dialog.geometry();
        QSignalSpy pressSpy(&host.pressRelay, &liveplay::VideoCapture::imageCaptured);
        QSignalSpy secondSpy(&host.secondRelay, &liveplay::VideoCapture::imageCaptured);
        // The desktop log runs on through all cases, so only the difference is compared.
        const int pastesBefore = host.desktopFake.log().count(QStringLiteral("paste"));
        const int triesBefore = tries;

        press(onVideo());
        moveMouse(onVideo() + QPoint(30, 20));
        // In state 0 the window has moved by now, so the release point is mapped back from the
        // screen.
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
    // The first request comes at the press and three more by the timer, so the frame is still
    // missing at the release.
    nullTries = 3;
    dialog.setRetryInterval(20);
    dialog.setCameraWindowState(2);
    QSignalSpy spy(&host.pressRelay, &liveplay::VideoCapture::imageCaptured);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, onVideo());
    // The release has been handled but must not paste yet, as there is no picture so far.
    EXPECT_TRUE(dialog.capturePending());
    EXPECT_FALSE(host.desktopFake.log().contains(QStringLiteral("paste")));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.capturePending(), 5000);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(tries, 4);
    // The target window is activated before the paste, so that the paste reaches it.
    EXPECT_EQ(host.desktopFake.log(),
              (QStringList{QStringLiteral("activate %1").arg(target), QStringLiteral("paste")}));
}

TEST_F(SecCameraTest, TenNullFramesGiveNothingAndNoMessage)
{
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    // Far more than the retry limit, so no frame ever comes.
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
    // The second capture counts its tries afresh: ten more, not a continued count that is already
    // used up.
    EXPECT_EQ(tries, 20);
    EXPECT_EQ(pressSpy.count() + secondSpy.count(), 0);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.desktopFake.log().isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SecCameraTest, RetriesAreSpacedByTheTimer)
{
    nullTries = 1000;
    // Long enough that the timer has not fired when the next lines check for a single try.
    dialog.setRetryInterval(200);
    dialog.Capture();
    EXPECT_EQ(tries, 1);  // the first try at once, the rest on the timer
    EXPECT_TRUE(dialog.capturePending());
    // Lets the waiting capture succeed: the next request is number 2, which is greater than 1.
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
    // A click must do the same as calling Capture. The spy keeps counting from the first capture,
    // hence 2 below.
    dialog.captureButton()->click();
    EXPECT_EQ(secondSpy.count(), 2);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("flag"), QStringLiteral("sound scansound.wav")}));
    EXPECT_EQ(pressSpy.count(), 0);
}

TEST_F(SecCameraTest, GonePlayersAreNotUsed)
{
    // A frame would be available at the first try, so the missing relays are what stops both ways
    // of capturing. Not even the picture flag may be set.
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
    // In this mode the window shows a message and does not pass the request on; in mode 6 the host
    // gets the call.
    host.mode = 9;
    dialog.switchButton()->click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("Warnning"));
    EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("Can't switch on compare mode!"));
    EXPECT_TRUE(host.calls.isEmpty());
    host.mode = 6;
    dialog.Switch();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("switch")});
    // Still the one message from before, so the allowed switch added none.
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(SecCameraTest, CloseUnchecksTheButtonsThenClosesTheCamera)
{
    dialog.closeButton()->click();
    // The order matters: the list must show the buttons released before the camera is closed.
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
        // The opposite is set first, so the call under test has to make a real change and cannot
        // pass on an earlier state.
        dialog.showButtons(!c.show);
        dialog.showButtons(c.show);
        // Capture and Switch appear only in state 0; Close and the frame labels follow the
        // argument in each state tested.
        EXPECT_EQ(dialog.captureButton()->isVisible(), c.captureAndSwitch);
        EXPECT_EQ(dialog.switchButton()->isVisible(), c.captureAndSwitch);
        EXPECT_EQ(dialog.closeButton()->isVisible(), c.show);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_EQ(dialog.frameLabels().size(), 12);
        for (QLabel *label : dialog.frameLabels())
            EXPECT_EQ(label->isVisible(), c.show);
    }
}

TEST_F(SecCameraTest, CornerDragThroughTheMouse)
{
    dialog.setGeometry(200, 150, 320, 240);
    // In a 320 x 240 window the far bands are 304 to 318 and 224 to 238, so this point lies in
    // both.
    press(QPoint(310, 230));  // bottom-right
    EXPECT_EQ(dialog.resizeMode(), 4);
    // A move of (-300, -220) would leave 20 x 20, so the size is held at 160 x 120 with the top
    // left corner in place.
    moveMouse(QPoint(10, 10));
    EXPECT_EQ(dialog.geometry(), QRect(200, 150, 160, 120));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(dialog.resizeMode(), -1);

    // Starts from the 160 x 120 window left by the first drag. The move of (-40, -30) takes the
    // corner from (200, 150) to (160, 120) and the size to 200 x 150; the bottom right corner
    // stays.
    press(QPoint(2, 2));  // top-left
    EXPECT_EQ(dialog.resizeMode(), 1);
    moveMouse(QPoint(-38, -28));
    EXPECT_EQ(dialog.geometry(), QRect(160, 120, 200, 150));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(-38, -28));
}

TEST(SecCameraWindow, StartsHiddenFramelessAndOnTop)
{
    // Built without the fixture, so the dialog has neither a host nor a frame source.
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
    // Both commands normally go to the host, so with none they have to return without calling
    // anything.
    dialog.Switch();
    dialog.CloseWin();
}

}  // namespace
