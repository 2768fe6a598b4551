// Real recordings with Debian's ffmpeg on the test's X display, checked with
// ffprobe: screen only, with sound from the ALSA null device, and a grab that
// has to be terminated.
#include "presenter/ScreenRecording.h"

#include "suite_testsupport/RecordingTestSupport.h"

#include "platform/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace recording;

namespace {

class ScreenRecordingXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariable("DISPLAY").isEmpty());
        settings.logFolder = dir.filePath("logs");
        QDir().mkpath(dir.filePath("save"));
    }

    // Records for `ms`, stops, and returns the result; counts the event-loop
    // turns while the stop runs.
    ScreenRecordResult record(ScreenRecording &rec, const ScreenRecordRequest &request, int ms)
    {
        QSignalSpy started(&rec, &ScreenRecording::started);
        QSignalSpy finished(&rec, &ScreenRecording::finished);
        EXPECT_TRUE(rec.start(request));
        EXPECT_TRUE(started.count() == 1 || started.wait(10000));
        EXPECT_EQ(rec.state(), ScreenRecording::State::Recording);
        // Counted from the moment the grab writes its file (its start-up varies with the machine's load).
        const QString grabbed = rec.files().videoTemp;
        for (int i = 0; i < 300 && !QFileInfo::exists(grabbed); ++i)
            QTest::qWait(100);
        QTest::qWait(ms);
        QTimer ticker;
        turnsDuringStop = 0;
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++turnsDuringStop; });
        ticker.start(5);
        rec.stop();
        EXPECT_EQ(rec.state(), ScreenRecording::State::Stopping);  // stop() returned before the recorder ended
        EXPECT_TRUE(finished.wait(60000));
        ticker.stop();
        EXPECT_EQ(rec.state(), ScreenRecording::State::Idle);
        return finished.isEmpty() ? ScreenRecordResult() : finished.first().first().value<ScreenRecordResult>();
    }

    QStringList savedFiles() const
    {
        return QDir(dir.filePath("save")).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    platform::ProcessLauncher launcher;
    ScreenRecorderSettings settings;
    int turnsDuringStop = 0;
};

TEST_F(ScreenRecordingXvfb, ScreenAloneToMp4)
{
    ScreenRecording rec(launcher, settings);
    const QString final = dir.filePath("save/record120000.mp4");
    const ScreenRecordResult result = record(rec, {QRect(100, 50, 320, 240), final, ".mp4", false}, 2500);
    EXPECT_EQ(result.outcome, ScreenRecordResult::Saved) << result.detail.toStdString();
    EXPECT_EQ(result.file, final);
    EXPECT_GT(result.videoStartMs, 0u);
    EXPECT_GT(turnsDuringStop, 0);  // the event loop ran while the recorder finished
    // It stopped on "q", not by a signal.
    QFile log(rec.videoLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("received signal"));

    const std::vector<rectest::ProbedStream> streams = rectest::probe(final);
    const rectest::ProbedStream video = rectest::streamOf(streams, "video");
    EXPECT_EQ(video.codecName, "h264");
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.frameRate, "15/1");
    EXPECT_TRUE(rectest::streamOf(streams, "audio").codecType.isEmpty());
    const double seconds = rectest::probedDuration(final);
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(savedFiles(), QStringList{"record120000.mp4"});  // nothing else left behind
}

TEST_F(ScreenRecordingXvfb, WithSoundFromTheAlsaNullDevice)
{
    settings.soundFormat = "alsa";
    settings.soundDevice = "null";
    ScreenRecording rec(launcher, settings);
    const QString final = dir.filePath("save/record120001.mp4");
    QSignalSpy started(&rec, &ScreenRecording::started);
    QSignalSpy finished(&rec, &ScreenRecording::finished);
    ASSERT_TRUE(rec.start({QRect(0, 0, 640, 480), final, ".mp4", true}));
    EXPECT_EQ(rec.state(), ScreenRecording::State::Starting);  // the sound grab leads
    ASSERT_TRUE(started.wait(10000));
    EXPECT_TRUE(rec.recordsSound());
    // Counted from the moment the grab writes its file (its start-up varies with the machine's load).
    for (int i = 0; i < 300 && !QFileInfo::exists(rec.files().videoTemp); ++i)
        QTest::qWait(100);
    QTest::qWait(2500);
    // The sound grab writes its WAV, the screen grab the video beside it.
    EXPECT_TRUE(QFileInfo::exists(final + ".wav"));
    EXPECT_TRUE(QFileInfo::exists(rec.files().videoTemp));
    EXPECT_FALSE(QFileInfo::exists(final));  // named only once complete
    rec.stop();
    ASSERT_TRUE(finished.wait(120000));
    const ScreenRecordResult result = finished.first().first().value<ScreenRecordResult>();
    EXPECT_EQ(result.outcome, ScreenRecordResult::Saved) << result.detail.toStdString();
    EXPECT_GT(result.soundStartMs, 0u);
    // The sound grab starts first, but on a loaded machine either grab may
    // open its device first, and a cut may find too little sound or run out
    // of time (the cut itself: test_screen_recording.cpp). A cut head is
    // only ever one the sound had before the video.
    if (result.soundCut) {
        EXPECT_LT(result.offsetMs, -200) << result.offsetMs;
    }

    const std::vector<rectest::ProbedStream> streams = rectest::probe(final);
    EXPECT_EQ(rectest::streamOf(streams, "video").codecName, "h264");
    EXPECT_EQ(rectest::streamOf(streams, "video").width, 640);
    EXPECT_EQ(rectest::streamOf(streams, "audio").codecName, "aac");
    EXPECT_EQ(savedFiles(), QStringList{"record120001.mp4"});  // temporaries gone after the join
}

