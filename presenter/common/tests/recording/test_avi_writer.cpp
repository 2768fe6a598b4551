/*
 * Writes short AVI clips into a temporary folder and reads the finished files back through probing
 * and decoding helpers. The usual path is open, choose a compressor, append frames and sound,
 * finish, then probe; a file is probed only after finishAviFile, and no test uses a writer after
 * that call. Frames start as generated pictures, become padded BGR rows in frameOf, and return as
 * decoded pictures to compare with the sources. Refusal tests mostly go on using the same writer
 * after a refused call, to show that the refusal left it in working order.
 */
#include "suite_testsupport/RecordingTestSupport.h"

#include "presenter/AviWriter.h"
#include "presenter/RecordFrameLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace rectest;

namespace {

// The fields after the sample rate follow from the others: block size is channels * bits / 8, and
// bytes per second is rate * block size. For the 16-bit format that gives 2 and 11025 * 2 = 22050.
const WAVEFORMATEX kU8Mono{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
const WAVEFORMATEX kS16Mono{WAVE_FORMAT_PCM, 1, 11025, 22050, 2, 16, 0};

// Returns a temporary string. The callers take c_str() inside the call expression, so the pointer
// is valid only until that call returns.
std::u16string u16(const QString& path)
{
    return path.toStdU16String();
}

class AviWriterTest : public ::testing::Test {
protected:
    // The compressor names are set without naming a writer, so a list set by one test would still
    // apply in the next. Clearing it here also covers a test that stops early at a failed ASSERT.
    void TearDown() override { setAviCompressorNames({}); }
    QString file(const QString& name) const { return dir.filePath(name); }
    // The scale is fixed at 1, so `rate` is the number of frames per second. A null `sound` opens
    // a writer that has no sound format yet.
    AviWriter* open(const QString& name, int rate, const WAVEFORMATEX* sound)
    {
        return openAviFile(u16(file(name)).c_str(), 1, rate, sound);
    }
    // Each test gets its own fixture and so its own folder, which is removed with its files when
    // the fixture goes. File names therefore need to be distinct only within a test.
    QTemporaryDir dir;
};

// Frames of the test pictures as bottom-up BGR with padded rows.
std::vector<uint8_t> frameOf(const QImage& picture, const dib::BITMAPINFOHEADER& header)
{
    // The layout comes from the header, so the buffer size and the row padding match what the
    // writer is told when it gets the same header.
    const recording::FrameLayout layout = recording::FrameLayout::of(header);
    std::vector<uint8_t> bytes(layout.bytes);
    recording::copyImageToFrame(picture, layout, bytes.data(), bytes.size());
    return bytes;
}

// Writes `frames` test pictures and, with a sound format, one second of tone.
void writeClip(AviWriter* w, int width, int height, int frames, bool sound, std::vector<QImage>* sources)
{
    // Chooses the compressor itself, so callers need not do it first. A failed ASSERT in here
    // returns only from this helper; the calling test carries on and fails at its own later
    // checks.
    const dib::BITMAPINFOHEADER header = recording::bottomUpBgrHeader(width, height);
    ASSERT_EQ(chooseAviCompressor(w, &header, nullptr, false, nullptr), AVIERR_OK);
    // Unsigned 8-bit sound has its zero line at 128, so the tone swings between about 78 and 178.
    // These bytes fit only a writer opened with 8-bit mono at 11025 Hz.
    std::vector<uint8_t> second(11025);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = uint8_t(128 + 50 * std::sin(double(i) / 4));
    for (int n = 0; n < frames; ++n) {
        const QImage picture = testPicture(width, height, n);
        if (sources)
            sources->push_back(picture);
        const std::vector<uint8_t> bytes = frameOf(picture, header);
        ASSERT_EQ(appendAviVideoFrame(w, &header, true, bytes.data(), 1), AVIERR_OK);
        // With 30 frames this fires at n = 9, 19 and 29 and sends the bytes from 0, 3675 and 7350,
        // which uses up all 11025. A clip with sound must stay below 40 frames, because n = 39
        // would start reading at the end of the buffer.
        if (sound && n % 10 == 9) {  // a third of a second of sound per ten frames
            ASSERT_EQ(appendAviAudio(w, second.data() + (n / 10) * 3675, 3675), AVIERR_OK);
        }
    }
    // The count covers the whole life of the writer, so the helper expects one that has no frames
    // yet.
    EXPECT_EQ(aviFramesWritten(w), frames);
}

TEST_F(AviWriterTest, VideoWithEightBitSoundPassesFfprobeAndDecodes)
{
    AviWriter* w = open("clip.avi", 10, &kU8Mono);
    ASSERT_NE(w, nullptr);
    std::vector<QImage> sources;
    writeClip(w, 320, 240, 30, true, &sources);
    // One sample is one byte in this format, so three blocks of 3675 bytes count as 11025 samples,
    // which is the one second of sound checked below.
    EXPECT_EQ(aviSamplesWritten(w), 11025);
    ASSERT_EQ(finishAviFile(w), AVIERR_OK);

    QString error;
    const auto streams = probe(file("clip.avi"), &error);
    // Stops the test if a stream is missing, and prints the probe's own message to tell a failed
    // probe from a wrong file.
    ASSERT_EQ(streams.size(), 2u) << error.toStdString();
    const ProbedStream video = streamOf(streams, "video");
    EXPECT_EQ(video.codecName, "mpeg4");
    EXPECT_EQ(video.codecTag, "XVID");
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.frameRate, "10/1");
    EXPECT_EQ(video.frames, 30);
    const ProbedStream audio = streamOf(streams, "audio");
    EXPECT_EQ(audio.codecName, "pcm_u8");
    EXPECT_EQ(audio.sampleRate, 11025);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_NEAR(audio.duration, 1.0, 0.01);

    QString messages;
    EXPECT_TRUE(decodesCleanly(file("clip.avi"), &messages)) << messages.toStdString();
    const std::vector<QImage> decoded = decodeFrames(file("clip.avi"), 320, 240);
    // The loop below indexes both lists with one counter, so differing lengths must end the test
    // here.
    ASSERT_EQ(decoded.size(), sources.size());
    // MPEG-4 is lossy, so pictures are compared by signal-to-noise ratio and not byte for byte.
    // Checking frame by frame also catches frames that are swapped or repeated, provided the test
    // pictures differ enough.
    for (size_t i = 0; i < decoded.size(); ++i)
        EXPECT_GE(psnr(decoded[i], sources[i]), 30.0) << "frame " << i;
}

TEST_F(AviWriterTest, VideoOnlyOddSizesKeepEveryRowAndFrame)
{
    // Odd widths have padded rows; a frame read without the padding would shear.
    struct Case {
        int width, height, rate, frames;
    } cases[] = {{320, 240, 8, 12}, {321, 241, 8, 9}, {175, 97, 25, 7}};
    // Rows are padded to a multiple of four bytes: 320 pixels take 960 bytes and need none, 321
    // take 963 and grow to 964, and 175 take 525 and grow to 528.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const QString name = QStringLiteral("v%1x%2.avi").arg(c.width).arg(c.height);
        AviWriter* w = open(name, c.rate, nullptr);
        ASSERT_NE(w, nullptr);
        std::vector<QImage> sources;
        writeClip(w, c.width, c.height, c.frames, false, &sources);
        ASSERT_EQ(finishAviFile(w), AVIERR_OK);
        const auto streams = probe(file(name));
        // Without a sound format the file must hold the video stream alone, which is also what
        // makes streams[0] the video below.
        ASSERT_EQ(streams.size(), 1u);
        EXPECT_EQ(streams[0].codecTag, "XVID");
        EXPECT_EQ(streams[0].width, c.width);
        EXPECT_EQ(streams[0].height, c.height);
        EXPECT_EQ(streams[0].frameRate, QStringLiteral("%1/1").arg(c.rate));
        EXPECT_EQ(streams[0].frames, c.frames);
        QString messages;
        EXPECT_TRUE(decodesCleanly(file(name), &messages)) << messages.toStdString();
        const std::vector<QImage> decoded = decodeFrames(file(name), c.width, c.height);
        ASSERT_EQ(decoded.size(), sources.size());
        for (size_t i = 0; i < decoded.size(); ++i)
            EXPECT_GE(psnr(decoded[i], sources[i]), 30.0) << "frame " << i;
    }
}

