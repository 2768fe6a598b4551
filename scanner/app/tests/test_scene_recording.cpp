// The scene's view recorder on virtual cameras, checked with ffprobe.
#include "SceneFixture.h"

#include "presenter/WorkModes.h"
#include "suite_testsupport/RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QtTest>

using scanner_test::waitFor;

namespace {

struct Recorded {
    QString path;
    qint64 elapsedMs = 0;
    qint64 startingMs = 0;  // spent in startRecord
    QImage lastShown;  // the scene's picture as the recording stopped
};

// Opens the document camera at `size` (scan mode) and records for `ms`.
Recorded recordFor(SceneFixture &fx, QSize size, int ms, double rotation = 0,
                   recording::RecordSoundSource *sound = nullptr)
{
    Recorded out;
    DiagramScene &scene = fx.scene ? *fx.scene : fx.make();
    scene.setRecordSoundSource(sound);
    fx.host->config.Info23 = fx.indexOf(size);
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    fx.host->rotation = rotation;
    scene.ReCalVideoArea();
    if (!waitFor([&] { return scene.firstFrameShown; }, 10000))
        return out;
    QElapsedTimer clock;
    clock.start();
    if (!scene.startRecord())
        return out;
    out.startingMs = clock.restart();  // the recorder's clock starts as startRecord ends
    QTest::qWait(ms);  // the recording's length, not a timing check
    out.elapsedMs = clock.elapsed();
    out.lastShown = scene.frameImage.convertToFormat(QImage::Format_RGB888);
    scene.stopRecord();
    out.path = scene.lastRecordPath();
    return out;
}

void expectEightFramesASecond(const Recorded &r, QSize size, bool sound = false)
{
    ASSERT_FALSE(r.path.isEmpty());
    QString error;
    const auto streams = rectest::probe(r.path, &error);
    const rectest::ProbedStream video = rectest::streamOf(streams, "video");
    ASSERT_EQ(video.codecType, "video") << error.toStdString();
    EXPECT_EQ(QSize(video.width, video.height), size);
    EXPECT_EQ(video.frameRate, "8/1");
    // The file keeps the clock: one frame each 125 ms from start to stop.
    // The recorder's clock starts before and stops after the test's.
    const int expected = int(r.elapsedMs * 8 / 1000);
    EXPECT_GE(r.elapsedMs, 2000);
    EXPECT_GE(video.frames, expected) << r.elapsedMs;
    EXPECT_LE(video.frames, expected + 1) << r.elapsedMs;
    EXPECT_EQ(rectest::streamOf(streams, "audio").codecType.isEmpty(), !sound);
}

}  // namespace

TEST(SceneRecording, TwoSecondsOfTheVirtualCameraAt1280By960)
{
    SceneFixture fx;
    fx.host->config.Info15 = 2;
    const Recorded r = recordFor(fx, QSize(1280, 960), 2000);
    expectEightFramesASecond(r, QSize(1280, 960));
    EXPECT_TRUE(QFileInfo(r.path).fileName().startsWith("record"));
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), QFileInfo(fx.folders.root()).absoluteFilePath());
    // The camera and the paper size come back.
    EXPECT_EQ(fx.host->config.Info15, 2);
    EXPECT_EQ(fx.scene->mainResolution, QSize(1280, 960));
    EXPECT_TRUE(fx.scene->cameraRunning[0]);
    EXPECT_FALSE(fx.scene->isRecording());
    EXPECT_EQ(fx.host->statusTexts.last(), QString());
    // The frame rate was shown while recording: about 8 a second (the
    // pacing may fall behind on a loaded machine, never far ahead), and
    // cleared at the end. It is shown with each frame composed; a starved GUI
    // thread may compose one only in two seconds or more (the file repeats it
    // for the ticks it missed), so below one a second is a rate too.
    ASSERT_GE(fx.host->rateTexts.size(), 2);
    EXPECT_EQ(fx.host->rateTexts.last(), QString());
    double highest = 0;
    for (const QString &text : fx.host->rateTexts)
        if (!text.isEmpty()) {
            bool number = false;
            highest = std::max(highest, text.toDouble(&number));
            EXPECT_TRUE(number) << text.toStdString();
        }
    EXPECT_GT(highest, 0.0);
    EXPECT_LT(highest, 40.0);
    EXPECT_FALSE(fx.scene->savingBox().isVisible());
    EXPECT_EQ(fx.scene->savingBox().text(), "Saving recorded data ...  Please wait!");
}

