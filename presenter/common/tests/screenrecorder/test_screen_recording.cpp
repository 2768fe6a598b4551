// The start and stop sequence of one recording over a stand-in recorder that
// can ignore "q" or SIGTERM, fail its cut or join, or write no video.
#include "presenter/ScreenRecording.h"
#include "presenter/VideoFileCheck.h"

#include "platform/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace recording;

namespace {

// An unopenable file reads as empty, just as an empty one does, so comparing two reads proves
// something once one side is known to hold bytes; the tests that first use the sample videos
// assert that.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the stand-in's grab and join write.
const QByteArray &grabbedVideo()
{
    // Read once, on the first call, then shared by the tests that compare with it.
    // SCREENRECORDER_DATA_DIR has to be a string literal, as the file name is joined to it at
    // compile time.
    static const QByteArray bytes = readAll(QStringLiteral(SCREENRECORDER_DATA_DIR "/grab.mp4"));
    return bytes;
}
const QByteArray &joinedVideo()
{
    static const QByteArray bytes = readAll(QStringLiteral(SCREENRECORDER_DATA_DIR "/joined.mp4"));
    return bytes;
}

class ScreenRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.program = QStringLiteral(FAKE_RECORDER);
        settings.display = ":0";
        settings.logFolder = dir.filePath("logs");
        settings.soundFormat = "alsa";
        settings.soundDevice = "null";
        settings.soundLeadMs = 300;
        settings.quitWaitMs = 5000;
        settings.terminateWaitMs = 5000;
        settings.killWaitMs = 5000;
        QDir().mkpath(dir.filePath("save"));
        calls = dir.filePath("calls.txt");
        qputenv("FAKE_RECORDER_CALLS", QFile::encodeName(calls));
    }
    void TearDown() override
    {
        qunsetenv("FAKE_RECORDER_CALLS");
        qunsetenv("FAKE_RECORDER_MODE");
    }
    // Replaces the earlier mode and holds until the next call or TearDown. Several faults are
    // joined with commas, as in "ignore-q,ignore-term".
    void mode(const char *m) { qputenv("FAKE_RECORDER_MODE", m); }

    // Records `ms` after the screen grab began, then stops and waits for the result.
    ScreenRecordResult run(bool withSound, int ms = 300)
    {
        ScreenRecording rec(launcher, settings);
        // Both spies are attached before start(), so a signal sent from inside start() or stop()
        // is counted as well.
        QSignalSpy started(&rec, &ScreenRecording::started);
        QSignalSpy finished(&rec, &ScreenRecording::finished);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return one.
        EXPECT_TRUE(rec.start({QRect(100, 50, 640, 480), final, ".mp4", withSound}));
        // wait() sees only signals sent after it is called; without the count check, one already
        // sent during start() would cost the full ten seconds and then fail.
        EXPECT_TRUE(started.count() == 1 || started.wait(10000));
        QTest::qWait(ms);
        rec.stop();
        EXPECT_TRUE(finished.count() == 1 || finished.wait(60000));
        EXPECT_EQ(rec.state(), ScreenRecording::State::Idle);
        // With no signal recorded, first() would read from an empty list, so a default result goes
        // back instead.
        return finished.isEmpty() ? ScreenRecordResult() : finished.first().first().value<ScreenRecordResult>();
    }

    // One line per call, its arguments separated by tabs. Skipping empty parts keeps a closing
    // newline from counting as a call.
    QStringList callLines() const { return QString::fromUtf8(readAll(calls)).split('\n', Qt::SkipEmptyParts); }
    // Without QDir::Hidden, names that begin with a dot are left out. Temporaries such as
    // .record092653.mp4.video.mp4 must be looked for by path or with that flag.
    QStringList savedFiles() const { return QDir(dir.filePath("save")).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    // Outlives the ScreenRecording that run() creates, so a test can still ask afterwards whether
    // the children have ended.
    platform::ProcessLauncher launcher;
    ScreenRecorderSettings settings;
    QString calls;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    QString final = dir.filePath("save/record092653.mp4");
};

