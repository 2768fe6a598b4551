// The edit pane's scene on the virtual camera: the frame pump, the watchdog
// and the two-sided guidance over the live frame.
#include "FakeEditHost.h"
#include "ItemsTestSupport.h"

#include "pictor/DiagramScene2.h"
#include "pictor/QMyView.h"

using pictor::QMyView;

#include "pictor_testsupport/PictorTestSupport.h"

#include "capture/VirtualCamera.h"
#include "presenter/WorkModes.h"

#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

using capture::VirtualCamera;
using editscene_test::FakeEditHost;
using pictor_test::waitFor;

namespace {

// Scene on the virtual camera with time under the test's control. Frames come from pushFrame, and
// the scene reads its milliseconds from clock and its seconds from second. Nothing ages until a
// test changes these members.
class EditSceneCamera : public ::testing::Test {
protected:
    // Set once for the suite, before a scene of these tests can open a device.
    static void SetUpTestSuite() { qputenv("SUITE_CAMERA", "virtual"); }
    void SetUp() override
    {
        // One camera with default settings, which is device 0 in the tests. Tests that need
        // another camera configure it again before makeScene.
        VirtualCamera::configure({capture::VirtualCameraConfig{}});
        VirtualCamera::setDeterministic(true);
    }
    void TearDown() override
    {
        // The scene that uses the camera has to be gone before the camera's settings are put back
        // for later tests.
        view.reset();
        scene.reset();
        VirtualCamera::setDeterministic(false);
        VirtualCamera::resetToDefault();
    }
    // Called by each test rather than by SetUp, so that host values and camera settings can be in
    // place first. An index of -1 means there is no such device, and the second camera is always
    // left out.
    void makeScene(int mainIndex)
    {
        scene = std::make_unique<DiagramScene2>(nullptr, nullptr, &host);
        view = std::make_unique<QMyView>(scene.get());
        view->resize(642, 482);
        // The lambdas read the members at each call, so a test moves time by assigning to them.
        // They hold the fixture's address, and the scene must therefore not outlive it.
        scene->setClock([this] { return clock; });
        scene->setSecondsClock([this] { return second; });
        scene->setDeviceIndexes(mainIndex, -1);
    }
    FakeEditHost host;
    qint64 clock = 1000;
    int second = 1;
    std::unique_ptr<DiagramScene2> scene;
    std::unique_ptr<QMyView> view;
};

}  // namespace

TEST_F(EditSceneCamera, NoDeviceWarnsAndOpensNothing)
{
    makeScene(-1);
    scene->openCamara0();
    scene->openCamara1();
    // The messages are compared whole and in order, so the spelling of the title is part of what
    // the test expects.
    EXPECT_EQ(host.messages(), QStringList({QStringLiteral("Warnning|Can't find the main camera!"),
                                            QStringLiteral("Warnning|Can't find the second camera!")}));
    EXPECT_EQ(host.secondUnchecked, 1);
    EXPECT_FALSE(scene->isCamera0Open());
    EXPECT_FALSE(scene->pumpActive());
    EXPECT_FALSE(scene->frameTimer()->isActive());
}