TEST(SceneRecording, TurnedByNinetyDegreesTheFramesStandUpright)
{
    SceneFixture fx;
    const Recorded r = recordFor(fx, QSize(1280, 960), 2000, 90);
    expectEightFramesASecond(r, QSize(960, 1280));
    // The recorded picture is the one the view shows: the frame turned.
    const std::vector<QImage> frames = rectest::decodeFrames(r.path, 960, 1280);
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames.back().size(), QSize(960, 1280));
    ASSERT_EQ(r.lastShown.size(), QSize(960, 1280));
    // Only the desk's frame counter and the compression differ.
    EXPECT_GT(rectest::psnr(frames.back(), r.lastShown), 25.0);
    EXPECT_LT(rectest::psnr(frames.back(), r.lastShown.mirrored(true, true)), 20.0);
}

// A 4:3 camera that offers no 1280 x 960 (but 1280 x 720) is recorded in a
// 4:3 file of its own sizes, the picture up to the file's edges.
TEST(SceneRecording, AFourByThreeCameraIsRecordedInItsOwnShape)
{
    SceneFixture fx;
    capture::VirtualCameraConfig camera;
    camera.capabilities = capture::VirtualCameraConfig::defaultCapabilities();
    capture::VirtualCamera::configure({camera});
    const Recorded r = recordFor(fx, QSize(1600, 1200), 2000);
    ASSERT_FALSE(fx.scene->mainSizes.contains(QSize(1280, 960)));
    ASSERT_TRUE(fx.scene->mainSizes.contains(QSize(1280, 720)));
    expectEightFramesASecond(r, QSize(1024, 768));
    const std::vector<QImage> frames = rectest::decodeFrames(r.path, 1024, 768);
    ASSERT_FALSE(frames.empty());
    const QImage last = frames.back();
    ASSERT_EQ(last.size(), QSize(1024, 768));
    // No black bars: the outermost columns show the desk as the middle does.
    const auto columnMean = [&](int x) {
        double sum = 0;
        for (int y = 0; y < last.height(); ++y)
            sum += qGray(last.pixel(x, y));
        return sum / last.height();
    };
    EXPECT_GT(columnMean(2), 15.0);
    EXPECT_GT(columnMean(last.width() - 3), 15.0);
    EXPECT_GT(rectest::psnr(last, r.lastShown), 25.0);
    // The camera returns to its own size.
    EXPECT_EQ(fx.scene->mainResolution, QSize(1600, 1200));
}

TEST(SceneRecording, ASlowCameraStillGivesEightFramesASecond)
{
    SceneFixture fx(1, 3);
    const Recorded r = recordFor(fx, QSize(1280, 960), 2000);
    expectEightFramesASecond(r, QSize(1280, 960));
    EXPECT_LT(fx.scene->framesSinceOpen(), 16);
}

// The sound comes on its own thread while the writer thread compresses the
// pictures: both reach the one file whole (an append that overlapped another
// would be refused and reported).
TEST(SceneRecording, SoundAndPicturesFromTheirOwnThreadsShareTheFile)
{
    SceneFixture fx;
    rectest::ToneSoundSource tone;
    std::unique_ptr<QSignalSpy> failures;
    failures = std::make_unique<QSignalSpy>(&fx.make(), &DiagramScene::recordFailed);
    const Recorded r = recordFor(fx, QSize(1280, 960), 2000, 0, &tone);
    expectEightFramesASecond(r, QSize(1280, 960), true);
    EXPECT_EQ(failures->count(), 0) << (failures->isEmpty() ? std::string() : failures->first().first().toString().toStdString());
    QString messages;
    EXPECT_TRUE(rectest::decodesCleanly(r.path, &messages)) << messages.toStdString();
    const rectest::ProbedStream audio = rectest::streamOf(rectest::probe(r.path), "audio");
    ASSERT_EQ(audio.codecType, "audio");
    EXPECT_EQ(audio.sampleRate, 11025);
    EXPECT_EQ(audio.channels, 1);
    // The sound lasts as long as the pictures, less what the noise filter
    // still held and the source's last block (20 ms each); it ends with the
    // last picture. A source the machine kept waiting while the recording
    // started may bring what it owes since its own start in its first block.
    EXPECT_GT(audio.duration, r.elapsedMs / 1000.0 - 0.15) << audio.duration;
    const rectest::ProbedStream video = rectest::streamOf(rectest::probe(r.path), "video");
    EXPECT_LT(audio.duration, video.frames / 8.0 + r.startingMs / 1000.0 + 0.3)
        << audio.duration << " " << video.frames << " " << r.startingMs;
}