TEST_F(ScreenRecordingTest, ScreenAloneStopsOnQ)
{
    const ScreenRecordResult r = run(false);
    EXPECT_EQ(r.outcome, ScreenRecordResult::Saved);
    EXPECT_EQ(r.file, final);
    // Guards the next comparison, which would also hold if both files were unreadable.
    ASSERT_FALSE(grabbedVideo().isEmpty());
    EXPECT_EQ(readAll(final), grabbedVideo());
    EXPECT_GT(r.videoStartMs, 0u);
    EXPECT_TRUE(readAll(settings.logFolder + "/teae323t123gd.txt").contains("quit"));
    ASSERT_EQ(callLines().size(), 1);  // no cut, no join
    // The rectangle (100, 50, 640, 480) is split: its size becomes 640x480, its corner is appended
    // to the display as :0+100,50.
    EXPECT_TRUE(callLines().first().contains("x11grab\t-framerate\t15\t-video_size\t640x480\t-i\t:0+100,50"));
}

// While it records, the recording lies under a hidden name beside its own: a
// program killed meanwhile leaves no half-written file under the name. Once
// complete it has its name and nothing else is left, with sound or without.
TEST_F(ScreenRecordingTest, TheRecordingHasItsNameOnlyWhenComplete)
{
    for (bool withSound : {false, true}) {
        SCOPED_TRACE(withSound ? "with sound" : "screen alone");
        // The first pass leaves its finished file under this name, and the check below that the
        // name is still free would then fail.
        QFile::remove(final);
        ScreenRecording rec(launcher, settings);
        QSignalSpy started(&rec, &ScreenRecording::started);
        QSignalSpy finished(&rec, &ScreenRecording::finished);
        ASSERT_TRUE(rec.start({QRect(100, 50, 640, 480), final, ".mp4", withSound}));
        ASSERT_TRUE(started.count() == 1 || started.wait(10000));
        const QString grabbed = rec.files().videoTemp;
        // A dot, the recording's full name, then ".video" and the extension again.
        EXPECT_EQ(grabbed, dir.filePath("save/.record092653.mp4.video.mp4"));
        QElapsedTimer waited;
        waited.start();
        // The started signal can come before the recorder has created its file, so the file is
        // polled for, up to 20 seconds, with the event loop running.
        while (!QFileInfo::exists(grabbed) && waited.elapsed() < 20000)
            QTest::qWait(20);
        EXPECT_TRUE(QFileInfo::exists(grabbed));
        EXPECT_FALSE(QFileInfo::exists(final));
        rec.stop();
        ASSERT_TRUE(finished.count() == 1 || finished.wait(60000));
        const ScreenRecordResult r = finished.first().first().value<ScreenRecordResult>();
        EXPECT_EQ(r.file, final);
        EXPECT_FALSE(readAll(final).isEmpty());
        // Hidden files are listed too, so a leftover temporary would show up here.
        EXPECT_EQ(QDir(dir.filePath("save")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList{QStringLiteral("record092653.mp4")});
    }
}

TEST_F(ScreenRecordingTest, AGrabIgnoringQIsTerminatedThenKilled)
{
    // Just the wait after "q" is shortened. The wait after SIGTERM stays at five seconds, so this
    // grab can end on the signal and still complete its file.
    settings.quitWaitMs = 300;
    mode("ignore-q");
    ScreenRecordResult r = run(false);
    EXPECT_EQ(r.outcome, ScreenRecordResult::Saved);
    EXPECT_TRUE(readAll(settings.logFolder + "/teae323t123gd.txt").contains("terminated"));

    EXPECT_EQ(readAll(final), grabbedVideo());

    // Now both waits run out, about 300 ms each, and the kill follows.
    settings.terminateWaitMs = 300;
    mode("ignore-q,ignore-term");
    r = run(false);  // ends by kill: the waits are bounded
    // A killed recorder never finished its file: nothing keeps the name.
    EXPECT_EQ(r.outcome, ScreenRecordResult::Failed);
    EXPECT_TRUE(r.detail.contains("killed")) << r.detail.toStdString();
    // The first run saved a file under this same name and nothing here removed it: a failed
    // recording leaves the name empty even then.
    EXPECT_FALSE(QFileInfo::exists(final));
    EXPECT_TRUE(savedFiles().isEmpty());
    // The first run's log did contain the word, so the log has to start anew with each recording.
    EXPECT_FALSE(readAll(settings.logFolder + "/teae323t123gd.txt").contains("terminated"));
    for (const auto &child : launcher.children())
        EXPECT_FALSE(child->isRunning());
}

TEST_F(ScreenRecordingTest, SoundLeadsIsCutAndJoined)
{
    settings.soundLeadMs = 2000;  // far beyond the 200 ms the cut allows, whatever the start-up delays
    const ScreenRecordResult r = run(true, 400);
    EXPECT_EQ(r.outcome, ScreenRecordResult::Saved) << r.detail.toStdString();
    ASSERT_FALSE(joinedVideo().isEmpty());
    EXPECT_EQ(readAll(final), joinedVideo());
    // The offset is negative when the sound began before the picture; a lead of more than 200 ms
    // is cut off.
    EXPECT_LT(r.offsetMs, -200);  // the sound began first
    EXPECT_TRUE(r.soundCut);
    const QStringList lines = callLines();
    ASSERT_EQ(lines.size(), 4);  // sound grab, screen grab, cut, join
    EXPECT_TRUE(lines[0].contains("-f\talsa\t-i\tnull"));
    const QString video = dir.filePath("save/.record092653.mp4.video.mp4");
    const QString joined = dir.filePath("save/.record092653.mp4.join.mp4");
    EXPECT_TRUE(lines[1].endsWith(video));
    const QStringList cut = lines[2].split('\t');
    const int ss = cut.indexOf("-ss");
    // indexOf gives -1 when the argument is absent, and the next line would then read the wrong
    // entry.
    ASSERT_GE(ss, 0);
    // The cut is given in seconds: an offset of -2050 ms needs 2.05, which times 1000 is 2050. One
    // millisecond is allowed for rounding.
    EXPECT_NEAR(cut[ss + 1].toDouble() * 1000.0, double(-r.offsetMs), 1.0);
    // The cut writes to a second file, while the join below reads final + ".wav", so the cut sound
    // has to take over that name in between.
    EXPECT_EQ(cut.last(), final + ".wav.wav");
    // Input 0 is the sound and input 1 the video, hence the crossed maps. The pictures are copied,
    // not encoded again. apad adds silence without end and -shortest stops at the video's end, so
    // sound that is too short does not shorten the picture.
    EXPECT_EQ(lines[3], "-y\t-i\t" + final + ".wav\t-i\t" + video + "\t-map\t1:v:0\t-map\t0:a:0\t-c:v\tcopy\t-af\tapad\t-c:a\taac\t-shortest\t" + joined);
    EXPECT_EQ(savedFiles(), QStringList{"record092653.mp4"});  // temporaries deleted after the join
}

TEST_F(ScreenRecordingTest, AFailedCutKeepsTheSoundAsRecorded)
{
    mode("cut-fails");
    const ScreenRecordResult r = run(true);
    EXPECT_EQ(r.outcome, ScreenRecordResult::Saved);
    // The join goes ahead with the uncut sound, so the recording still counts as saved and this
    // flag alone tells the difference.
    EXPECT_FALSE(r.soundCut);
    EXPECT_EQ(readAll(final), joinedVideo());
    EXPECT_EQ(savedFiles(), QStringList{"record092653.mp4"});
}

TEST_F(ScreenRecordingTest, AFailedJoinKeepsTheVideoAloneAndTheSound)
{
    for (const char *failure : {"join-fails", "join-hangs"}) {
        SCOPED_TRACE(failure);
        mode(failure);
        // Ends the hanging join after one second, well within the 60 seconds that run() waits for
        // the result.
        settings.toolTimeoutMs = 1000;
        const ScreenRecordResult r = run(true);
        EXPECT_EQ(r.outcome, ScreenRecordResult::SavedWithoutSound);
        EXPECT_EQ(r.file, final);
        EXPECT_EQ(readAll(final), grabbedVideo());  // the video alone, not the broken join
        EXPECT_EQ(r.keptSound, final + ".wav");
        EXPECT_TRUE(QFileInfo::exists(final + ".wav"));
        EXPECT_FALSE(r.detail.isEmpty());
        // Both files go, so the second pass cannot succeed on what the first one left.
        QFile::remove(final);
        QFile::remove(final + ".wav");
    }
}

TEST_F(ScreenRecordingTest, NoVideoIsAFailureThatKeepsTheSound)
{
    mode("no-video");
    ScreenRecordResult r = run(true);
    EXPECT_EQ(r.outcome, ScreenRecordResult::Failed);
    EXPECT_TRUE(r.file.isEmpty());
    EXPECT_EQ(r.keptSound, final + ".wav");
    EXPECT_FALSE(QFileInfo::exists(final));

    // The mode still holds. Without sound there is nothing to keep, so the result carries just the
    // failure and its reason.
    r = run(false);
    EXPECT_EQ(r.outcome, ScreenRecordResult::Failed);
    EXPECT_FALSE(r.detail.isEmpty());
}

// A recorder that could not finish its file (the disk filled up: half a file,
// the trailer not written, yet exit code 0) or that failed: the recording is
// reported failed with the recorder's own words, and no file is left under
// its name nor beside it; the sound, when there was some, is kept.
TEST_F(ScreenRecordingTest, AFailedGrabIsReportedWithItsReasonAndNotKept)
{
    const struct {
        const char *mode;
        // A part of the recorder's message that must turn up in the result's detail; the trailer
        // text stops before the file name.
        const char *reason;
    } cases[] = {
        {"disk-full", "Error writing trailer of "},
        {"grab-fails", "Conversion failed!"},
    };
    for (const auto &c : cases) {
        for (bool withSound : {false, true}) {
            SCOPED_TRACE(std::string(c.mode) + (withSound ? " with sound" : " screen alone"));
            mode(c.mode);
            const ScreenRecordResult r = run(withSound);
            EXPECT_EQ(r.outcome, ScreenRecordResult::Failed);
            EXPECT_TRUE(r.file.isEmpty());
            EXPECT_TRUE(r.detail.contains(c.reason)) << r.detail.toStdString();
            // Compares the text; == on two plain char pointers would compare addresses.
            if (QLatin1String(c.mode) == QLatin1String("disk-full")) {
                EXPECT_TRUE(r.detail.contains("No space left on device")) << r.detail.toStdString();
                // The recorder's progress output must not be mixed into the reason.
                EXPECT_FALSE(r.detail.contains("frame=")) << r.detail.toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(final));
            // Asked for by path, since savedFiles() does not list hidden names.
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("save/.record092653.mp4.video.mp4")));
            if (withSound) {
                EXPECT_EQ(r.keptSound, final + ".wav");
                EXPECT_EQ(savedFiles(), QStringList{"record092653.mp4.wav"});
                // The next case begins with the screen alone and expects an empty folder.
                QFile::remove(final + ".wav");
            } else {
                EXPECT_TRUE(savedFiles().isEmpty());
            }
            QFile::remove(calls);
        }
    }
}

