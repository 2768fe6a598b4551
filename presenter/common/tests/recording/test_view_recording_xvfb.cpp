// A real recording under X: the view shows the virtual camera's frames, the
// recorder grabs it from the screen for three seconds with a tone as sound.
#include "suite_testsupport/RecordingTestSupport.h"
#include "suite_testsupport/TestSupport.h"

#include "capture/CaptureDevice.h"
#include "capture/CaptureManager.h"
#include "capture/VirtualCamera.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace rectest;

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Spread of the grey levels: a picture of the page has some, a blank one none.
double spread(const QImage& picture)
{
    // One grey byte per pixel lets the loop index a scan line by x and skip any padding at the
    // line's end.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0, squares = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const double v = grey.constScanLine(y)[x];
            sum += v;
            squares += v * v;
        }
    const double n = double(grey.width()) * grey.height();
    // Variance is the mean of the squares minus the square of the mean. With half the pixels at 0
    // and half at 200 that is 20000 - 100 * 100 = 10000, a spread of 100. For an even picture
    // rounding can push the difference just below zero, and std::max keeps std::sqrt from
    // returning NaN.
    return std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
}

// Camera frames go from the manager through a timer into the pixmap item, and from there to the
// view that the host hands to the recorder. The bool parameter is the recorder's waitFirstSecond
// setting. The scene owns the item, so the pointer here is only borrowed.
class ViewRecordingXvfb : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The virtual backend has to be active before the cameras are enumerated, so that camera 0
        // opened below is the virtual one.
        capture::setActiveBackend(capture::VirtualCamera::backend());
        capture::VirtualCamera::resetToDefault();
        capture::VirtualCamera::setDeterministic(false);
        ASSERT_GE(capture::CaptureManager::enumerateCameras(true), 1);
        manager.setStillBranch(false);
        ASSERT_TRUE(manager.openCamera(0, kWidth, kHeight));
        scene.setSceneRect(0, 0, kWidth, kHeight);
        item = scene.addPixmap(QPixmap());
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(kWidth, kHeight);
        view.move(20, 20);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
        // The lambda captures this without a context object. That holds because the timer is a
        // member and its connection ends with it.
        QObject::connect(&feed, &QTimer::timeout, [this] { showNewestFrame(); });
        feed.start(30);
        // The result is dropped on purpose, since the assertion after it reports a timeout with a
        // message. A fatal failure in SetUp skips the test body, but TearDown still runs.
        suite_test::waitFor([this] { return frames > 0; }, 30000);
        ASSERT_GT(frames, 0) << "the virtual camera shows nothing";
        host.view = &view;
        host.folder = dir.path();
    }
    void TearDown() override
    {
        // The timer stops before the device, so no later tick asks the manager for a frame of a
        // stopped camera.
        feed.stop();
        manager.stopDevice(0);
        capture::setActiveBackend(nullptr);
    }

    void showNewestFrame()
    {
        if (!manager.hasFreshFrame(0))
            return;
        QImage frame(manager.frameWidth(0), manager.frameHeight(0), QImage::Format_RGB888);
        // The line stride goes along with the buffer because QImage pads each line to a multiple
        // of four bytes: 640 pixels take 1920 bytes and need no padding, but 641 would take 1923
        // and occupy 1924.
        if (!manager.copyLatestFrame(0, frame.bits(), size_t(frame.bytesPerLine()), size_t(frame.sizeInBytes()),
                                     true, true))
            return;
        item->setPixmap(QPixmap::fromImage(frame));
        // Counted only once the picture is in the item, so frames > 0 in SetUp means that the view
        // has a camera picture to show.
        ++frames;
    }

    QTemporaryDir dir;
    capture::CaptureManager manager;
    QGraphicsScene scene;
    QGraphicsPixmapItem* item = nullptr;
    QGraphicsView view;
    QTimer feed;
    int frames = 0;
    TestHost host;
    ToneSoundSource tone;
};