TEST_F(ScreenRecordingXvfb, AGrabEndedByTerminateStillLeavesAValidFile)
{
    settings.quitWaitMs = 0;  // no time for "q": terminate at once
    ScreenRecording rec(launcher, settings);
    const QString final = dir.filePath("save/record120002.mp4");
    const ScreenRecordResult result = record(rec, {QRect(10, 10, 200, 160), final, ".mp4", false}, 2000);
    EXPECT_EQ(result.outcome, ScreenRecordResult::Saved) << result.detail.toStdString();
    const rectest::ProbedStream video = rectest::streamOf(rectest::probe(final), "video");
    EXPECT_EQ(video.codecName, "h264");
    EXPECT_EQ(video.width, 200);
    EXPECT_EQ(video.height, 160);
}

// The save folder's disk fills up while the real recorder runs (a file-size
// limit stands for it: its writes fail with "File too large", and it ends
// with "Error writing trailer", exit code 0 and part of a file). Nothing is
// left under the recording's name or beside it, and the report gives the
// recorder's reason. With room enough the same road saves a whole video.
TEST_F(ScreenRecordingXvfb, ARecordingOnAFullDiskIsNotKept)
{
    settings.program = QStringLiteral(FSIZE_LIMITED);
    for (const char *extension : {".avi", ".mp4"}) {
        SCOPED_TRACE(extension);
        const QString final = dir.filePath(QStringLiteral("save/record120004") + extension);
        {
            qputenv("FSIZE_LIMIT_BYTES", "1024");
            ScreenRecording rec(launcher, settings);
            const ScreenRecordResult result = record(rec, {QRect(0, 0, 320, 240), final, extension, false}, 2000);
            qunsetenv("FSIZE_LIMIT_BYTES");
            EXPECT_EQ(result.outcome, ScreenRecordResult::Failed);
            EXPECT_TRUE(result.file.isEmpty());
            EXPECT_TRUE(result.detail.contains("File too large")) << result.detail.toStdString();
            EXPECT_TRUE(result.detail.contains("Error writing trailer")) << result.detail.toStdString();
            EXPECT_FALSE(QFileInfo::exists(final));
            EXPECT_TRUE(QDir(dir.filePath("save")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        {
            qputenv("FSIZE_LIMIT_BYTES", "100000000");
            ScreenRecording rec(launcher, settings);
            const ScreenRecordResult result = record(rec, {QRect(0, 0, 320, 240), final, extension, false}, 2000);
            qunsetenv("FSIZE_LIMIT_BYTES");
            EXPECT_EQ(result.outcome, ScreenRecordResult::Saved) << result.detail.toStdString();
            EXPECT_EQ(rectest::streamOf(rectest::probe(final), "video").width, 320);
            EXPECT_GT(rectest::probedDuration(final), 1.0);
            QFile::remove(final);
        }
    }
}

// The same on a real disk that fills up: a small memory disk, where the
// recorder's writes fail with "No space left on device". Mounting it needs
// root; elsewhere the file-size limit above stands for it.
TEST_F(ScreenRecordingXvfb, ARecordingOnARealFullDiskIsNotKept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a memory disk needs root";
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}) != 0)
        GTEST_SKIP() << "no memory disk can be mounted here";
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute("umount", {at}); }
    } unmount{disk};
    // Nearly full: another file takes all but 4 KB.
    {
        QFile filler(disk + "/other.bin");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(60 * 1024, 'x'));
    }
    const QString final = disk + "/record120005.avi";
    ScreenRecording rec(launcher, settings);
    const ScreenRecordResult result = record(rec, {QRect(0, 0, 320, 240), final, ".avi", false}, 2000);
    EXPECT_EQ(result.outcome, ScreenRecordResult::Failed);
    EXPECT_TRUE(result.file.isEmpty());
    EXPECT_TRUE(result.detail.contains("No space left on device")) << result.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(final));
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{"other.bin"});
}

TEST_F(ScreenRecordingXvfb, AGrabThatCannotOpenTheDisplayEndsWithoutAFile)
{
    settings.display = ":9999";
    ScreenRecording rec(launcher, settings);
    QSignalSpy finished(&rec, &ScreenRecording::finished);
    const QString final = dir.filePath("save/record120003.mp4");
    ASSERT_TRUE(rec.start({QRect(0, 0, 64, 64), final, ".mp4", false}));
    ASSERT_TRUE(finished.wait(30000));
    const ScreenRecordResult result = finished.first().first().value<ScreenRecordResult>();
    EXPECT_EQ(result.outcome, ScreenRecordResult::Failed);
    EXPECT_TRUE(result.detail.contains(":9999")) << result.detail.toStdString();  // the recorder's reason
    EXPECT_EQ(rec.state(), ScreenRecording::State::Idle);
    EXPECT_FALSE(QFileInfo::exists(final));
}

}  // namespace
