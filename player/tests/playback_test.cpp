// The player end to end on FFmpeg's lavfi sources, media files and blocked
// network inputs, rendered offscreen.
#include "TestSupport.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"
#include "player/VideoCapture.h"
#include "player/WidgetRenderer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace liveplay;
using namespace liveplay::test;

namespace {

// Left half red, right half blue: shows size, colour and orientation.
QString halves(int w, int h, int rate, const QString& extra = QString())
{
    // The extra filters are appended right behind "fill", so a caller has to bring the separating
    // comma. For 320x240 the red box is 160 wide and 240 high; %2 appears twice, and one arg()
    // call fills both places.
    return QStringLiteral("avdevice:lavfi:color=c=blue:s=%1x%2:r=%3,drawbox=x=0:y=0:w=%4:h=%2:c=red:t=fill%5")
        .arg(w).arg(h).arg(rate).arg(w / 2).arg(extra);
}

// A failed ASSERT leaves only this helper, not the test that called it, so a null frame is
// reported and the caller runs on.
void expectHalves(const QImage& frame, QSize size)
{
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), size);
    const int w = size.width(), h = size.height();
    // Both samples keep two pixels away from the edges and from the seam, where scaling or shared
    // chroma mixes the colours. At 320x240 they cover x 2 to 157 and x 162 to 317.
    const Rgb left = meanColour(frame, QRect(2, 2, w / 2 - 4, h - 4));
    const Rgb right = meanColour(frame, QRect(w / 2 + 2, 2, w / 2 - 4, h - 4));
    EXPECT_TRUE(near(left, {255, 0, 0}, 12)) << left.r << "," << left.g << "," << left.b;
    EXPECT_TRUE(near(right, {0, 0, 255}, 12)) << right.r << "," << right.g << "," << right.b;
}

class Playback : public ::testing::Test
{
protected:
    // Widgets need an application object before the first one is built. WavDuration inherits this
    // hook, so ensureApplication() is called again for that suite and has to bear it.
    static void SetUpTestSuite() { ensureApplication(); }
};

} // namespace

TEST_F(Playback, IdlePlayersOwnNoThread)
{
    // Only the difference from this count is tested, because Qt and its platform plugin may run
    // threads of their own.
    const int before = threadCount();
    std::vector<std::unique_ptr<AVPlayer>> players;
    for (int i = 0; i < 34; ++i) {
        // Held by pointer because a QObject can be neither copied nor moved when the vector grows.
        players.push_back(std::make_unique<AVPlayer>());
        players.back()->setOptionsForFormat({{"framerate", "30"}});
    }
    EXPECT_EQ(threadCount(), before);
    for (auto& p : players) {
        EXPECT_FALSE(p->isPlaying());
        EXPECT_FALSE(p->isLoaded());
        EXPECT_FALSE(p->isPaused());
        EXPECT_EQ(p->duration(), 0);
    }
}

