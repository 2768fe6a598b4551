#include "suite_testsupport/RecordingTestSupport.h"
#include "suite_testsupport/TestSupport.h"

#include "platform/ScriptedPrompter.h"
#include "presenter/RecordFileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTime>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace rectest;
using recording::ViewRecorder;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ViewRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.setSceneRect(0, 0, 200, 150);
        item = scene.addPixmap(QPixmap::fromImage(testPicture(200, 150, 0)));
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(200, 150);
        host.view = &view;
        host.folder = dir.path();
    }
    void TearDown() override { setAviCompressorNames({}); }

    QStringList files(const QString& folder) const { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir dir;
    QGraphicsScene scene;
    QGraphicsPixmapItem* item = nullptr;
    QGraphicsView view;
    TestHost host;
    ToneSoundSource tone;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
};

TEST_F(ViewRecorderTest, ARecordingKeepsEarlierFilesAndOnlyItsOwnSuffixChanges)
{
    // A folder whose name ends in ".avi", and earlier recordings of this
    // second and the next under both extensions.
    const QString folder = QDir(dir.path()).filePath("clips.avi");
    ASSERT_TRUE(QDir().mkpath(folder));
    host.folder = folder;
    host.extensionIndex = 3;
    const QTime now = QTime::currentTime();
    QStringList earlier;
    for (const QTime& t : {now, now.addSecs(1)})
        for (const char* ext : {".avi", ".mp4"})
            earlier << QDir(folder).filePath(recording::recordStem(t) + ext);
    for (const QString& path : earlier)
        write(path, "earlier recording");

    ViewRecorder recorder(&host, &tone);
    QSignalSpy saved(&recorder, &ViewRecorder::recordSaved);
    ASSERT_TRUE(recorder.startRecord());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_FALSE(recorder.startRecord());  // already recording: nothing changes
    EXPECT_EQ(tone.starts(), 1);
    // Hidden until complete: nothing under a recording's name yet.
    EXPECT_EQ(files(folder).size(), earlier.size());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), earlier.size() + 1);
    // A few frames in the ring, however slowly the machine runs.
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= 3; }, 60000));
    recorder.stopRecord();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(tone.running());

    ASSERT_EQ(saved.count(), 1);
    const QString path = saved.at(0).at(0).toString();
    EXPECT_EQ(path, recorder.lastRecordPath());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("record"));
    EXPECT_TRUE(path.endsWith(".mp4"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    for (const QString& p : earlier)
        EXPECT_EQ(contents(p), "earlier recording") << p.toStdString();
    EXPECT_EQ(files(folder).size(), earlier.size() + 1);  // no .avi left beside it

    EXPECT_EQ(host.statusTexts, QStringList{QString()});
    EXPECT_EQ(host.savingTexts, QStringList{"Saving recorded data ...  Please wait!"});
    EXPECT_EQ(host.savingHidden, 1);

    const auto streams = probe(path);
    const ProbedStream video = streamOf(streams, "video");
    EXPECT_EQ(video.codecTag, "XVID");
    EXPECT_EQ(video.width, 200);
    EXPECT_EQ(video.height, 150);
    EXPECT_EQ(video.frameRate, "8/1");
    EXPECT_GE(video.frames, 3);
    EXPECT_EQ(video.frames, recorder.counters().written);
    EXPECT_EQ(streamOf(streams, "audio").codecName, "pcm_u8");
    QString messages;
    EXPECT_TRUE(decodesCleanly(path, &messages)) << messages.toStdString();
    const std::vector<QImage> frames = decodeFrames(path, 200, 150);
    ASSERT_FALSE(frames.empty());
    EXPECT_GE(psnr(frames.back(), view.grab().toImage()), 30.0);
}

TEST_F(ViewRecorderTest, WithoutACompressorNothingIsLeftBehind)
{
    setAviCompressorNames({"no-such-encoder"});
    ViewRecorder recorder(&host, &tone);
    EXPECT_FALSE(recorder.startRecord());
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(prompter.messages()[0].title, "Warnning");
    EXPECT_EQ(prompter.messages()[0].text, "Please install 'Windows codec pack' first !");
    EXPECT_TRUE(files(dir.path()).isEmpty());
    EXPECT_FALSE(tone.running());

    setAviCompressorNames({});
    EXPECT_TRUE(recorder.startRecord());  // the next try works
    recorder.stopRecord();
    EXPECT_EQ(files(dir.path()).size(), 1);
}

// A disk that fills up while recording: the file without its end is removed,
// nothing stands under a recording's name, and the reason is the system's.
TEST_F(ViewRecorderTest, AFullDiskLeavesNoRecordingAndGivesTheSystemsReason)
{
    ViewRecorder recorder(&host, &tone);
    QStringList errors;
    QObject::connect(&recorder, &ViewRecorder::recordError, &recorder, [&](const QString &text) { errors << text; },
            Qt::QueuedConnection);
    QSignalSpy saved(&recorder, &ViewRecorder::recordSaved);
    {
        suite_test::ScopedFileSizeLimit full(4096);
        ASSERT_TRUE(recorder.startRecord());
        // The writer's buffer fills within a few frames, however slowly.
        ASSERT_TRUE(suite_test::waitFor([&] { return !errors.isEmpty(); }, 120000))
            << "frames queued: " << recorder.counters().queued;
        recorder.stopRecord();
    }
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved.at(0).at(0).toString().isEmpty());
    EXPECT_TRUE(recorder.lastRecordPath().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << qPrintable(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' '));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << qPrintable(errors[0]);
    // It names the recording as the user would have found it.
    EXPECT_FALSE(errors[0].contains(".view.avi")) << qPrintable(errors[0]);
    EXPECT_FALSE(errors[0].contains("(-")) << qPrintable(errors[0]);
    EXPECT_EQ(host.savingHidden, 1);

    // With room again the next recording is whole.
    ASSERT_TRUE(recorder.startRecord());
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= 3; }, 60000));
    recorder.stopRecord();
    EXPECT_FALSE(recorder.lastRecordPath().isEmpty());
    QString messages;
    EXPECT_TRUE(decodesCleanly(recorder.lastRecordPath(), &messages)) << messages.toStdString();
}