TEST_F(EditSceneCamera, FirstFrameEnablesActionsAndWritesRecordedControls)
{
    host.config.Info27 = 20;  // brightness set; contrast and saturation never set
    host.mode = 6;
    makeScene(0);
    scene->switchMode(presenter::CameraMode);
    ASSERT_TRUE(scene->isCamera0Open());
    EXPECT_TRUE(scene->frameTimer()->isActive());
    EXPECT_EQ(scene->frameTimer()->interval(), DiagramScene2::kPumpMs);
    // Opening the camera starts the pump, but the camera actions wait for a picture: the host is
    // not called until a frame has been shown.
    EXPECT_FALSE(scene->firstFrameShown());
    EXPECT_EQ(host.actionsEnabled, 0);

    // Read before the first frame, because that frame is what causes the recorded controls to be
    // written.
    long contrastBefore = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_CONTRAST, contrastBefore));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    // The running frame timer fetches the pushed frame during this wait, so readFarme need not be
    // called by hand.
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown(); }, 5000));
    EXPECT_EQ(host.actionsEnabled, 1);
    EXPECT_EQ(scene->frameImage().size(), scene->mainFrameSize());
    EXPECT_EQ(scene->sceneRect().size(), QSizeF(scene->mainFrameSize()));
    long value = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_BRIGHTNESS, value));
    EXPECT_EQ(value, 20);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_CONTRAST, value));
    EXPECT_EQ(value, contrastBefore);  // -1 is not written

    // The frame is upright: the page (bright) in the middle, the desk (darker) at the corners.
    const QImage frame = scene->frameImage();
    const auto corners = VirtualCamera::lastFrame(0).corners;
    const QPointF topLeft(corners[0][0], corners[0][1]);
    // Steps 12 pixels diagonally from the page's first corner. For a corner at (100, 80) the inner
    // point is (112, 92) and the outer one (88, 68).
    const QPoint inside = (topLeft + QPointF(12, 12)).toPoint();
    const QPoint outside = (topLeft - QPointF(12, 12)).toPoint();
    EXPECT_GT(qGray(frame.pixel(inside)), qGray(frame.pixel(outside)) + 40);

    // Later frames leave the actions alone.
    scene->frameTimer()->stop();
    // The timer is stopped first, so the call below is the one that takes this frame. The action
    // count must stay at 1.
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    scene->readFarme();
    EXPECT_EQ(host.actionsEnabled, 1);

    scene->closeCamara0();
    EXPECT_FALSE(scene->pumpActive());
    EXPECT_FALSE(scene->frameTimer()->isActive());
}

TEST_F(EditSceneCamera, WatchdogRestartsOnlyASilentCameraAfterItsFirstFrame)
{
    host.mode = 6;
    makeScene(0);
    scene->switchMode(presenter::CameraMode);
    ASSERT_TRUE(scene->isCamera0Open());
    scene->frameTimer()->stop();  // the test pumps by hand

    // No frame yet: a long silence is not a fault.
    clock += 10000;
    // The clock now stands at 11000 and no frame has come, so the watchdog must hold back although
    // far more than 2000 ms have passed.
    scene->readFarme();
    scene->readFarme();
    EXPECT_EQ(scene->watchdogRestarts(), 0);

    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    scene->readFarme();
    ASSERT_TRUE(scene->firstFrameShown());

    struct Step {
        qint64 advance;
        bool frame;
        int restarts;
    };
    // Starting at 11000, the checks fall at 13001, 15001, 15002, 16502, 17003 and 19004. At 15001
    // exactly 2000 ms have passed since 13001, which is not enough; at 15002 it is 2001 and the
    // camera restarts. The interval from 15002 to 17003 holds one frame, and the one to 19004
    // holds none.
    const Step steps[] = {
        {2001, false, 0},  // the interval with the first frame ends: left alone
        {2000, false, 0},  // not more than 2000 ms yet
        {1, false, 1},     // a whole silent interval: restarted
        {1500, true, 1},   // one frame in the interval ...
        {501, false, 1},   // ... is enough
        {2001, false, 2},
    };
    for (const Step &step : steps) {
        if (step.frame) {
            // The frame is pushed before the clock moves on and the pump reads, so it belongs to
            // the interval being checked.
            ASSERT_TRUE(VirtualCamera::pushFrame(0));
        }
        clock += step.advance;
        scene->readFarme();
        EXPECT_EQ(scene->watchdogRestarts(), step.restarts) << step.advance;
    }
    // The restarted device delivers again.
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_TRUE(scene->captureManager().hasFreshFrame(0));
}