TEST_F(ScreenRecordingTest, StopDuringTheSoundLeadCancels)
{
    // A lead of a minute makes sure that stop() falls within it.
    settings.soundLeadMs = 60000;
    ScreenRecording rec(launcher, settings);
    QSignalSpy started(&rec, &ScreenRecording::started);
    QSignalSpy finished(&rec, &ScreenRecording::finished);
    ASSERT_TRUE(rec.start({QRect(0, 0, 64, 64), final, ".mp4", true}));
    EXPECT_EQ(rec.state(), ScreenRecording::State::Starting);
    rec.stop();
    // No event loop has run since start(), so the cancelled result must be sent from inside stop()
    // itself.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().value<ScreenRecordResult>().outcome, ScreenRecordResult::Cancelled);
    EXPECT_EQ(rec.state(), ScreenRecording::State::Idle);
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(savedFiles().isEmpty());
    // The empty check comes first because first() needs an entry.
    EXPECT_TRUE(launcher.children().isEmpty() || !launcher.children().first()->isRunning());
}

TEST_F(ScreenRecordingTest, RefusedStarts)
{
    ScreenRecording rec(launcher, settings);
    QSignalSpy failed(&rec, &ScreenRecording::startFailed);
    settings.program = dir.filePath("no-recorder");
    rec.setSettings(settings);
    EXPECT_FALSE(rec.start({QRect(0, 0, 64, 64), final, ".mp4", false}));
    EXPECT_EQ(rec.state(), ScreenRecording::State::Idle);
    EXPECT_FALSE(rec.start({QRect(), final, ".mp4", false}));
    // Both refusals are reported before start() returns, as no event loop runs in between.
    EXPECT_EQ(failed.count(), 2);

    settings.program = QStringLiteral(FAKE_RECORDER);
    rec.setSettings(settings);
    ASSERT_TRUE(rec.start({QRect(0, 0, 64, 64), final, ".mp4", false}));
    EXPECT_FALSE(rec.start({QRect(0, 0, 64, 64), final, ".mp4", false}));  // one at a time
    // The refused second start leaves the running one untouched. Without sound there is no lead,
    // so the state is Recording as soon as start() returns.
    EXPECT_EQ(rec.state(), ScreenRecording::State::Recording);
    QSignalSpy finished(&rec, &ScreenRecording::finished);
    rec.stop();
    // No count check here: the test relies on stop() returning before the recorder has ended, so
    // the signal arrives during the wait.
    EXPECT_TRUE(finished.wait(30000));
}

}  // namespace