TEST_F(AviWriterTest, ResultCodes)
{
    const dib::BITMAPINFOHEADER header = recording::bottomUpBgrHeader(64, 48);
    const std::vector<uint8_t> frame = frameOf(testPicture(64, 48, 0), header);
    // Differs from `header` only in width, so a call that accepts it by mistake shows up in the
    // probed width at the end.
    dib::BITMAPINFOHEADER other = recording::bottomUpBgrHeader(66, 48);
    dib::BITMAPINFOHEADER sixteenBits = header;
    sixteenBits.biBitCount = 16;
    dib::BITMAPINFOHEADER shortImage = header;
    // Rows of 64 pixels take 192 bytes without padding, so 48 rows need 9216. This header claims
    // one byte less than the good one.
    shortImage.biSizeImage = header.biSizeImage - 1;
    std::vector<uint8_t> sound(882, 128);

    struct Case {
        const char* what;
        // Takes the writer as an argument because the table is built before the writer is opened.
        // The lambdas hold references to the locals above, which outlive the table.
        std::function<int32_t(AviWriter*)> call;
        int32_t expected;
    };
    // The cases run in this order on one writer, and each depends on the state left by those
    // before it. The first frame is refused because no compressor is chosen yet; the same call
    // succeeds later. The second choice returns AVIERR_OK but keeps the first size, which is why a
    // frame of 66 pixels width is then refused. Moving a row can change its expected code.
    const Case cases[] = {
        {"frame before the compressor", [&](AviWriter* w) { return appendAviVideoFrame(w, &header, true, frame.data(), 1); },
         AVIERR_ERROR},
        {"compressor dialog", [&](AviWriter* w) { return chooseAviCompressor(w, &header, nullptr, true, nullptr); },
         AVIERR_COMPRESSOR},
        {"no input format", [&](AviWriter* w) { return chooseAviCompressor(w, nullptr, nullptr, false, nullptr); },
         AVIERR_BADPARAM},
        {"16-bit frames", [&](AviWriter* w) { return chooseAviCompressor(w, &sixteenBits, nullptr, false, nullptr); },
         AVIERR_BADFORMAT},
        {"image size short of the rows",
         [&](AviWriter* w) { return chooseAviCompressor(w, &shortImage, nullptr, false, nullptr); }, AVIERR_BADFORMAT},
        {"compressor", [&](AviWriter* w) { return chooseAviCompressor(w, &header, nullptr, false, nullptr); },
         AVIERR_OK},
        {"second choice without dialog",
         [&](AviWriter* w) { return chooseAviCompressor(w, &other, nullptr, false, nullptr); }, AVIERR_OK},
        {"second choice with dialog", [&](AviWriter* w) { return chooseAviCompressor(w, &header, nullptr, true, nullptr); },
         AVIERR_COMPRESSOR},
        {"no frame bytes", [&](AviWriter* w) { return appendAviVideoFrame(w, &header, true, nullptr, 1); },
         AVIERR_BADPARAM},
        {"frame of another size", [&](AviWriter* w) { return appendAviVideoFrame(w, &other, true, frame.data(), 1); },
         AVIERR_BADPARAM},
        {"frame", [&](AviWriter* w) { return appendAviVideoFrame(w, &header, true, frame.data(), 1); }, AVIERR_OK},
        {"no sound bytes", [&](AviWriter* w) { return appendAviAudio(w, nullptr, 10); }, AVIERR_BADPARAM},
        {"empty sound", [&](AviWriter* w) { return appendAviAudio(w, sound.data(), 0); }, AVIERR_BADPARAM},
        {"sound without a format", [&](AviWriter* w) { return appendAviAudio(w, sound.data(), 882); },
         AVIERR_BADFORMAT},
        {"frame after refused sound",
         [&](AviWriter* w) { return appendAviVideoFrame(w, &header, true, frame.data(), 1); }, AVIERR_OK},
    };
    AviWriter* w = open("codes.avi", 8, nullptr);
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(c.call(w), c.expected) << c.what;
    // Only "frame" and "frame after refused sound" succeed, so the refused frames must not have
    // been counted.
    EXPECT_EQ(aviFramesWritten(w), 2);
    EXPECT_EQ(finishAviFile(w), AVIERR_OK);
    const auto streams = probe(file("codes.avi"));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].width, 64);  // the second choice changed nothing
    EXPECT_EQ(streams[0].frames, 2);

    // A null writer is reported as a bad handle even though the other arguments are valid.
    EXPECT_EQ(chooseAviCompressor(nullptr, &header, nullptr, false, nullptr), AVIERR_BADHANDLE);
    EXPECT_EQ(appendAviVideoFrame(nullptr, &header, true, frame.data(), 1), AVIERR_BADHANDLE);
    EXPECT_EQ(appendAviAudio(nullptr, sound.data(), 882), AVIERR_BADHANDLE);
    EXPECT_EQ(finishAviFile(nullptr), AVIERR_BADHANDLE);
}