TEST_F(Playback, PlaysIntoSceneItemAndWidget)
{
    QGraphicsScene scene;
    auto* item = new GraphicsItemRenderer;
    item->setOutAspectRatioMode(VideoRenderer::VideoAspectRatio);
    item->resizeRenderer(640, 480);
    // The scene owns the item from here on. Locals are destroyed in reverse order, so the player
    // below goes first, and its worker can't outlive the item or the widget.
    scene.addItem(item);
    EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 640, 480));
    WidgetRenderer widget;
    widget.resize(200, 150);
    widget.show();

    AVPlayer player;
    player.setRenderer(item);
    player.addVideoRenderer(&widget);
    player.addVideoRenderer(&widget);   // once only
    // The item from setRenderer() and the widget make two; adding the widget a second time leaves
    // the list as it was.
    EXPECT_EQ(player.videoOutputs().size(), 2);
    EXPECT_TRUE(item->GetCurrentFrame().isNull());
    EXPECT_TRUE(widget.GetCurrentFrame().isNull());

    QSignalSpy started(&player, &AVPlayer::started);
    QSignalSpy itemFrames(item, &GraphicsItemRenderer::frameUpdated);
    QSignalSpy widgetFrames(&widget, &WidgetRenderer::frameUpdated);
    // Counted after the widget is shown, so threads the GUI starts for itself don't pass for the
    // player's. The spies are in place before play() too, so no early signal is missed.
    const int before = threadCount();
    ASSERT_TRUE(player.play(halves(320, 240, 30)));
    ASSERT_TRUE(waitUntil([&] { return itemFrames.count() > 0 && widgetFrames.count() > 0; }));
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(player.isLoaded());
    EXPECT_GT(threadCount(), before);

    // Renderers keep the frame in its source size. Fitting to the 640x480 item or the 200x150
    // widget happens in painting, which is checked separately below.
    expectHalves(item->GetCurrentFrame().toImage(), QSize(320, 240));
    expectHalves(widget.GetCurrentFrame().toImage(), QSize(320, 240));
    // 320x240 and 640x480 are both 4:3, so the frame is doubled and fills the item without bars.
    EXPECT_EQ(item->videoRect(), QRect(0, 0, 640, 480));
    EXPECT_EQ(widget.rendererSize(), QSize(200, 150));

    // What the item paints: the frame scaled into its bounding rectangle.
    QImage painted(640, 480, QImage::Format_RGB32);
    // Green belongs to neither half, so a region the scene fails to paint pulls the mean colours
    // out of tolerance.
    painted.fill(Qt::green);
    {
        QPainter p(&painted);
        scene.render(&p, QRectF(0, 0, 640, 480), QRectF(0, 0, 640, 480));
    }
    expectHalves(painted, QSize(640, 480));
    // 200x150 is 4:3 as well, so the grab holds no bars and the two halves meet in the middle.
    QImage shown = widget.grab().toImage();
    expectHalves(shown, QSize(200, 150));

    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isLoaded());
    // Compared with no wait in between: the worker has to be gone by the time stop() returns.
    EXPECT_EQ(threadCount(), before);
    // The last frame stays on the renderers.
    EXPECT_FALSE(item->GetCurrentFrame().isNull());
}

TEST_F(Playback, ConvertsCommonPixelFormats)
{
    // Cameras deliver planar, packed, full-range (MJPEG) and RGB frames.
    for (const char* format : {"yuv420p", "yuvj422p", "yuvj420p", "yuyv422", "rgb24", "nv12"}) {
        SCOPED_TRACE(format);
        WidgetRenderer widget;
        AVPlayer player;
        player.setRenderer(&widget);
        QSignalSpy frames(&widget, &WidgetRenderer::frameUpdated);
        // The format filter at the end of the graph decides which pixel layout the player has to
        // convert. The three channels differ widely, so a swap of red and blue would be off by 64
        // and fail the tolerance of 6.
        player.play(QStringLiteral("avdevice:lavfi:color=c=0xC04080:s=96x64:r=30,format=%1")
                        .arg(QString::fromUtf8(format)));
        ASSERT_TRUE(waitUntil([&] { return frames.count() > 0; }));
        const QImage frame = widget.currentImage();
        ASSERT_EQ(frame.size(), QSize(96, 64));
        EXPECT_EQ(frame.format(), QImage::Format_RGB32);
        const Rgb mean = meanColour(frame, frame.rect());
        EXPECT_TRUE(near(mean, {0xC0, 0x40, 0x80}, 6)) << mean.r << "," << mean.g << "," << mean.b;
        EXPECT_EQ(qAlpha(frame.pixel(5, 5)), 255);
    }
}

TEST_F(Playback, AspectModeLetterboxes)
{
    QGraphicsScene scene;
    auto* item = new GraphicsItemRenderer;
    scene.addItem(item);
    item->setOutAspectRatioMode(VideoRenderer::VideoAspectRatio);
    item->resizeRenderer(400, 400);
    AVPlayer player;
    player.setRenderer(item);
    QSignalSpy frames(item, &GraphicsItemRenderer::frameUpdated);
    player.play(halves(200, 100, 30));
    ASSERT_TRUE(waitUntil([&] { return frames.count() > 0; }));
    // The scale is the smaller of 400/200 and 400/100, so 2. That gives 400x200, with the
    // remaining 200 rows split into bars of 100 above and below.
    EXPECT_EQ(item->videoRect(), QRect(0, 100, 400, 200));
    item->setOutAspectRatioMode(VideoRenderer::RendererAspectRatio);
    // The new mode applies to the frame already held; no further frame is awaited before the
    // rectangle is read.
    EXPECT_EQ(item->videoRect(), QRect(0, 0, 400, 400));
    item->resizeRenderer(50, 60);
    EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 50, 60));
}