TEST_F(EditSceneCamera, FrozenCameraIsRestartedByThePump)
{
    // Here the camera delivers by itself and stops after three frames, and the scene's own timer
    // does the pumping. Only the clock is still moved by hand.
    VirtualCamera::setDeterministic(false);
    capture::VirtualCameraConfig config;
    config.freezeAfterFrames = 3;
    VirtualCamera::configure({config});
    host.mode = 6;
    makeScene(0);
    scene->switchMode(presenter::CameraMode);
    ASSERT_TRUE(scene->isCamera0Open());
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown(); }, 10000));
    ASSERT_TRUE(waitFor([&] { return VirtualCamera::framesDelivered(0) >= 3; }, 10000));
    // The camera is frozen by now, so a higher count later can only come from a restarted device.
    const int delivered = VirtualCamera::framesDelivered(0);
    clock += 2001;  // the interval with the frames
    // The pump has to close this interval before the clock moves again. If both steps of 2001 ms
    // ran together, the frames would fall into one long interval with the silence, and no restart
    // would follow.
    ASSERT_TRUE(waitFor([&] { return scene->watchdogCheckedAt() == clock; }, 5000));
    EXPECT_EQ(scene->watchdogRestarts(), 0);
    clock += 2001;  // a silent one
    ASSERT_TRUE(waitFor([&] { return scene->watchdogRestarts() >= 1; }, 5000));
    EXPECT_TRUE(waitFor([&] { return VirtualCamera::framesDelivered(0) > delivered; }, 10000));
}

TEST_F(EditSceneCamera, TwoSidedGuidanceOverTheLiveFrame)
{
    host.mode = 6;
    makeScene(0);
    scene->switchMode(presenter::CameraMode);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown(); }, 5000));
    const QSize size = scene->sceneRect().size().toSize();
    const int half = size.width() / 2;
    // Pure blue passes, while white fails because its red and green are 255.
    auto isBlue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 60 && qGreen(c) < 60; };

    // Kept as the reference for the untouched left half and for the picture after the guidance
    // ends.
    QImage plain = renderScene(*scene);
    scene->startTwoSidedScan();
    second = 1;
    QImage odd = renderScene(*scene);
    second = 2;
    QImage even = renderScene(*scene);
    // Right half white with blue text; the left half's outline on odd seconds only.
    int blueRight = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = half + 4; x < size.width(); ++x) {
            const QRgb c = odd.pixel(x, y);
            blueRight += isBlue(c);
            // Smoothed text edges mix blue with white, which lowers red and green equally and
            // keeps blue high. Live picture showing through would break this.
            ASSERT_TRUE(qBlue(c) >= 190 && qRed(c) == qGreen(c)) << x << "," << y;  // white or text
        }
    // A loose bound that proves there is text without depending on the font.
    EXPECT_GT(blueRight, 50);
    // Samples the middle of the left half's top edge, where the outline runs.
    EXPECT_TRUE(isBlue(odd.pixel(half / 2, 0)));
    EXPECT_FALSE(isBlue(even.pixel(half / 2, 0)));
    EXPECT_EQ(even.pixel(half / 2, size.height() / 2), plain.pixel(half / 2, size.height() / 2));

    // With the first side kept: its left half is shown, the outline moves right.
    QImage side(size, QImage::Format_RGB32);
    side.fill(Qt::green);
    scene->CapturePage1(side);
    EXPECT_EQ(scene->page1Image().size(), QSize(half, size.height()));
    second = 3;
    QImage withPage = renderScene(*scene);
    EXPECT_EQ(QColor(withPage.pixel(2, 2)), QColor(Qt::green));
    // The middle of the right half's top edge: for a width of 1280 this is 1280 - 1 - 320 = 959.
    // The second is 3, so the outline is lit.
    EXPECT_TRUE(isBlue(withPage.pixel(size.width() - 1 - half / 2, 0)));
    int blueLeft = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 4; x < half - 4; ++x)
            blueLeft += isBlue(withPage.pixel(x, y));
    EXPECT_GT(blueLeft, 50);

    scene->endTwoSidedScan();
    // The pictures can be equal only over the same live frame. No frame was pushed since the
    // reference, and the standing clock keeps the watchdog quiet.
    EXPECT_EQ(renderScene(*scene), plain);
}