TEST_F(AviWriterTest, SoundIsCountedInBlocksOfItsFormat)
{
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        int size;
        int32_t expected;
        // Counts blocks, not single values or bytes: 882 bytes of 16-bit mono are 441 samples, and
        // 880 bytes of 16-bit stereo are 880 / 4 = 220. An append of 881 bytes is refused whole,
        // not cut down to 440 samples.
        int samples;
    } cases[] = {
        {"8-bit mono", kU8Mono, 882, AVIERR_OK, 882},
        {"16-bit mono, whole samples", kS16Mono, 882, AVIERR_OK, 441},
        {"16-bit mono, half a sample", kS16Mono, 881, AVIERR_BADPARAM, 0},
        {"16-bit stereo", {WAVE_FORMAT_PCM, 2, 11025, 44100, 4, 16, 0}, 880, AVIERR_OK, 220},
        {"no bits per sample", {WAVE_FORMAT_PCM, 1, 11025, 0, 0, 0, 0}, 882, AVIERR_BADFORMAT, 0},
        {"no channels", {WAVE_FORMAT_PCM, 0, 11025, 11025, 1, 8, 0}, 882, AVIERR_BADFORMAT, 0},
    };
    const dib::BITMAPINFOHEADER header = recording::bottomUpBgrHeader(32, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviWriter* w = open(QStringLiteral("sound.avi"), 8, &c.format);
        // The two unusable formats also get this far: opening and choosing the compressor succeed,
        // and the format is refused only when sound is appended.
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(chooseAviCompressor(w, &header, nullptr, false, nullptr), AVIERR_OK);
        std::vector<uint8_t> data(size_t(c.size), 128);
        EXPECT_EQ(appendAviAudio(w, data.data(), c.size), c.expected);
        EXPECT_EQ(aviSamplesWritten(w), c.samples);
        EXPECT_EQ(finishAviFile(w), AVIERR_OK);  // a refused block does not spoil the writer
    }
}