TEST_F(Playback, PauseKeepsTheLastFrame)
{
    WidgetRenderer widget;
    AVPlayer player;
    player.setRenderer(&widget);
    QSignalSpy pausedSpy(&player, &AVPlayer::paused);
    // The spy is already listening, so this call must emit nothing, or the count of one expected
    // further down would be off. It must not make the following play() start paused either.
    player.pause(true);   // nothing to pause yet
    ASSERT_TRUE(player.play(QStringLiteral("avdevice:lavfi:testsrc=size=160x120:rate=50")));
    ASSERT_TRUE(waitUntil([&] { return widget.framesReceived() >= 3; }));

    player.pause(true);
    // Both states are readable as soon as pause() returns, and a paused player still counts as
    // playing. The signal may come later, hence the wait for it.
    EXPECT_TRUE(player.isPaused());
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(waitUntil([&] { return pausedSpy.count() == 1; }));
    EXPECT_TRUE(pausedSpy.at(0).at(0).toBool());
    // A frame in flight may still land: wait until none comes in a while.
    quint64 landed = widget.framesReceived();
    // At 50 frames a second one is due every 20 ms, so an unchanged count over 60 ms spans three
    // periods and means delivery has stopped.
    ASSERT_TRUE(waitUntil([&] {
        QThread::msleep(60);
        QCoreApplication::processEvents();
        const quint64 now = widget.framesReceived();
        const bool settled = now == landed;
        landed = now;
        return settled;
    }));
    const quint64 received = widget.framesReceived();
    const QImage kept = widget.GetCurrentFrame().toImage();
    ASSERT_FALSE(kept.isNull());
    // About twelve frames would arrive in this time if the pause did not hold.
    QThread::msleep(250);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.framesReceived(), received);
    EXPECT_EQ(widget.GetCurrentFrame().toImage(), kept);

    player.pause(false);
    EXPECT_FALSE(player.isPaused());
    // Requires at least three new frames, so a single late one can't pass for resumed playback.
    ASSERT_TRUE(waitUntil([&] { return widget.framesReceived() > received + 2; }));
    ASSERT_TRUE(waitUntil([&] { return pausedSpy.count() == 2; }));
    EXPECT_FALSE(pausedSpy.at(1).at(0).toBool());
    // testsrc moves: a later frame differs from the one kept.
    ASSERT_TRUE(waitUntil([&] { return widget.GetCurrentFrame().toImage() != kept; }));
}

TEST_F(Playback, IsPlayingFollowsTheWorker)
{
    AVPlayer player;
    EXPECT_FALSE(player.isPlaying());
    QSignalSpy started(&player, &AVPlayer::started);
    QSignalSpy stopped(&player, &AVPlayer::stopped);
    player.play(halves(64, 48, 30));
    // play() only starts the opening; isPlaying() turns true once the source is open, so it has to
    // be awaited.
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }));
    // The state is readable without running the event loop (the scene's close
    // waits with sleeps).
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    // The signal may need the event loop, unlike the state checked just before, so it gets a wait
    // of its own.
    ASSERT_TRUE(waitUntil([&] { return stopped.count() == 1; }));
    // Play again after stop, the same URL.
    player.play(halves(64, 48, 30));
    QElapsedTimer t;
    t.start();
    // No events are processed in this loop, so the state has to change from the worker's side
    // alone. The limit of 5 s keeps a failed start from hanging the test.
    while (!player.isPlaying() && t.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_TRUE(player.isPlaying());
    // Called while playing: unload() has to end playback as well as drop the source, without a
    // stop() before it.
    player.unload();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isLoaded());
}

TEST_F(Playback, OpenFailuresReportErrors)
{
    struct Case { const char* url; AVError::ErrorCode code; };
    // Failures at different depths: a missing node, an unknown input format, a missing file and a
    // URL without a device name all give OpenError. The anullsrc source does open but carries only
    // audio, so the missing video stream is what gets reported.
    const Case cases[] = {
        {"avdevice:v4l2:/dev/no-such-video-node", AVError::OpenError},
        {"avdevice:no_such_input_format:x", AVError::OpenError},
        {"avdevice:lavfi:anullsrc=r=8000", AVError::StreamNotFound},
        {"/nonexistent/folder/file.avi", AVError::OpenError},
        {"avdevice:v4l2", AVError::OpenError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new player for each case, so the single error counted belongs to this URL and no state
        // carries over.
        AVPlayer player;
        QSignalSpy errors(&player, &AVPlayer::error);
        player.play(QString::fromUtf8(c.url));
        ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
        // The spy stores the signal's argument as a QVariant, which is unpacked here to compare
        // the code.
        const AVError e = errors.at(0).at(0).value<AVError>();
        EXPECT_EQ(e.code(), c.code) << qPrintable(e.string());
        EXPECT_FALSE(e.string().isEmpty());
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.isLoaded());
    }
}

