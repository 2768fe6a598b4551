// The player on the capture library's virtual camera: the same page as the
// capture library shows, the camera's controls, and an unplug mid-stream.
#include "TestSupport.h"

#include "capture/CameraControls.h"
#include "capture/FrameSource.h"
#include "capture/VirtualCamera.h"
#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"
#include "player/WidgetRenderer.h"

#include <QGraphicsScene>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cstdlib>

using namespace liveplay;
using namespace liveplay::test;
using capture::CameraControls;
using capture::VirtualCamera;

namespace {

// Builds the player's format options by splitting one option string into key and value pairs, so
// 640 by 480 gives "video_size" the value "640x480".
QVariantHash sceneOptions(int w, int h)
{
    QVariantHash o;
    const QString text = QStringLiteral(" video_size=%1x%2 framerate=30 max_delay=0 fflags=nobuffer analyzeduration=1"
                                        " flags=low_delay muxdelay=0 muxpreload=0 rtbufsize=1").arg(w).arg(h);
    // The text starts with a space, which would give an empty first part; SkipEmptyParts drops it.
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        // Requires a key of at least one character, so a part without "=" (index -1) or starting
        // with it (index 0) is left out.
        if (eq > 0)
            o.insert(part.left(eq), part.mid(eq + 1));
    }
    o.insert(QStringLiteral("avioflags"), QStringLiteral("direct"));
    return o;
}

// The capture library's own picture of the page at this size.
QImage referencePage(int w, int h)
{
    std::string why;
    auto source = capture::FrameSource::open("virtual:0", w, h, &why);
    // EXPECT is used because ASSERT macros need a void function; a failed open returns a null
    // image, which the caller checks.
    EXPECT_TRUE(source) << why;
    if (!source)
        return QImage();
    EXPECT_TRUE(source->start());
    EXPECT_TRUE(source->waitForFrame(5000));
    return source->latestImage().convertToFormat(QImage::Format_RGB32);
}

// Averages the absolute difference per colour channel, from 0 to 255: images that differ by 3 in
// red alone at every pixel give 1.0. Different sizes give 1e9, above any tolerance used here. Two
// null images have equal sizes but divide 0 by 0, and the resulting NaN fails EXPECT_LT too.
double meanAbsDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The virtual camera is driven through static calls, so its state outlives a single test; each
// test therefore starts from the default and restores it afterwards.
class VirtualCameraPlayback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Set before the application is created, so that code started from there already finds the
        // variable; the 1 replaces a value inherited from the shell.
        setenv("SUITE_CAMERA", "virtual", 1);
        ensureApplication();
    }
    void SetUp() override { VirtualCamera::resetToDefault(); }
    void TearDown() override
    {
        // TearDown also runs after a fatal assertion, so a camera left unplugged or in
        // deterministic mode does not leak into the next test.
        VirtualCamera::unplug(0, false);
        VirtualCamera::setDeterministic(false);
        VirtualCamera::resetToDefault();
    }
};

} // namespace

