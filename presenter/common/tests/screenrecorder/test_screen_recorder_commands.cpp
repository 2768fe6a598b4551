// The recorder's command lines, the start-time parse, the sound cut and the
// WAV duration (checked against ffprobe on files ffmpeg wrote).
#include "presenter/ScreenRecorderCommands.h"

#include "suite_testsupport/RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace recording;

namespace {

// The directory macro must expand to a string literal, since it is joined to the slash at compile
// time.
QString dataFile(const char *name)
{
    return QStringLiteral(SCREENRECORDER_DATA_DIR "/") + QLatin1String(name);
}

// Index of `value` after `option` in `args`, or -1.
QString optionValue(const QStringList &args, const QString &option)
{
    // Only the first occurrence counts, and a missing option or one without a value gives an empty
    // string. Where "-f" appears twice, for the input and for the output, this finds the input's.
    const int i = args.indexOf(option);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// Shifting takes the lowest byte first whatever the byte order of the machine: 22050, which is
// 0x5622, becomes 22 56 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray le16(quint16 v)
{
    // In little-endian order the first two bytes are the low half.
    return le32(v).left(2);
}

// A PCM WAV: 16-bit mono at `rate`, `dataBytes` of silence, the data chunk's
// size field set to `sizeField`, an extra chunk before "data" when asked.
QByteArray wavBytes(quint32 rate, quint32 dataBytes, quint32 sizeField, bool listChunk)
{
    // The fields are PCM, one channel, the rate, bytes per second, bytes per frame and bits per
    // sample. A 16-bit mono frame takes 2 bytes, hence rate * 2.
    QByteArray fmt = le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
    QByteArray body = "WAVE";
    body += "fmt " + le32(quint32(fmt.size())) + fmt;
    // The pad byte is not counted in the chunk size, so a reader has to step over 6 bytes, not 5,
    // to land on "data".
    if (listChunk)
        body += "LIST" + le32(5) + QByteArray("INFOx") + QByteArray(1, '\0');  // odd size, padded
    body += "data" + le32(sizeField) + QByteArray(int(dataBytes), '\0');
    // The outer size is the true one even when the data chunk's size field is set to something
    // false.
    return "RIFF" + le32(quint32(body.size())) + body;
}

// A short write counts as failure. The file is closed, and so flushed, when f goes out of scope,
// which lets callers read it straight away.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// In the rows for 0 to 3 the previous extension differs from the expected one, so merely handing
// it back would fail. Indexes 4 and -1 fall outside the table and must do just that.
TEST(ScreenRecorderCommands, ExtensionTableKeepsThePreviousForOtherIndexes)
{
    struct Case {
        int index;
        QString previous, expected;
    } cases[] = {{0, ".mp4", ".avi"}, {1, ".avi", ".wmv"}, {2, ".avi", ".asf"}, {3, ".avi", ".mp4"},
                 {4, ".wmv", ".wmv"}, {-1, ".mp4", ".mp4"}};
    for (const Case &c : cases)
        EXPECT_EQ(recordExtensionFor(c.index, c.previous), c.expected) << c.index;
}

TEST(ScreenRecorderCommands, FileNamesTakeTheExtensionAsItIs)
{
    // A folder that holds ".avi" keeps its name.
    EXPECT_EQ(recordFilePathFor("/home/u/x.avi.d/2026_12_14", "172501", ".mp4"),
              "/home/u/x.avi.d/2026_12_14/record172501.mp4");
    // The working files are derived from the whole final name, extension included. The two video
    // files get a leading dot, which hides them, and end in the real extension, from which ffmpeg
    // can tell the container.
    const RecordFiles files = recordFilesFor("/s/record172501.mp4", ".mp4");
    EXPECT_EQ(files.final, "/s/record172501.mp4");
    EXPECT_EQ(files.videoTemp, "/s/.record172501.mp4.video.mp4");
    EXPECT_EQ(files.joined, "/s/.record172501.mp4.join.mp4");
    EXPECT_EQ(files.wav, "/s/record172501.mp4.wav");
    EXPECT_EQ(files.cutWav, "/s/record172501.mp4.wav.wav");
}

TEST(ScreenRecorderCommands, ScreenGrabOfAnArea)
{
    const QStringList mp4 =
        screenGrabArguments(QRect(100, 50, 640, 480), ":7", ".mp4", "/s/record172501.mp4.mp4");
    // The area is split over two options: its size goes to "-video_size", its corner is appended
    // to the display name as "+x,y".
    EXPECT_EQ(optionValue(mp4, "-video_size"), "640x480");
    EXPECT_EQ(optionValue(mp4, "-i"), ":7+100,50");
    EXPECT_EQ(optionValue(mp4, "-f"), "x11grab");
    EXPECT_EQ(optionValue(mp4, "-vcodec"), "h264");
    EXPECT_EQ(optionValue(mp4, "-r"), "15");
    EXPECT_EQ(optionValue(mp4, "-maxrate"), "5000k");
    EXPECT_EQ(optionValue(mp4, "-crf"), "23");
    EXPECT_EQ(optionValue(mp4, "-pix_fmt"), "yuv420p");
    // For mp4 the container is named outright by a second "-f" just before the output path, which
    // optionValue() would not find.
    EXPECT_EQ(mp4.mid(mp4.size() - 3), (QStringList{"-f", "mp4", "/s/record172501.mp4.mp4"}));
    EXPECT_FALSE(mp4.contains("-nostdin"));  // "q" on the input stops it

    const QStringList avi = screenGrabArguments(QRect(0, 0, 320, 240), ":0", ".avi", "/s/record1.avi");
    // For avi the one "-f" belongs to the x11grab input.
    EXPECT_EQ(avi.count("-f"), 1);
    EXPECT_EQ(avi.last(), "/s/record1.avi");
    // Awkward characters stay inside one argument.
    const QString odd = "/home/u/a \"b\" & 100% c/record1.mp4";
    EXPECT_EQ(screenGrabArguments(QRect(0, 0, 2, 2), ":0", ".mp4", odd).last(), odd);
}

TEST(ScreenRecorderCommands, SoundGrabCutAndJoin)
{
    // A device name with quotes, spaces, "&" and "%" must reach the program as one unchanged
    // argument, with no shell quoting added.
    const QString dev = "hw:CARD=Mic \"x\" & 50%";
    const QStringList sound = soundGrabArguments("alsa", dev, "/s/record172501.mp4.wav");
    EXPECT_EQ(optionValue(sound, "-f"), "alsa");
    EXPECT_EQ(optionValue(sound, "-i"), dev);
    EXPECT_EQ(optionValue(sound, "-acodec"), "pcm_s16le");
    EXPECT_EQ(optionValue(sound, "-ac"), "1");
    EXPECT_EQ(optionValue(sound, "-ar"), "22050");
    EXPECT_EQ(sound.last(), "/s/record172501.mp4.wav");

    // A negative offset means the sound began first. Its leading 1234 ms are skipped, which leaves
    // 61000 - 1234 = 59766 ms, written as seconds with three decimals.
    const SoundCut cut = soundCutFor(-1234, 61000);
    const QStringList cutArgs = soundCutArguments("/s/r.mp4.wav", cut, "/s/r.mp4.wav.wav");
    EXPECT_EQ(optionValue(cutArgs, "-i"), "/s/r.mp4.wav");
    EXPECT_EQ(optionValue(cutArgs, "-ss"), "1.234");
    EXPECT_EQ(optionValue(cutArgs, "-t"), "59.766");
    EXPECT_TRUE(cutArgs.contains("-vn"));
    EXPECT_EQ(cutArgs.last(), "/s/r.mp4.wav.wav");

    const QStringList join = joinArguments("/s/record172501.mp4.wav", "/s/record172501.mp4.mp4", ".mp4",
                                           "/s/record172501.mp4");
    // The sound is input 0 and the video input 1, which is why the maps read 1:v and 0:a. "apad"
    // extends the sound with endless silence and "-shortest" then stops at the end of the video;
    // without "apad" a short sound would cut the video off, and without "-shortest" the padding
    // would have no end.
    EXPECT_EQ(join.join(' '), "-y -i /s/record172501.mp4.wav -i /s/record172501.mp4.mp4 -map 1:v:0 -map 0:a:0 "
                              "-c:v copy -af apad -c:a aac -shortest /s/record172501.mp4");
    // The video is copied for avi as well, but the sound stays PCM instead of becoming aac.
    const QStringList joinAvi = joinArguments("/s/r.avi.wav", "/s/r.avi.avi", ".avi", "/s/r.avi");
    EXPECT_EQ(optionValue(joinAvi, "-c:v"), "copy");
    EXPECT_EQ(optionValue(joinAvi, "-c:a"), "pcm_s16le");
    EXPECT_EQ(optionValue(joinAvi, "-af"), "apad");
}

// A sound much shorter than the video (a late or slow sound source) leaves the
// joined video whole, for both containers; checked with ffprobe.
TEST(ScreenRecorderCommands, JoinKeepsTheWholeVideoWhenTheSoundIsShort)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("s.wav");
    const auto ffmpeg = [](const QStringList &args) {
        QProcess p;
        p.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error"} + args);
        // waitForFinished() also returns false when ffmpeg could not be started, so a missing
        // program fails the test instead of looking like exit code 0.
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // One second of tone is set against four seconds of video, so the two possible lengths cannot
    // be confused.
    ASSERT_TRUE(ffmpeg({"-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ar", "22050", "-ac", "1", wav}));
    for (const QString &extension : {QStringLiteral(".mp4"), QStringLiteral(".avi")}) {
        SCOPED_TRACE(extension.toStdString());
        const QString video = dir.filePath("v" + extension);
        const QStringList codec = extension == ".mp4" ? QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"}
                                                      : QStringList{"-c:v", "mpeg4", "-vtag", "XVID"};
        ASSERT_TRUE(ffmpeg(QStringList{"-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=15:duration=4"} + codec
                           + QStringList{video}));
        const QString joined = dir.filePath("j" + extension);
        ASSERT_TRUE(ffmpeg(joinArguments(wav, video, extension, joined)));
        const std::vector<rectest::ProbedStream> streams = rectest::probe(joined);
        EXPECT_FALSE(rectest::streamOf(streams, "video").codecName.isEmpty());
        EXPECT_FALSE(rectest::streamOf(streams, "audio").codecName.isEmpty());
        const double seconds = rectest::probedDuration(joined);
        // A result near 1 s would mean the video was cut to the sound. The upper limit shows that
        // the padding ended with the video; the slack covers frame and audio block boundaries.
        EXPECT_GT(seconds, 3.7);
        EXPECT_LT(seconds, 4.6);
    }
}

// Sound that starts up to 200 ms early is left alone and 201 ms is cut; sound that starts late is
// not cut. The cut may go deep, as 1915 of 2000 ms leaves 85, but not beyond the end of the sound.
TEST(ScreenRecorderCommands, CutMaths)
{
    struct Case {
        qint64 offset, duration;
        bool needed;
        QString seek, length;
    } cases[] = {
        {-1234, 61000, true, "1.234", "59.766"},
        {-1150, 2000, true, "1.150", "0.850"},
        {-1915, 2000, true, "1.915", "0.085"},
        {-201, 10000, true, "0.201", "9.799"},
        {-200, 61000, false, "", ""},
        {500, 61000, false, "", ""},
        {0, 61000, false, "", ""},
        {-5000, 4000, false, "", ""},  // nothing would be left
        {-5000, -1, false, "", ""},    // unreadable sound
    };
    for (const Case &c : cases) {
        const SoundCut cut = soundCutFor(c.offset, c.duration);
        EXPECT_EQ(cut.needed, c.needed) << c.offset;
        // Seek and length are checked only where a cut is due.
        if (!c.needed)
            continue;
        EXPECT_EQ(cut.seek, c.seek) << c.offset;
        EXPECT_EQ(cut.length, c.length) << c.offset;
        // The dropped and the kept part must add up to the whole sound, with no millisecond lost
        // between them.
        EXPECT_EQ(cut.dropMs + cut.keepMs, c.duration);
    }
}

// Times come back as whole milliseconds in 64 bits, because a clock time such as 1797270661829
// does not fit in 32. A start that is absent or "N/A" gives 0, which soundOffsetMs() takes as
// unknown.
TEST(ScreenRecorderCommands, StartLineParse)
{
    struct Case {
        QString line;
        quint64 ms;
    } cases[] = {
        {"  Duration: N/A, start: 12.345678, bitrate: 1411 kb/s", 12345},  // cut, not rounded
        {"start: 12.345678, bitrate", 12345},
        {"  Duration: N/A, start: 1797270661.829937, bitrate: 147456 kb/s", 1797270661829ull},
        {"  Duration: N/A, start: 0.999999, bitrate: 1 kb/s", 999},
        {"  Duration: N/A, start: 7.5, bitrate: 1 kb/s", 7500},  // short fraction padded
        {"  Duration: N/A, start: 7, bitrate: 1 kb/s", 7000},
        {"  Duration: N/A, start: N/A, bitrate: N/A", 0},
        {"  Duration: N/A, bitrate: N/A", 0},
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseStartLine(c.line), c.ms) << c.line.toStdString();
}

TEST(ScreenRecorderCommands, StartTimeFromRealLogsAndMissingOnes)
{
    // Logs of Debian's ffmpeg 5.1: the line is the 13th for x11grab, the 14th for alsa.
    EXPECT_EQ(parseStartTime(dataFile("ffmpeg51_x11grab.log")), 1797270661829ull);
    EXPECT_EQ(parseStartTime(dataFile("ffmpeg51_alsa.log")), 1797270663450ull);

    QTemporaryDir dir;
    EXPECT_EQ(parseStartTime(dir.filePath("missing.txt")), 0u);
    // The second input's line is not the first's; a line before "Input #0" neither.
    const QString odd = dir.filePath("odd.txt");
    // Three start times are on offer: 5 before the first input, 42.123456 inside it and 99 in the
    // second. Only the middle one may be taken, cut to 42123 ms.
    ASSERT_TRUE(writeFile(odd, "banner\n  Duration: N/A, start: 5.000000, bitrate: 1 kb/s\n"
                               "Input #0, x11grab, from ':0':\n"
                               "  Metadata:\n    title: x\n"
                               "  Duration: N/A, start: 42.123456, bitrate: 1 kb/s\n"
                               "Input #1, alsa, from 'null':\n"
                               "  Duration: N/A, start: 99.000000, bitrate: 1 kb/s\n"));
    EXPECT_EQ(parseStartTime(odd), 42123u);
    const QString none = dir.filePath("none.txt");
    // "Stream mapping:" ends the description of the inputs, so a start line after it must not be
    // picked up.
    ASSERT_TRUE(writeFile(none, "Input #0, x11grab, from ':0':\nStream mapping:\n"
                                "  Duration: N/A, start: 1.000000, bitrate: 1 kb/s\n"));
    EXPECT_EQ(parseStartTime(none), 0u);
}

TEST(ScreenRecorderCommands, SoundOffset)
{
    // The offset is sound start minus video start, here 663450 - 661829 = 1621 in the last digits;
    // positive means the sound came later.
    EXPECT_EQ(soundOffsetMs(1797270663450ull, 1797270661829ull), 1621);
    EXPECT_EQ(soundOffsetMs(1797270660000ull, 1797270661234ull), -1234);
    EXPECT_EQ(soundOffsetMs(0, 1797270661829ull), 0);  // a missing sound log
    EXPECT_EQ(soundOffsetMs(1797270661829ull, 0), 0);  // a missing video log
    // The true difference is -4999999999, below what 32 bits can hold, so the result stops at the
    // lowest value instead of wrapping round.
    EXPECT_EQ(soundOffsetMs(1, 5000000000ull), std::numeric_limits<qint32>::min());
}

TEST(ScreenRecorderCommands, WavDurationFromTheHeader)
{
    QTemporaryDir dir;
    // At 22050 Hz a second takes 44100 bytes, so 22050 bytes last 500 ms and 4410 last 100. Where
    // the size field is zero or too large, the bytes really present decide. A valid header without
    // sound gives 0, whereas something that is not a WAV gives -1. The length passed for
    // "notwav.wav" is needed because its text contains zero bytes.
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 ms;
    } cases[] = {
        {"plain.wav", wavBytes(22050, 44100 * 61, 44100 * 61, false), 61000},
        {"list.wav", wavBytes(22050, 44100, 44100, true), 1000},
        {"open.wav", wavBytes(22050, 22050, 0, false), 500},                 // size never written
        {"past-end.wav", wavBytes(22050, 4410, 0xFFFFFFF0u, false), 100},   // size past the end
        {"short.wav", wavBytes(8000, 0, 0, false), 0},
        {"notwav.wav", QByteArray("RIFF\x04\0\0\0AVI LIST", 16), -1},
        {"empty.wav", QByteArray(), -1},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(writeFile(path, c.bytes) || c.bytes.isEmpty());
        EXPECT_EQ(wavDurationMs(path), c.ms) << c.name;
    }
    // The same -1 as for unreadable content; soundCutFor() answers such a duration with no cut.
    EXPECT_EQ(wavDurationMs(dir.filePath("missing.wav")), -1);
}

TEST(ScreenRecorderCommands, WavDurationAgreesWithFfprobe)
{
    QTemporaryDir dir;
    for (const char *seconds : {"1.5", "2.345"}) {
        const QString wav = dir.filePath(QStringLiteral("tone%1.wav").arg(seconds));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("sine=d=%1").arg(seconds),
                                "-acodec", "pcm_s16le", "-ac", "1", "-ar", "22050", wav});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        ASSERT_EQ(ffmpeg.exitCode(), 0);
        const double probed = rectest::probedDuration(wav);
        // Rules out a failed probe before its value is used as the reference.
        ASSERT_GT(probed, 0) << seconds;
        // The function returns whole milliseconds while ffprobe gives fractions of a second, hence
        // the tolerance of 1 ms.
        EXPECT_NEAR(double(wavDurationMs(wav)), probed * 1000.0, 1.0) << seconds;
    }
}

}  // namespace