TEST_F(Playback, SourceDyingMidStreamReportsAnError)
{
    WidgetRenderer widget;
    AVPlayer player;
    player.setRenderer(&widget);
    QSignalSpy errors(&player, &AVPlayer::error);
    // 0.3 s at 30 frames a second is about nine frames, after which the source runs dry.
    player.play(QStringLiteral("avdevice:lavfi:testsrc=size=64x48:rate=30:duration=0.3"));
    ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
    EXPECT_GT(widget.framesReceived(), 0u);
    // A device URL that runs out is an error, while the end of a media file is only a stop, as
    // AsynchronousLoadAndEnd checks.
    EXPECT_EQ(errors.at(0).at(0).value<AVError>().code(), AVError::SourceEnded);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(widget.GetCurrentFrame().isNull());
}

// A TCP listen that nobody connects to blocks in the open until interrupted.
TEST_F(Playback, StopInterruptsABlockingOpen)
{
    // The system picks a free port for the probe, which is then closed so that FFmpeg can listen
    // on the same number.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const int before = threadCount();
    AVPlayer player;
    // With timeouts not interrupting and the limit at 30 s, only stop() can end the open within
    // the time checked below.
    player.setInterruptOnTimeout(false);
    player.setInterruptTimeout(30000);
    QSignalSpy errors(&player, &AVPlayer::error);
    // The result is true although the open can't complete: play() reports that the attempt began,
    // and doesn't wait for its outcome.
    ASSERT_TRUE(player.play(QStringLiteral("tcp://127.0.0.1:%1?listen=1").arg(port)));
    // Gives the worker time to get into the blocking call, so that stop() meets it there and not
    // before it.
    QThread::msleep(200);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isLoaded());
    QElapsedTimer t;
    t.start();
    player.stop();
    EXPECT_LT(t.elapsed(), AVPlayer::kStopBoundMs);   // joined, not abandoned
    EXPECT_EQ(threadCount(), before);
    // Lets a queued error signal reach the spy; without this the count below would be zero for
    // want of delivery.
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.count(), 0);   // a stop is not an error
}

TEST_F(Playback, OpenTimeoutWhenAsked)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    AVPlayer player;
    // The counterpart of the test above: the same blocked open is now ended by the 150 ms limit,
    // and the error names the timeout instead of a general open failure.
    player.setInterruptOnTimeout(true);
    player.setInterruptTimeout(150);
    QSignalSpy errors(&player, &AVPlayer::error);
    player.play(QStringLiteral("tcp://127.0.0.1:%1?listen=1").arg(port));
    ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.at(0).at(0).value<AVError>().code(), AVError::TimeoutError);
}