TEST_F(EditSceneCamera, TimedScanPromptAndRecordMarkOnlyOverTheLiveFrame)
{
    host.timedScan = true;
    host.taken = 2;
    host.config.Info14 = 5;
    host.liveRecording = true;
    host.mode = 2;
    makeScene(0);
    scene->switchMode(presenter::EditMode);
    QPixmap picture(50, 40);
    picture.fill(Qt::gray);
    scene->setBackgroundPixmap(picture);
    scene->fitSceneToPicture();
    // Prompt and record mark are both switched on in the host, yet over a still picture the scene
    // must ask for neither.
    EXPECT_EQ(renderScene(*scene).pixel(25, 20), QColor(Qt::gray).rgb());
    EXPECT_TRUE(host.prompts.isEmpty());
    EXPECT_TRUE(host.marks.empty());

    host.mode = 6;
    scene->switchMode(presenter::CameraMode);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown(); }, 5000));
    scene->frameTimer()->stop();
    // Painting during the wait above may already have added entries. With the timer stopped, the
    // two renders below account for the whole lists.
    host.prompts.clear();
    host.marks.clear();
    second = 7;
    renderScene(*scene);
    second = 8;
    renderScene(*scene);
    // With two pages taken the prompt asks for the next one, 2 + 1 = 3, out of the 5 in Info14.
    const QString prompt = QStringLiteral("Timer Scanning . . .  Please put the ( 3 / 5 ) page!");
    EXPECT_EQ(host.prompts, QStringList({prompt, prompt}));
    EXPECT_EQ(host.marks, std::vector<bool>({false, true}));  // the flashing icon on even seconds
}

TEST_F(EditSceneCamera, OddWidthFramesAreCopiedRowByRow)
{
    // 3 * 642 bytes a row is not a multiple of 4: the picture pads each row.
    capture::VirtualCameraConfig config;
    // A row holds 3 * 642 = 1926 bytes and is padded to 1928 in the picture. Copied as one block,
    // each row would slip 2 bytes further, which makes 962 bytes, or about 320 pixels, in the last
    // row.
    capture::StreamCaps caps;
    caps.subtype = capture::VirtualCameraConfig::defaultCapabilities().front().subtype;
    // Equal limits leave 642 x 482 as the only size the camera can offer.
    caps.minWidth = caps.maxWidth = 642;
    caps.minHeight = caps.maxHeight = 482;
    caps.minInterval = caps.maxInterval = 333333;
    config.capabilities = {caps};
    VirtualCamera::configure({config});
    host.mode = 6;
    makeScene(0);
    scene->switchMode(presenter::CameraMode);
    ASSERT_EQ(scene->mainFrameSize(), QSize(642, 482));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown(); }, 5000));
    const QImage frame = scene->frameImage();
    ASSERT_EQ(frame.size(), QSize(642, 482));
    // Every page corner sits between page (bright, inside) and desk (darker,
    // outside) at the top and at the bottom of the frame alike.
    const auto corners = VirtualCamera::lastFrame(0).corners;
    const QPointF centre(321, 241);
    for (const auto &corner : corners) {
        const QPointF at(corner[0], corner[1]);
        // A unit vector, so the steps below are 15 pixels long from any corner. The page surrounds
        // the centre, so the same sum finds the inner side at all four corners.
        const QPointF towardCentre = (centre - at) / std::hypot(centre.x() - at.x(), centre.y() - at.y());
        const QPoint inside = (at + towardCentre * 15).toPoint();
        const QPoint outside = (at - towardCentre * 15).toPoint();
        EXPECT_GT(qGray(frame.pixel(inside)), qGray(frame.pixel(outside)) + 40) << at.x() << "," << at.y();
    }
}

TEST_F(EditSceneCamera, FrameLargerThanTheBufferIsSkipped)
{
    host.mode = 6;
    makeScene(0);
    scene->switchMode(presenter::CameraMode);
    const QSize size = scene->mainFrameSize();
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return scene->firstFrameShown(); }, 5000));
    scene->frameTimer()->stop();
    // A QImage gets a new cache key when its contents are changed or replaced, so an equal key
    // shows that the picture was not written to.
    const qint64 shown = scene->frameImage().cacheKey();

    // Set after the camera was opened, so the scene's buffer still has the old size when the
    // larger frame arrives.
    VirtualCamera::setDeliverySize(0, size.width() + 64, size.height() + 48);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    scene->readFarme();
    EXPECT_EQ(scene->frameImage().cacheKey(), shown);
    EXPECT_EQ(scene->frameImage().size(), size);
}