TEST_F(VirtualCameraPlayback, ShowsTheCapturePageInSceneAndWidget)
{
    // Taken once before any player runs and compared with later frames, so the test relies on the
    // page looking the same throughout.
    const QImage reference = referencePage(640, 480);
    ASSERT_FALSE(reference.isNull());
    const QString path = QString::fromStdString(VirtualCamera::list().at(0).path);
    // The same camera is addressed by its virtual name, by its listed path and without the v4l2
    // part; all three must show the same page.
    for (const QString& url : {QStringLiteral("avdevice:v4l2:virtual:0"), QStringLiteral("avdevice:v4l2:") + path,
                               QStringLiteral("avdevice:virtual:0")}) {
        SCOPED_TRACE(url.toStdString());
        QGraphicsScene scene;
        auto* item = new GraphicsItemRenderer;
        // The scene takes ownership of the item and deletes it.
        scene.addItem(item);
        item->setOutAspectRatioMode(VideoRenderer::VideoAspectRatio);
        item->resizeRenderer(640, 480);
        WidgetRenderer widget;
        widget.resize(320, 240);
        // Declared after the scene and the widget, so it is destroyed before the renderers it
        // plays into.
        AVPlayer player;
        player.setRenderer(item);
        player.addVideoRenderer(&widget);
        player.setInterruptOnTimeout(false);
        player.setInterruptTimeout(30000);
        player.setBufferMode(AVPlayer::BufferPackets);
        player.setBufferValue(1);
        player.setOptionsForFormat(sceneOptions(640, 480));
        EXPECT_TRUE(item->GetCurrentFrame().isNull());
        // The spies are attached before play() so that no early error or frame goes uncounted.
        QSignalSpy errors(&player, &AVPlayer::error);
        QSignalSpy itemFrames(item, &GraphicsItemRenderer::frameUpdated);
        QSignalSpy widgetFrames(&widget, &WidgetRenderer::frameUpdated);
        ASSERT_TRUE(player.play(url));
        ASSERT_TRUE(waitUntil([&] { return itemFrames.count() > 0 && widgetFrames.count() > 0; }, 10000));
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(errors.count(), 0);
        const QImage shown = item->GetCurrentFrame().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.size(), QSize(640, 480));
        EXPECT_LT(meanAbsDifference(shown, reference), 1.0);
        // The widget is only 320 by 240, yet its current frame must have the stream's 640 by 480,
        // or the size check returns 1e9.
        EXPECT_LT(meanAbsDifference(widget.GetCurrentFrame().toImage().convertToFormat(QImage::Format_RGB32), reference), 1.0);
        player.stop();
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(VirtualCameraPlayback, CameraControlsOfTheOpenedDevice)
{
    AVPlayer player;
    EXPECT_EQ(player.cameraControls(), nullptr);
    player.setOptionsForFormat(sceneOptions(640, 480));
    player.play(QStringLiteral("avdevice:v4l2:virtual:0"));
    ASSERT_TRUE(waitUntil([&] { return player.isLoaded(); }, 10000));
    CameraControls* controls = player.cameraControls();
    ASSERT_NE(controls, nullptr);
    long min = 0, max = 0, step = 0, def = 0, flags = 0;
    ASSERT_TRUE(controls->getRange(CameraControls::VideoProcAmp, 0, &min, &max, &step, &def, &flags));
    EXPECT_EQ(min, -64);
    EXPECT_EQ(max, 64);
    // 17 lies within the range of -64 to 64 and differs from the initial 0 of `value`, so reading
    // it back shows that the write arrived. The value is read from the camera itself, not through
    // `controls`.
    EXPECT_EQ(controls->set(CameraControls::VideoProcAmp, 0, 17, CameraControls::FlagManual), 0);
    long value = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_BRIGHTNESS, value));
    EXPECT_EQ(value, 17);
    EXPECT_FALSE(controls->readRegister(0x1005, nullptr));
    player.stop();
    // The accessor returns null again after stop(), so controls have to be fetched anew after each
    // load.
    EXPECT_EQ(player.cameraControls(), nullptr);
}

TEST_F(VirtualCameraPlayback, UnplugMidStreamReportsAnError)
{
    // Switched on before the player opens the camera; the test then supplies the frames itself
    // through pushFrame().
    VirtualCamera::setDeterministic(true);
    WidgetRenderer widget;
    AVPlayer player;
    player.setRenderer(&widget);
    player.setInterruptOnTimeout(false);
    player.setOptionsForFormat(sceneOptions(640, 480));
    QSignalSpy errors(&player, &AVPlayer::error);
    player.play(QStringLiteral("avdevice:v4l2:virtual:0"));
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }, 10000));
    for (int i = 0; i < 3; ++i) {
        // The count is read before the push, so a frame that arrives at once still counts as new.
        const quint64 before = widget.framesReceived();
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        ASSERT_TRUE(waitUntil([&] { return widget.framesReceived() > before; }));
    }
    EXPECT_EQ(errors.count(), 0);
    VirtualCamera::unplug(0, true);
    // By the time the error is seen, the player must already have stopped and unloaded, as the
    // checks below require.
    ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
    const AVError e = errors.at(0).at(0).value<AVError>();
    EXPECT_EQ(e.code(), AVError::ReadError) << qPrintable(e.string());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(player.cameraControls(), nullptr);
    EXPECT_FALSE(widget.GetCurrentFrame().isNull());   // the last picture stays
}