TEST_F(Playback, SlowWindowGetsOnlyTheNewestFrame)
{
    WidgetRenderer widget;
    widget.resize(64, 48);
    AVPlayer player;
    player.setRenderer(&widget);
    player.play(QStringLiteral("avdevice:lavfi:testsrc=size=64x48:rate=100"));
    ASSERT_TRUE(waitUntil([&] { return widget.framesReceived() > 0; }));
    QSignalSpy updates(&widget, &WidgetRenderer::frameUpdated);
    // Frames came in before the lag, so the checks work on differences from these two counts.
    const quint64 receivedBefore = widget.framesReceived();
    const quint64 droppedBefore = widget.framesDropped();
    // The GUI thread lags 600 ms, and longer until more than five frames came
    // (a loaded machine decodes late).
    QElapsedTimer lag;
    lag.start();
    // The loop only sleeps, so the widget can't handle its update and each new frame replaces the
    // one waiting. At 100 frames a second some 60 arrive in 600 ms; the 60 s cap ends the loop if
    // the source stalls.
    while ((lag.elapsed() < 600 || widget.framesReceived() - receivedBefore <= 5) && lag.elapsed() < 60000)
        QThread::msleep(10);
    const qint64 lagMs = lag.elapsed();
    // Read before the dropped count on purpose: frames landing between the two reads can only
    // raise the drops, so the bound still holds. With 60 arrived, at least 59 must have been
    // dropped.
    const quint64 arrived = widget.framesReceived() - receivedBefore;
    EXPECT_GT(arrived, 5u);
    // All but one of the frames that came during the lag were replaced unseen.
    EXPECT_GE(widget.framesDropped() - droppedBefore + 1, arrived);
    QCoreApplication::processEvents();
    // One repaint for the batch, and it took the newest frame: one read just
    // now, not the first of the lag, which waited the whole lag.
    EXPECT_GE(updates.count(), 1);
    // More than one is allowed because the source runs on, and a frame landing while events are
    // processed can ask for another update.
    EXPECT_LE(updates.count(), 3);
    EXPECT_GE(widget.lastFrameLatencyUs(), 0);
    // The lag is in milliseconds and the latency in microseconds. After a lag of 600 ms the frame
    // taken must be less than 300000 us old; the first of the lag would be near 600000.
    EXPECT_LT(widget.lastFrameLatencyUs(), lagMs * 1000 / 2);

    // Once frames stop, what the widget shows is the newest frame received.
    player.pause(true);
    quint64 seen = widget.framesReceived();
    // 50 ms is five frame periods at this rate, so an unchanged count means nothing is on its way
    // any more.
    ASSERT_TRUE(waitUntil([&] {
        QThread::msleep(50);
        const quint64 now = widget.framesReceived();
        const bool settled = now == seen;
        seen = now;
        return settled;
    }));
    // Handles the last queued update, so that the pixmap shown catches up with the newest image
    // received.
    QCoreApplication::processEvents();
    const QImage newest = widget.currentImage();
    ASSERT_FALSE(newest.isNull());
    EXPECT_EQ(widget.GetCurrentFrame().toImage(), newest);
    // The widget is the frame's size: it paints the newest frame as it is.
    QImage painted(widget.size(), QImage::Format_RGB32);
    painted.fill(Qt::green);
    // render() paints synchronously into the image, so the result doesn't depend on a pending
    // repaint.
    widget.render(&painted);
    EXPECT_EQ(painted, newest.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Playback, RendererDestroyedWhilePlaying)
{
    // Declared before the widgets, so the player outlives both of them, at the end of the test as
    // well as at the reset() below.
    AVPlayer player;
    auto widget = std::make_unique<WidgetRenderer>();
    auto kept = std::make_unique<WidgetRenderer>();
    player.setRenderer(widget.get());
    player.addVideoRenderer(kept.get());
    player.play(QStringLiteral("avdevice:lavfi:testsrc=size=64x48:rate=100"));
    ASSERT_TRUE(waitUntil([&] { return widget->framesReceived() > 2; }));
    // The worker is still delivering to this widget. Its destruction has to take it out of the
    // player, and the other renderer must go on receiving.
    widget.reset();
    const quint64 n = kept->framesReceived();
    ASSERT_TRUE(waitUntil([&] { return kept->framesReceived() > n + 5; }));
    // The player keeps playing with an empty renderer list; only the deliveries have to end.
    player.clearVideoRenderers();
    // A frame in flight may still land: wait until none comes in a while.
    quint64 landed = kept->framesReceived();
    ASSERT_TRUE(waitUntil([&] {
        QThread::msleep(60);
        QCoreApplication::processEvents();
        const quint64 now = kept->framesReceived();
        const bool settled = now == landed;
        landed = now;
        return settled;
    }));
    const quint64 m = kept->framesReceived();
    // About ten frames are decoded in this time, none of which may reach the removed widget.
    QThread::msleep(100);
    EXPECT_EQ(kept->framesReceived(), m);
}

TEST_F(Playback, PlayerDestroyedWhilePlaying)
{
    WidgetRenderer widget;
    const int before = threadCount();
    {
        AVPlayer player;
        player.setRenderer(&widget);
        QSignalSpy errors(&player, &AVPlayer::error);
        player.play(QStringLiteral("avdevice:lavfi:testsrc=size=64x48:rate=100"));
        ASSERT_TRUE(waitUntil([&] { return widget.framesReceived() > 2; }));
    }
    // The player was destroyed without a stop(), so its destructor has to end and join the worker
    // before it returns.
    EXPECT_EQ(threadCount(), before);
    QCoreApplication::processEvents();   // queued events of the gone player are dropped
}

TEST_F(Playback, VideoCaptureRelaysPictures)
{
    AVPlayer player;
    ASSERT_NE(player.videoCapture(), nullptr);
    QSignalSpy spy(player.videoCapture(), &VideoCapture::imageCaptured);
    QImage picture(8, 6, QImage::Format_RGB888);
    picture.fill(Qt::yellow);
    // The test emits the signal itself. The spy is called directly on the same thread, so the
    // count is right without the event loop.
    emit player.videoCapture()->imageCaptured(picture);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QImage>(), picture);
}