TEST_F(AviWriterTest, SoundBeforeTheCompressorLandsAtTheStart)
{
    AviWriter* w = open("early.avi", 8, &kU8Mono);
    ASSERT_NE(w, nullptr);
    // Two appends of 5512 bytes make 11024 samples, one short of a second. Had the block sent
    // before the compressor been lost, the duration would come out near 0.5.
    std::vector<uint8_t> half(5512, 100);
    ASSERT_EQ(appendAviAudio(w, half.data(), int(half.size())), AVIERR_OK);
    // Passes false for sound so that the helper adds no tone of its own to the two halves.
    writeClip(w, 64, 48, 8, false, nullptr);
    ASSERT_EQ(appendAviAudio(w, half.data(), int(half.size())), AVIERR_OK);
    ASSERT_EQ(finishAviFile(w), AVIERR_OK);
    const ProbedStream audio = streamOf(probe(file("early.avi")), "audio");
    EXPECT_EQ(audio.codecName, "pcm_u8");
    EXPECT_NEAR(audio.duration, 11024.0 / 11025, 0.01);
}

TEST_F(AviWriterTest, MissingCompressorIsAnErrorAndLeavesTheWriterUsable)
{
    const dib::BITMAPINFOHEADER header = recording::bottomUpBgrHeader(64, 48);
    AviWriter* w = open("none.avi", 8, nullptr);
    ASSERT_NE(w, nullptr);
    // Set after the file is opened and still effective, so the names count at the time the
    // compressor is chosen. The failed choice must not use up the writer's one choice, since the
    // next one has to succeed.
    setAviCompressorNames({"no-such-encoder"});
    EXPECT_EQ(chooseAviCompressor(w, &header, nullptr, false, nullptr), AVIERR_ERROR);
    setAviCompressorNames({"mpeg4"});
    EXPECT_EQ(chooseAviCompressor(w, &header, nullptr, false, nullptr), AVIERR_OK);
    const std::vector<uint8_t> frame = frameOf(testPicture(64, 48, 1), header);
    EXPECT_EQ(appendAviVideoFrame(w, &header, true, frame.data(), 1), AVIERR_OK);
    EXPECT_EQ(finishAviFile(w), AVIERR_OK);
    const ProbedStream video = streamOf(probe(file("none.avi")), "video");
    EXPECT_EQ(video.codecTag, "XVID");  // the native encoder carries the same tag
    EXPECT_EQ(video.frames, 1);
}