TEST_F(VirtualCameraPlayback, MissingOrFailingCameraIsAnOpenError)
{
    capture::VirtualCameraConfig failing;
    failing.failOpen = true;
    // Only one camera is configured, so index 7 does not exist while index 0 exists but refuses to
    // open. Both must end in the same error code.
    VirtualCamera::configure({failing});
    for (const char* url : {"avdevice:v4l2:virtual:7", "avdevice:v4l2:virtual:0"}) {
        SCOPED_TRACE(url);
        // A new player and spy for each address let the error count start from zero.
        AVPlayer player;
        QSignalSpy errors(&player, &AVPlayer::error);
        player.play(QString::fromUtf8(url));
        ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
        EXPECT_EQ(errors.at(0).at(0).value<AVError>().code(), AVError::OpenError);
        EXPECT_FALSE(player.isPlaying());
    }
}

// A camera that stops delivering without going away: only stop() ends the
// wait, unless interrupting on timeout is on.
TEST_F(VirtualCameraPlayback, FrozenCameraWaitsUntilStoppedOrTimedOut)
{
    capture::VirtualCameraConfig frozen;
    frozen.freezeAfterFrames = 2;
    VirtualCamera::configure({frozen});
    {
        WidgetRenderer widget;
        AVPlayer player;
        player.setRenderer(&widget);
        player.setInterruptOnTimeout(false);
        // Shorter than the 300 ms pause below, so the timeout passes while interrupting is off and
        // must not raise an error.
        player.setInterruptTimeout(100);
        QSignalSpy errors(&player, &AVPlayer::error);
        player.play(QStringLiteral("avdevice:v4l2:virtual:0"));
        // A live player shows the newest frame: when both frames came before
        // its first read (a loaded machine), it shows only the second.
        ASSERT_TRUE(waitUntil([&] { return VirtualCamera::framesDelivered(0) >= 2 && widget.framesReceived() >= 1; },
                              30000));
        QThread::msleep(300);
        // Delivers signals queued during the sleep, so that a late error would show in the count.
        QCoreApplication::processEvents();
        EXPECT_EQ(errors.count(), 0);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(VirtualCamera::framesDelivered(0), 2);
        EXPECT_GE(widget.framesReceived(), 1u);
        EXPECT_LE(widget.framesReceived(), 2u);
        QElapsedTimer t;
        t.start();
        // The player is still waiting for a third frame here, so this measures how quickly stop()
        // breaks off a blocked read.
        player.stop();
        EXPECT_LT(t.elapsed(), AVPlayer::kStopBoundMs);
        EXPECT_FALSE(player.isPlaying());
    }
    // Configured again once the first player is gone, so the second half starts with its own
    // camera setup.
    VirtualCamera::configure({frozen});
    AVPlayer player;
    player.setInterruptOnTimeout(true);
    // With interrupting on, the silence after the second frame outlasts 200 ms and must end
    // playback with a timeout error.
    player.setInterruptTimeout(200);
    QSignalSpy errors(&player, &AVPlayer::error);
    player.play(QStringLiteral("avdevice:v4l2:virtual:0"));
    ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }, 10000));
    EXPECT_EQ(errors.at(0).at(0).value<AVError>().code(), AVError::TimeoutError);
    EXPECT_FALSE(player.isPlaying());
}