// A recording that cannot start puts the camera and the paper size back.
TEST(SceneRecording, AFailedStartRestoresTheCameraAndThePaperSize)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->config.Info15 = 2;
    fx.host->config.Info23 = fx.indexOf(QSize(1920, 1080));
    ASSERT_GE(fx.host->config.Info23, 0);
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    ASSERT_TRUE(waitFor([&] { return scene.firstFrameShown; }, 10000));
    const QRect area = scene.videoArea;
    fx.host->folder = fx.folders.root() + "/no/such/folder";
    EXPECT_FALSE(scene.startRecord());
    EXPECT_FALSE(scene.isRecording());
    EXPECT_EQ(scene.mainResolution, QSize(1920, 1080));
    EXPECT_EQ(scene.recordResolution, QSize(1280, 960));
    EXPECT_EQ(fx.host->config.Info15, 2);
    EXPECT_EQ(scene.videoArea, area);
    EXPECT_TRUE(scene.cameraRunning[0]);
    EXPECT_TRUE(QDir(fx.folders.root()).entryList({"record*"}).isEmpty());
}

TEST(SceneRecording, StartsOnlyWithARunningCameraThatShowedAFrame)
{
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.view->show();  // the mark comes with the repaints
    EXPECT_FALSE(scene.startRecord());  // no camera open
    fx.host->config.Info23 = fx.indexOf(QSize(1280, 960));
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    EXPECT_FALSE(scene.startRecord());  // no frame yet
    EXPECT_FALSE(scene.isRecording());
    ASSERT_TRUE(waitFor([&] { return scene.firstFrameShown; }, 10000));
    ASSERT_TRUE(scene.startRecord());
    EXPECT_FALSE(scene.startRecord());  // already recording
    // The first frame after the reopening does not hand the scan actions back.
    const int firstFrames = fx.host->firstFrames;
    ASSERT_TRUE(waitFor([&] { return scene.firstFrameShown; }, 10000));
    EXPECT_EQ(fx.host->firstFrames, firstFrames);
    // The mark blinks while repaints come.
    ASSERT_TRUE(waitFor([&] { return fx.host->recordIcons.size() > 2; }, 10000));
    for (const QString &icon : fx.host->recordIcons)
        EXPECT_TRUE(icon == ":/images/rec.png" || icon == ":/images/rec_flash.png") << icon.toStdString();
    scene.stopRecord();
    EXPECT_FALSE(scene.lastRecordPath().isEmpty());
}

TEST(SceneRecording, TheSecondCameraShowsWhereItsWindowCoversTheView)
{
    SceneFixture fx(2);
    DiagramScene &scene = fx.make();
    fx.host->config.Info23 = fx.indexOf(QSize(1280, 960));
    fx.host->workMode = presenter::ScanMode;
    scene.switchMode(presenter::ScanMode);
    fx.view->setGeometry(0, 0, 1280, 960);
    fx.view->show();
    fx.view->fullSize();
    fx.view->horizontalScrollBar()->setValue(0);
    fx.view->verticalScrollBar()->setValue(0);
    scene.openCamara1();
    ASSERT_TRUE(scene.cameraRunning[1]);
    ASSERT_TRUE(waitFor([&] { return scene.firstFrameShown && !scene.secondFrameImage.isNull(); }, 10000));
    QSecCameraDialog &win = scene.secondCameraWindow();
    ASSERT_TRUE(win.isVisible());
    const QPoint origin = fx.view->viewport()->mapToGlobal(QPoint(0, 0));
    win.setGeometry(QRect(origin + QPoint(100, 80), QSize(320, 240)));
    ASSERT_TRUE(waitFor([&] { return g_newFrameSeen.load(); }, 10000));
    const QImage composed = scene.composeRecordFrame();
    const QRectF inScene = fx.view->mapToScene(win.frameGeometry().translated(-origin)).boundingRect();
    ASSERT_EQ(composed.size(), QSize(1280, 960));
    const QImage expected = scanner::composeRecordPicture(scene.frameImage, scene.secondFrameImage, inScene);
    EXPECT_EQ(composed, expected);
    // Outside the window the frame is as shown.
    EXPECT_EQ(composed.pixelColor(1200, 900), scene.frameImage.pixelColor(1200, 900));
}