TEST_F(AviWriterTest, OpeningRefusesWhatCannotBeWritten)
{
    EXPECT_EQ(openAviFile(nullptr, 1, 8, nullptr), nullptr);
    EXPECT_EQ(openAviFile(u"", 1, 8, nullptr), nullptr);
    EXPECT_EQ(open("zero.avi", 0, nullptr), nullptr);
    EXPECT_EQ(openAviFile(u16(file("scale.avi")).c_str(), 0, 8, nullptr), nullptr);
    EXPECT_EQ(openAviFile(u16(file("no/such/folder/x.avi")).c_str(), 1, 8, nullptr), nullptr);
    // A zero rate must be refused before the file is created, so that no empty file stays behind.
    EXPECT_FALSE(QFileInfo::exists(file("zero.avi")));
}

TEST_F(AviWriterTest, AFullDiskIsReportedAndLaterCallsAreRefused)
{
    // /dev/full is a Linux device that can be opened but fails every write with "no space left",
    // which gives a full disk without filling one.
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    AviWriter* w = openAviFile(u"/dev/full", 1, 8, nullptr);
    ASSERT_NE(w, nullptr);
    const dib::BITMAPINFOHEADER header = recording::bottomUpBgrHeader(320, 240);
    int32_t result = chooseAviCompressor(w, &header, nullptr, false, nullptr);
    // Output may be buffered, so the error can surface some frames after the write that caused it.
    // The loop ends at the first failure, and 200 frames is the limit for one to appear.
    for (int n = 0; n < 200 && result == AVIERR_OK; ++n) {
        const std::vector<uint8_t> frame = frameOf(testPicture(320, 240, n), header);
        result = appendAviVideoFrame(w, &header, true, frame.data(), 1);
    }
    EXPECT_NE(result, AVIERR_OK);
    const std::vector<uint8_t> frame = frameOf(testPicture(320, 240, 0), header);
    // The frame itself is valid, so the refusal comes from the earlier failure. Finishing must
    // report an error too, or a caller that checks only the last result would take the file for
    // complete.
    EXPECT_EQ(appendAviVideoFrame(w, &header, true, frame.data(), 1), AVIERR_ERROR);
    EXPECT_NE(finishAviFile(w), AVIERR_OK);
}

}  // namespace