TEST(ViewRecorderReason, SystemErrorsGiveTheSystemsText)
{
    EXPECT_EQ(recording::recordWriteReason(-ENOSPC), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(recording::recordWriteReason(-EFBIG), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(recording::recordWriteReason(AVIERR_FILEWRITE), "AVIERR_FILEWRITE: disk error while writing file");
    EXPECT_EQ(recording::recordWriteReason(AVIERR_ERROR), "AVIERR_ERROR");
}

TEST_F(ViewRecorderTest, AFolderThatCannotHoldTheFileRefusesTheStart)
{
    host.folder = QDir(dir.path()).filePath("missing/folder");
    ViewRecorder recorder(&host, &tone);
    EXPECT_FALSE(recorder.startRecord());
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(tone.running());
}

TEST_F(ViewRecorderTest, NoSoundDeviceRecordsPicturesOnly)
{
    ToneSoundSource absent(false);
    ViewRecorder recorder(&host, &absent);
    ASSERT_TRUE(recorder.startRecord());
    // A few frames in the ring, however slowly the machine runs.
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= 3; }, 60000));
    recorder.stopRecord();
    const auto streams = probe(recorder.lastRecordPath());
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].codecType, "video");
}

TEST_F(ViewRecorderTest, ATakenFinalNameMovesTheRecordingToTheNextFreeName)
{
    host.extensionIndex = 1;
    ViewRecorder recorder(&host, nullptr);
    ASSERT_TRUE(recorder.startRecord());
    EXPECT_TRUE(files(dir.path()).isEmpty());
    const QStringList started = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(started.size(), 1);
    const QString hidden = QDir(dir.path()).filePath(started[0]);
    ASSERT_TRUE(started[0].startsWith(".record") && started[0].endsWith(".wmv.view.avi")) << qPrintable(started[0]);
    const QString wmv = QDir(dir.path()).filePath(started[0].mid(1).chopped(QStringLiteral(".view.avi").size()));
    EXPECT_EQ(recording::recordingTempPath(wmv), hidden);
    write(wmv, "someone else's file");
    // A few frames in the ring, however slowly the machine runs.
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= 3; }, 60000));
    recorder.stopRecord();
    const QString saved = recorder.lastRecordPath();
    EXPECT_NE(saved, wmv);
    EXPECT_TRUE(QFileInfo(saved).fileName().startsWith("record")) << qPrintable(saved);
    EXPECT_TRUE(saved.endsWith(".wmv")) << qPrintable(saved);
    EXPECT_EQ(contents(wmv), "someone else's file");
    EXPECT_FALSE(QFileInfo::exists(hidden));
    QString messages;
    EXPECT_TRUE(decodesCleanly(saved, &messages)) << messages.toStdString();
}