// The recorder's reason for a failure, as its log gives it: error lines only,
// without the muxer tags or the progress line they may follow on one line.
TEST(ScreenRecorderCommands, RecorderErrorsFromTheLog)
{
    // Several error lines are joined with "; ". The progress text has to be dropped both when a
    // carriage return ends it and when the error follows directly after "speed=". Warnings such as
    // "Past duration" and the normal exit message do not count as errors.
    const struct {
        const char *log;
        const char *errors;
    } cases[] = {
        {"frame=   15 fps=0.0 q=15.0 size=      16kB time=00:00:00.46 bitrate= 287.7kbits/s speed=0.932x    \r"
         "[mp4 @ 0x5616680] Error writing trailer of /s/.r.avi.video.avi: No space left on device\n"
         "Error closing file /s/.r.avi.video.avi: No space left on device\n",
         "Error writing trailer of /s/.r.avi.video.avi: No space left on device; "
         "Error closing file /s/.r.avi.video.avi: No space left on device"},
        {"frame=    1 fps=0.0 q=0.0 size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A    "
         "Error writing trailer of b.mp4: File too large\n",
         "Error writing trailer of b.mp4: File too large"},
        {"[x11grab @ 0x55d] Cannot open display :9999, error 1.\n:9999+0,0: Input/output error\n",
         "Cannot open display :9999, error 1.; :9999+0,0: Input/output error"},
        {"av_interleaved_write_frame(): No space left on device\nConversion failed!\n",
         "av_interleaved_write_frame(): No space left on device; Conversion failed!"},
        {"Past duration 0.999992 too large\nframe=  30 fps= 15 q=-1.0 Lsize=  12kB time=00:00:02.00 bitrate=  "
         "49.1kbits/s speed=1.0x\nExiting normally, received signal 15.\n",
         ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recording::recorderErrors(c.log), QString::fromUtf8(c.errors)) << c.log;
    // A whole recording's log reports nothing; a missing log neither.
    EXPECT_EQ(recording::recorderErrorsIn(dataFile("ffmpeg51_x11grab.log")), QString());
    // The sound grab's log is checked too, as its banner and input lines differ from those of a
    // screen grab.
    EXPECT_EQ(recording::recorderErrorsIn(dataFile("ffmpeg51_alsa.log")), QString());
    EXPECT_EQ(recording::recorderErrorsIn(dataFile("missing.log")), QString());
}