namespace {

// A WAV written by Python's wave module (an independent writer): 16-bit mono
// at 22050 Hz, `samples` samples of a rising ramp.
QByteArray pythonWave(const QString& path, int samples)
{
    // Returns an empty array if Python is missing, fails or takes over a minute, so callers check
    // the size before using the bytes. The ramp climbs by 37 from -32768 and wraps: sample 1771 is
    // 32759 and sample 1772 is -32740.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import wave,struct,sys\n"
                            "w=wave.open(sys.argv[1],'wb');w.setnchannels(1);w.setsampwidth(2);w.setframerate(22050)\n"
                            "w.writeframes(b''.join(struct.pack('<h',(i*37)%65536-32768) for i in range(int(sys.argv[2]))))\n"
                            "w.close()\n"),
             path, QString::number(samples)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sound of a file as raw 16-bit samples, decoded by ffmpeg.
QByteArray decodedSound(const QString& path)
{
    // Drops the video and writes headerless samples to standard output. The exit state is not
    // checked: a failed run gives missing or short output, which then differs from the samples the
    // caller expects.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                       QStringLiteral("-vn"), QStringLiteral("-f"), QStringLiteral("s16le"),
                                       QStringLiteral("-acodec"), QStringLiteral("pcm_s16le"), QStringLiteral("-")});
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

}  // namespace

// A whole WAV as the sound: a writer without sound takes its format, and the
// samples come back exactly.
TEST_F(AviWriterTest, AWholeWaveFileBecomesTheSound)
{
    const QString wavPath = file("tone.wav");
    const QByteArray wav = pythonWave(wavPath, 22050);
    // A 44-byte header and 22050 samples of two bytes each. The later comparison skips exactly 44
    // bytes, so it relies on this size.
    ASSERT_EQ(wav.size(), 44 + 44100);
    AviWriter* w = open("wave.avi", 8, nullptr);
    ASSERT_NE(w, nullptr);
    // Must come before writeClip: once the compressor is chosen, a writer without a sound format
    // refuses a WAV, as WaveAppendRefusals checks. With AVI_WAVE_FILENAME the source is a UTF-16
    // path and the size is passed as 0.
    ASSERT_EQ(appendAviWave(w, u16(wavPath).c_str(), 0, AVI_WAVE_FILENAME), AVIERR_OK);
    EXPECT_EQ(aviSamplesWritten(w), 22050);
    writeClip(w, 64, 48, 8, false, nullptr);
    // The same WAV from memory once more.
    ASSERT_EQ(appendAviWave(w, wav.constData(), wav.size(), AVI_WAVE_MEMORY), AVIERR_OK);
    EXPECT_EQ(aviSamplesWritten(w), 44100);
    ASSERT_EQ(finishAviFile(w), AVIERR_OK);

    const ProbedStream audio = streamOf(probe(file("wave.avi")), "audio");
    EXPECT_EQ(audio.codecName, "pcm_s16le");
    EXPECT_EQ(audio.sampleRate, 22050);
    EXPECT_NEAR(audio.duration, 2.0, 0.01);
    // PCM is stored without loss, so the result must equal the WAV's samples twice over, with no
    // header bytes in between.
    EXPECT_EQ(decodedSound(file("wave.avi")), wav.mid(44) + wav.mid(44));
}