// The directory is a member of the fixture, so it is removed after the test's own locals: a player
// has let go of its file by then.
class WavDuration : public Playback
{
protected:
    // The parameters form the file name, so cases in one directory don't overwrite each other. The
    // file is closed on return, which flushes the data before a player opens it. EXPECT is used
    // because ASSERT can't return from a function with a result.
    QString writeWav(int rate, int channels, int bits, int durationMs)
    {
        const QString path = dir.filePath(QStringLiteral("r%1_%2_%3_%4.wav").arg(rate).arg(channels).arg(bits).arg(durationMs));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(makeWav(rate, channels, bits, durationMs));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(WavDuration, SynchronousLoadGivesTheLength)
{
    struct Case { int rate, channels, bits, ms; };
    // Not every length is a whole number of samples: 850 ms at 11025 Hz is 9371.25 and 85 ms at
    // 44100 Hz is 3748.5. The duration must still come out as the exact millisecond, so cutting
    // off the fraction could miss by one.
    const Case cases[] = {{22050, 1, 16, 1500}, {8000, 1, 8, 61000}, {11025, 1, 8, 850}, {44100, 2, 16, 85}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        AVPlayer player;
        // With asynchronous loading off and automatic loading on, setFile() returns with the file
        // loaded, which is why the checks below need no wait.
        player.setAsyncLoad(false);
        player.setAutoLoad(true);
        player.setFile(writeWav(c.rate, c.channels, c.bits, c.ms));
        EXPECT_TRUE(player.isLoaded());
        EXPECT_EQ(player.duration(), c.ms);
        EXPECT_FALSE(player.isPlaying());
    }
}

// The recorder's use: load, play, read the duration, pause, seek, stop.
TEST_F(WavDuration, PlayPauseSeekStop)
{
    AVPlayer player;
    player.setAsyncLoad(false);
    player.setAutoLoad(true);
    const QString path = writeWav(22050, 1, 16, 2000);
    ASSERT_TRUE(player.play(path));
    EXPECT_EQ(player.duration(), 2000);
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }));
    ASSERT_TRUE(waitUntil([&] { return player.position() >= 200; }));
    // Unpaced decoding would have run to the end by now.
    EXPECT_LT(player.position(), 2000);   // played at its own pace
    player.pause(true);
    EXPECT_TRUE(player.isPaused());
    // A negative position goes to the start. The player is paused at 200 ms or later, so a
    // position below 200 shows that the seek works without resuming.
    player.setPosition(-1);
    ASSERT_TRUE(waitUntil([&] { return player.position() < 200; }));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    // Stopping ends playback but keeps the length that was read at load.
    EXPECT_EQ(player.duration(), 2000);
}

TEST_F(WavDuration, AsynchronousLoadAndEnd)
{
    AVPlayer player;
    QSignalSpy loaded(&player, &AVPlayer::loaded);
    QSignalSpy stopped(&player, &AVPlayer::stopped);
    QSignalSpy errors(&player, &AVPlayer::error);
    player.setFile(writeWav(8000, 1, 8, 300));
    // setFile() alone reads nothing here; the length is known only once load() has finished, which
    // the loaded signal tells.
    EXPECT_EQ(player.duration(), 0);
    ASSERT_TRUE(player.load());
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_TRUE(player.isLoaded());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.duration(), 300);
    // Without an argument, play() takes the file already loaded.
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(waitUntil([&] { return stopped.count() == 1; }));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(errors.count(), 0);   // a file's end is no error
}