namespace {

// Blanks the stretch between two fractions of the length, the end excluded, and keeps the length:
// for 10000 bytes, 0.40 to 0.45 clears bytes 4000 to 4499. The array is taken by value, so the
// caller's stays whole.
QByteArray zeroed(QByteArray bytes, double from, double to)
{
    for (int i = int(bytes.size() * from); i < int(bytes.size() * to); ++i)
        bytes[i] = 0;
    return bytes;
}

}  // namespace

// Whole little videos pass; the same cut short (as a full disk or a kill
// leaves them: no index or length, a last picture cut) or with a damaged
// stretch do not.
TEST(VideoFileCheck, WholeVideosPassCutOrDamagedOnesNot)
{
    QTemporaryDir dir;
    const QByteArray mp4 = readAll(QStringLiteral(SCREENRECORDER_DATA_DIR "/grab.mp4"));
    const QByteArray avi = readAll(QStringLiteral(SCREENRECORDER_DATA_DIR "/grab.avi"));
    const QByteArray joined = readAll(QStringLiteral(SCREENRECORDER_DATA_DIR "/joined.mp4"));
    // The recorder killed mid-recording: its pictures are there, its length and index not.
    const QByteArray killed = readAll(QStringLiteral(SCREENRECORDER_DATA_DIR "/killed.avi"));
    // A sample that could not be read would be empty, and the cases that expect a refusal would
    // then pass for the wrong reason.
    ASSERT_GT(killed.size(), 4000);
    ASSERT_GT(mp4.size(), 4000);
    ASSERT_GT(avi.size(), 4000);
    const struct {
        const char *name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"whole.mp4", mp4, true},
        {"whole.avi", avi, true},
        {"joined.mp4", joined, true},
        {"half.mp4", mp4.left(mp4.size() / 2), false},
        {"most.mp4", mp4.left(mp4.size() * 9 / 10), false},
        {"half.avi", avi.left(avi.size() / 2), false},
        {"killed.avi", killed, false},
        {"lastpicture.avi", avi.left(avi.size() * 9 / 10), false},
        {"zeroed.avi", zeroed(avi, 0.40, 0.45), false},
        {"zeroed.mp4", zeroed(mp4, 0.40, 0.45), false},
        {"text.mp4", QByteArray("not a video at all, not at all"), false},
        {"empty.avi", QByteArray(), false},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing writes out what QFile still buffers, so the check reads the complete bytes.
        f.close();
        const VideoCheck check = checkVideoFile(path);
        EXPECT_EQ(check.whole, c.whole) << c.name << ": " << check.problem.toStdString();
        // A problem is named exactly when the file is not whole.
        EXPECT_EQ(check.problem.isEmpty(), c.whole) << c.name;
        if (c.whole) {
            EXPECT_GT(check.durationMs, 900) << c.name;
            EXPECT_GE(check.pictures, 15) << c.name;
        }
    }
    EXPECT_FALSE(checkVideoFile(dir.filePath("missing.mp4")).whole);
    // The packets alone: a whole join passes, a cut one not.
    EXPECT_TRUE(checkVideoFile(dir.filePath("joined.mp4"), VideoCheckDepth::Packets).whole);
    // Reads a file the loop above wrote, so the name must match its table entry; a missing file is
    // not whole either and would hide a mismatch.
    EXPECT_FALSE(checkVideoFile(dir.filePath("half.avi"), VideoCheckDepth::Packets).whole);
    // Asked to stop, it stops: not whole.
    std::atomic<bool> cancel{true};
    // The same file passed in the loop, so the flag, set before the call, is what makes the answer
    // false.
    EXPECT_FALSE(checkVideoFile(dir.filePath("whole.avi"), VideoCheckDepth::Decode, &cancel).whole);
}