TEST_F(AviWriterTest, WaveAppendRefusals)
{
    const QByteArray wav = pythonWave(file("tone.wav"), 100);
    ASSERT_EQ(wav.size(), 244);
    QByteArray longer = wav;
    // The data size is stored little-endian at byte 40. It is 200 for 100 samples, so changing the
    // lowest byte alone makes it 201.
    longer[40] = char(201);  // the data chunk claims one byte more than there is
    QByteArray notWave = wav;
    // Bytes 8 to 11 hold the form type "WAVE". The replacement has the same length, so everything
    // after it stays in place.
    notWave.replace(8, 4, "AVI ");
    // Kept in a named variable because the table stores the pointer from utf16(), which must stay
    // valid while the cases run.
    const QString missing = file("missing.wav");
    const dib::BITMAPINFOHEADER header = recording::bottomUpBgrHeader(32, 32);

    EXPECT_EQ(appendAviWave(nullptr, wav.constData(), wav.size(), AVI_WAVE_MEMORY), AVIERR_BADHANDLE);
    struct Case {
        const char* what;
        const WAVEFORMATEX* format;
        // When true, the compressor is chosen before the WAV is appended, so a writer opened
        // without sound can no longer take on the WAV's format.
        bool laidOut;
        // Holds WAV bytes or a UTF-16 path, depending on `flags`.
        const void* source;
        int size;
        uint32_t flags;
        int32_t expected;
    } cases[] = {
        {"no flag", &kS16Mono, false, wav.constData(), wav.size(), 0, AVIERR_BADFLAGS},
        {"both flags", &kS16Mono, false, wav.constData(), wav.size(), AVI_WAVE_MEMORY | AVI_WAVE_FILENAME,
         AVIERR_BADFLAGS},
        {"no source", &kS16Mono, false, nullptr, 10, AVI_WAVE_MEMORY, AVIERR_BADPARAM},
        {"missing file", &kS16Mono, false, missing.utf16(), 0, AVI_WAVE_FILENAME, AVIERR_FILEOPEN},
        {"short header", nullptr, false, wav.constData(), 40, AVI_WAVE_MEMORY, AVIERR_BADFORMAT},
        {"not a WAV", nullptr, false, notWave.constData(), notWave.size(), AVI_WAVE_MEMORY, AVIERR_BADFORMAT},
        {"data beyond the bytes", nullptr, false, longer.constData(), longer.size(), AVI_WAVE_MEMORY,
         AVIERR_BADPARAM},
        {"another format", &kU8Mono, false, wav.constData(), wav.size(), AVI_WAVE_MEMORY, AVIERR_BADFORMAT},
        {"laid out without sound", nullptr, true, wav.constData(), wav.size(), AVI_WAVE_MEMORY, AVIERR_BADFORMAT},
        {"same format at 22050", nullptr, false, wav.constData(), wav.size(), AVI_WAVE_MEMORY, AVIERR_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviWriter* w = open(QStringLiteral("refusals.avi"), 8, c.format);
        ASSERT_NE(w, nullptr);
        if (c.laidOut) {
            ASSERT_EQ(chooseAviCompressor(w, &header, nullptr, false, nullptr), AVIERR_OK);
        }
        EXPECT_EQ(appendAviWave(w, c.source, c.size, c.flags), c.expected);
        // The accepted WAV adds its 100 samples; a refused one must add none, not even part of its
        // data.
        EXPECT_EQ(aviSamplesWritten(w), c.expected == AVIERR_OK ? 100 : 0);
        ASSERT_EQ(chooseAviCompressor(w, &header, nullptr, false, nullptr), AVIERR_OK);
        EXPECT_EQ(finishAviFile(w), AVIERR_OK);  // a refused WAV does not spoil the writer
    }
}

// The result is the length of the full text, whatever the buffer holds, so a caller can compare it
// with the size to detect cutting.
TEST(AviResultText, TextsAndCutting)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {AVIERR_OK, "Success"},
        {AVIERR_BADHANDLE, "AVIERR_BADHANDLE"},
        {AVIERR_BADPARAM, "AVIERR_BADPARAM"},
        {AVIERR_BADFLAGS, "AVIERR_BADFLAGS"},
        {AVIERR_COMPRESSOR, "AVIERR_COMPRESSOR"},
        {AVIERR_ERROR, "AVIERR_ERROR"},
        {AVIERR_BADFORMAT, "AVIERR_BADFORMAT: corrupt file or unrecognised format"},
        {AVIERR_FILEOPEN, "AVIERR_FILEOPEN: disk error while opening file"},
        {12345, "unknown avi result code"},
        {-1, "unknown avi result code"},
    };
    for (const auto& c : cases) {
        char buffer[128];
        // Filling the buffer first means the terminating zero has to come from the function and
        // cannot be left over in memory.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(aviResultText(c.code, buffer, int(sizeof buffer)), int(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
    char small[8];
    std::memset(small, 'x', sizeof small);
    // Five bytes hold four characters and the terminating zero, yet the result is 7, the length of
    // "Success".
    EXPECT_EQ(aviResultText(AVIERR_OK, small, 5), 7);
    EXPECT_STREQ(small, "Succ");
    EXPECT_EQ(small[5], 'x');  // nothing beyond the given size
    // A null buffer of size 0 only asks for the length; the text needs one byte more than that for
    // its terminator.
    EXPECT_EQ(aviResultText(AVIERR_OK, nullptr, 0), 7);
}
