// The camera scene: sizes, opening, and frames the right way up through the
// test thread.
#include "quizapp/MyGraphicsScene.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "capture/VirtualCamera.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace quiz_test;

TEST(MyGraphicsScene, SizesTallestFirstNarrowOnesDropped)
{
    const auto sizes = MyGraphicsScene::orderSizes({QSize(640, 480), QSize(1280, 720), QSize(320, 240)}, {});
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes.first(), QSize(1280, 720));
    // Equal heights keep their order; extras join the list.
    EXPECT_EQ(MyGraphicsScene::orderSizes({QSize(800, 600), QSize(1024, 600)}, {QSize(2592, 1944)}),
              (QVector<QSize>{QSize(2592, 1944), QSize(1024, 600), QSize(800, 600)}));
    EXPECT_TRUE(MyGraphicsScene::orderSizes({QSize(320, 240)}, {}).isEmpty());
    EXPECT_EQ(MyGraphicsScene::modelKeyOf(QStringLiteral("\\\\?\\usb#vid_1b3f&pid_5643#0001")), QStringLiteral("5643"));
    EXPECT_EQ(MyGraphicsScene::modelKeyOf(QStringLiteral("short")), QString());
}

TEST(MyGraphicsScene, NoCameraWarnsAndOpeningDoesNothing)
{
    ScopedEnv camera("SUITE_CAMERA", "none-such-camera");
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    MyGraphicsScene scene;
    if (scene.documentCamera() >= 0)
        GTEST_SKIP() << "this machine has a camera";
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Warnning"));
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("No scanner device! Or scanner device invalid!"));
    scene.openMainCamera();
    EXPECT_FALSE(scene.isOpened());
    EXPECT_EQ(prompter.messages().last().text, QStringLiteral("Can't find the main camera!"));
}

TEST(MyGraphicsScene, FramesReachTheCheckTheRightWayUp)
{
    QTemporaryDir dir;
    // An asymmetric picture: red top-left quarter, blue bottom band.
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 400, 300, QColor(220, 0, 0));
    painter.fillRect(0, 500, 800, 100, QColor(0, 0, 220));
    painter.end();
    const QString path = dir.filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(picture.save(path));
    // The virtual camera reads its pictures when the process first lists it:
    // after any test that did, it is made again from the picture set here,
    // and made again from the restored environment at the end.
    struct CameraFromEnvironment {
        ~CameraFromEnvironment() { capture::VirtualCamera::resetToDefault(); }
    } restore;
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    ScopedEnv pictures("SUITE_CAMERA_PICTURES", QFile::encodeName(path));
    capture::VirtualCamera::resetToDefault();

    MyGraphicsScene scene;
    ASSERT_EQ(scene.documentCamera(), 0);
    std::mutex lock;
    QImage seen;
    std::atomic<int> frames{0};
    scene.setFrameHandler([&](const QImage &frame) {
        // Frames before the camera has the picture are black: not counted.
        if (!frame.isNull() && frame.pixelColor(frame.width() / 2, frame.height() / 2) != QColor(Qt::black)) {
            std::lock_guard<std::mutex> guard(lock);
            seen = frame;
            ++frames;
        }
        QThread::msleep(5);
    });
    scene.openMainCamera();
    ASSERT_TRUE(scene.isOpened());
    const QSize size = scene.captureSize();
    EXPECT_EQ(size, scene.supportedSizes().first());
    scene.openMainCamera();  // a second open does nothing
    ASSERT_TRUE(waitFor([&] { return frames > 3; }, 60000));
    scene.stopCapture();
    EXPECT_FALSE(scene.isOpened());
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(seen.size(), size);
    saveGrab(seen, QStringLiteral("quiz_camera_frame"));
    // The picture fills the frame's height, centred: red at the top left of
    // the picture area, blue along the bottom, white at the top right.
    const int pictureWidth = size.height() * 4 / 3;
    const int left = (size.width() - pictureWidth) / 2;
    const QColor topLeft = seen.pixelColor(left + pictureWidth / 8, size.height() / 8);
    const QColor bottom = seen.pixelColor(size.width() / 2, size.height() - size.height() / 20);
    const QColor topRight = seen.pixelColor(left + pictureWidth * 7 / 8, size.height() / 8);
    EXPECT_GT(topLeft.red(), 150);
    EXPECT_LT(topLeft.blue(), 80);
    EXPECT_GT(bottom.blue(), 150);
    EXPECT_LT(bottom.red(), 80);
    EXPECT_GT(topRight.green(), 200);
    // The scene shows the live frame.
    EXPECT_FALSE(scene.liveFrame().isNull());
}

// Stopping while a card check waits (for the GUI thread, or in its pause):
// the stop request ends the wait, so stopping does not hang on the check.
TEST(MyGraphicsScene, StoppingWhileACheckWaitsEndsThroughTheStopRequest)
{
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    MyGraphicsScene scene;
    ASSERT_EQ(scene.documentCamera(), 0);
    std::mutex lock;
    std::condition_variable wake;
    bool stopAsked = false;
    std::atomic<bool> waiting{false}, endedByStop{false};
    scene.setStopRequest([&] {
        std::lock_guard<std::mutex> guard(lock);
        stopAsked = true;
        wake.notify_all();
    });
    scene.setFrameHandler([&](const QImage &) {
        std::unique_lock<std::mutex> guard(lock);
        waiting = true;
        // Far longer than any test may run: only the stop request ends it.
        endedByStop = wake.wait_for(guard, std::chrono::minutes(30), [&] { return stopAsked; });
    });
    scene.openMainCamera();
    ASSERT_TRUE(scene.isOpened());
    ASSERT_TRUE(waitFor([&] { return waiting.load(); }, 60000));
    scene.stopCapture();
    EXPECT_TRUE(endedByStop);
    EXPECT_FALSE(scene.isOpened());
}