// Records about three seconds, then checks the file against the measured time and its last picture
// against the view.
TEST_P(ViewRecordingXvfb, ThreeSecondsOfTheCameraViewWithSound)
{
    const bool waitFirstSecond = GetParam();
    recording::ViewRecorderSettings settings;
    settings.waitFirstSecond = waitFirstSecond;
    recording::ViewRecorder recorder(&host, &tone, settings);
    QElapsedTimer clock;
    ASSERT_TRUE(recorder.startRecord());
    clock.start();
    // Waits go by the recorder's own frames (8 a second from its clock), so a
    // slow machine makes the test longer, not the recording wrong.
    const auto framesIn = [&recorder] {
        // Dropped frames count too, so a wait ends even if some are lost. The check for zero drops
        // further down then reports the loss instead of a timeout here.
        const recording::RecordCounters c = recorder.counters();
        return c.queued + c.dropped;
    };
    // At 8 frames a second 20 frames last 2.5 s. Waiting out the first second leaves 8 fewer,
    // hence 12.
    const int firstPart = waitFirstSecond ? 12 : 20;  // until 2.5 s
    ASSERT_TRUE(suite_test::waitFor([&] { return framesIn() >= firstPart; }, 120000));
    // With the feed stopped the view no longer changes, so the last recorded frame can be compared
    // with a grab made after the recording has ended. Four more frames give this still picture its
    // half second.
    feed.stop();  // the last half second shows one picture
    ASSERT_TRUE(suite_test::waitFor([&] { return framesIn() >= firstPart + 4; }, 120000));
    // Read before stopRecord, so the time spent finishing the file does not count as recorded
    // time.
    const double seconds = clock.elapsed() / 1000.0;
    recorder.stopRecord();
    const double expected = waitFirstSecond ? seconds - 1.0 : seconds;

    const QString path = recorder.lastRecordPath();
    QString error;
    const auto streams = probe(path, &error);
    ASSERT_EQ(streams.size(), 2u) << error.toStdString();
    const ProbedStream video = streamOf(streams, "video");
    EXPECT_EQ(video.codecTag, "XVID");
    EXPECT_EQ(video.width, kWidth);
    EXPECT_EQ(video.height, kHeight);
    EXPECT_EQ(video.frameRate, "8/1");
    // At 3.0 s the file should hold 24 frames, and the tolerance of a tenth allows about 2.4
    // either way.
    EXPECT_NEAR(video.frames / 8.0, expected, expected * 0.1) << video.frames << " frames";
    const ProbedStream audio = streamOf(streams, "audio");
    EXPECT_EQ(audio.codecName, "pcm_u8");
    EXPECT_EQ(audio.sampleRate, 11025);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_NEAR(audio.duration, expected, expected * 0.1);
    EXPECT_EQ(recorder.counters().dropped, 0);

    QString messages;
    EXPECT_TRUE(decodesCleanly(path, &messages)) << messages.toStdString();
    const std::vector<QImage> decoded = decodeFrames(path, kWidth, kHeight);
    ASSERT_EQ(int(decoded.size()), video.frames);
    const QImage shown = view.grab().toImage();
    // A blank view and a blank recording would match perfectly in the comparison below, so the
    // view must first prove to have contents.
    EXPECT_GT(spread(shown), 10.0);
    EXPECT_GE(psnr(decoded.back(), shown), 30.0);
    // Keeps the last frame for a look by eye. Neither mkpath nor save is checked, so a folder that
    // cannot be written does not fail the test.
    const QString folder = QStringLiteral(SUITE_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    decoded.back().save(folder + QStringLiteral("/view-recording-last-frame.png"));
}

// The generator names the two runs, so a report shows AtOnce or AfterTheFirstSecond instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Start, ViewRecordingXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AfterTheFirstSecond" : "AtOnce";
                         });

}  // namespace