TEST_F(ViewRecorderTest, DestroyingARecorderThatRecordsClosesTheFile)
{
    auto recorder = std::make_unique<ViewRecorder>(&host, &tone);
    ASSERT_TRUE(recorder->startRecord());
    // A few frames in the ring, however slowly the machine runs.
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder->counters().queued >= 3; }, 60000));
    recorder.reset();
    EXPECT_FALSE(tone.running());
    const QStringList written = files(dir.path());
    ASSERT_EQ(written.size(), 1);
    const QString path = QDir(dir.path()).filePath(written[0]);
    QString messages;
    EXPECT_TRUE(decodesCleanly(path, &messages)) << messages.toStdString();
    EXPECT_GE(streamOf(probe(path), "video").frames, 1);
    EXPECT_TRUE(host.savingTexts.isEmpty());
}

TEST_F(ViewRecorderTest, OddRecordAreaIsRecordedWhole)
{
    host.area = QRect(3, 5, 151, 99);
    ViewRecorder recorder(&host, nullptr);
    ASSERT_TRUE(recorder.startRecord());
    // A few frames in the ring, however slowly the machine runs.
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= 3; }, 60000));
    recorder.stopRecord();
    const ProbedStream video = streamOf(probe(recorder.lastRecordPath()), "video");
    EXPECT_EQ(video.width, 151);
    EXPECT_EQ(video.height, 99);
    const std::vector<QImage> frames = decodeFrames(recorder.lastRecordPath(), 151, 99);
    ASSERT_FALSE(frames.empty());
    EXPECT_GE(psnr(frames.back(), view.grab(host.area).toImage()), 30.0);
}

// A grab that takes longer than a frame while the GUI thread is busy: the
// ticks that came meanwhile give one grab, not a queue of them, and the file
// still holds the frames of the recording's length.
class SlowHost : public TestHost {
public:
    int grabs = 0;
    int slowGrabs = 6;  // afterwards grabs are quick, so a backlog would drain
    QImage composeRecordFrame() override
    {
        ++grabs;
        if (grabs <= slowGrabs)
            QThread::msleep(300);
        return testPicture(200, 150, grabs);
    }
};

TEST_F(ViewRecorderTest, TicksDoNotPileUpWhileTheGuiThreadIsBusy)
{
    SlowHost slow;
    slow.view = &view;
    slow.folder = dir.path();
    ViewRecorder recorder(&slow, nullptr);
    // The recorder's clock starts between these two (8 frames a second).
    QElapsedTimer before, after;
    before.start();
    ASSERT_TRUE(recorder.startRecord());
    after.start();
    const auto framesBy = [](const QElapsedTimer &t) { return int(t.elapsed() * 8 / 1000); };
    // The GUI thread is busy elsewhere for 1.5 s: about twelve ticks come.
    QThread::msleep(1500);
    const int dueWhenFree = framesBy(after);
    QCoreApplication::processEvents();
    // One grab (two at most) stands for every frame due when it was made.
    EXPECT_LE(slow.grabs, 2);
    const int framesSoFar = recorder.counters().queued;
    EXPECT_GE(framesSoFar, dueWhenFree - 1);
    EXPECT_LE(framesSoFar, framesBy(before) + 1);
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= framesSoFar + 8; }, 60000));
    const int dueBeforeStop = framesBy(after);
    recorder.stopRecord();
    const int dueAfterStop = framesBy(before);
    const ProbedStream video = streamOf(probe(recorder.lastRecordPath()), "video");
    EXPECT_GE(video.frames, dueBeforeStop - 3);
    EXPECT_LE(video.frames, dueAfterStop + 3);
}

// A host that composes its frames at a size of its own needs no view: the
// file has that size (odd widths included) and the host's pictures.
TEST_F(ViewRecorderTest, ComposedFramesAtTheHostsOwnSize)
{
    struct ComposingHost : TestHost {
        QImage picture;
        QImage composeRecordFrame() override { return picture; }
        QSize recordFrameSize() override { return picture.size(); }
    } composing;
    composing.folder = dir.path();
    composing.view = nullptr;
    composing.picture = testPicture(321, 203, 4);
    ViewRecorder recorder(&composing, nullptr);
    ASSERT_TRUE(recorder.startRecord());
    // A few frames in the ring, however slowly the machine runs.
    ASSERT_TRUE(suite_test::waitFor([&] { return recorder.counters().queued >= 3; }, 60000));
    recorder.stopRecord();
    const ProbedStream video = streamOf(probe(recorder.lastRecordPath()), "video");
    EXPECT_EQ(video.width, 321);
    EXPECT_EQ(video.height, 203);
    const std::vector<QImage> frames = decodeFrames(recorder.lastRecordPath(), 321, 203);
    ASSERT_FALSE(frames.empty());
    EXPECT_GE(psnr(frames.back(), composing.picture.convertToFormat(QImage::Format_RGB888)), 30.0);
}

}  // namespace
