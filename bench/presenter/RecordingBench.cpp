// Frames a second that the recorder's writer sustains at 1920x1080: frames
// taken from the ring and written through the AVI writer (BGR to YUV, MPEG-4
// compression with the Xvid encoder, AVI muxing), against the ffmpeg program
// compressing the same frames with the same encoder and quantiser into an AVI
// file. Both on one thread; time is CPU time per frame (the ffmpeg program's
// start-up is spread over its 128 frames).
#include "presenter/AviWriter.h"
#include "presenter/RecordFrameLayout.h"
#include "presenter/RecordRing.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

namespace {

// kFrames has to be a multiple of kDistinct: the ffmpeg side plays the file of 16 frames 128 / 16
// = 8 times, and a remainder would be lost there.
constexpr int kWidth = 1920, kHeight = 1080, kDistinct = 16, kFrames = 128;

// User plus system time in seconds. RUSAGE_SELF takes in all threads of the process;
// RUSAGE_CHILDREN takes in only children that have ended and been waited for.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Sixteen screen-like frames: gradients, a moving box and lines of text.
struct Frames {
    Frames()
    {
        // One header describes all the frames; it also goes to the compressor and along with each
        // appended frame.
        header = recording::bottomUpBgrHeader(kWidth, kHeight);
        const recording::FrameLayout layout = recording::FrameLayout::of(header);
        for (int n = 0; n < kDistinct; ++n) {
            QImage picture(kWidth, kHeight, QImage::Format_RGB888);
            for (int y = 0; y < kHeight; ++y) {
                uchar* row = picture.scanLine(y);
                for (int x = 0; x < kWidth; ++x) {
                    // The largest values are 239, 215 and 202 (2998 / 16 + 15), so none wraps in a
                    // byte. The third channel depends on n, so the background changes from frame
                    // to frame as well as the box.
                    row[3 * x] = uchar(x / 8);
                    row[3 * x + 1] = uchar(y / 5);
                    row[3 * x + 2] = uchar((x + y) / 16 + n);
                }
            }
            QPainter painter(&picture);
            // The box moves 40 pixels a frame, from x = 100 to x = 700, and stays inside the
            // picture.
            painter.fillRect(QRect(100 + 40 * n, 300, 400, 300), QColor(220, 60, 40));
            for (int line = 0; line < 20; ++line)
                painter.drawText(60, 40 + 50 * line, QStringLiteral("Line %1 of the page, frame %2").arg(line).arg(n));
            // The painter has to be finished before the pixels are copied out below.
            painter.end();
            frames.emplace_back(layout.bytes);
            // Converts the top-down RGB picture into the bottom-up BGR layout that the writer
            // takes. A row has 1920 * 3 = 5760 bytes, already a multiple of four, so it needs no
            // padding and the frames can also serve as raw video.
            recording::copyImageToFrame(picture, layout, frames.back().data(), layout.bytes);
        }
    }
    dib::BITMAPINFOHEADER header{};
    std::vector<std::vector<uint8_t>> frames;
};

// Text drawing needs the application object.
void app()
{
    // QGuiApplication keeps a reference to argc, so these have to live as long as the application.
    static int argc = 1;
    static char name[] = "presenter_recording_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)instance;
}

const Frames& frames()
{
    // Has to come before the static below, whose constructor draws text.
    app();
    // Built once and shared by both benchmarks. Each calls frames() before its first clock
    // reading, so the drawing is not timed.
    static Frames f;
    return f;
}

void WriterSustains(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    const Frames& f = frames();
    QTemporaryDir dir;
    const std::u16string path = dir.filePath(QStringLiteral("ours.avi")).toStdU16String();
    double framesPerSecond = 0;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        AviWriter* w = openAviFile(path.c_str(), 1, 8, nullptr);
        // Either step can fail; a writer that was opened is still finished before the benchmark is
        // skipped.
        if (!w || chooseAviCompressor(w, &f.header, nullptr, false, nullptr) != AVIERR_OK) {
            if (w)
                finishAviFile(w);
            state.SkipWithError("the writer could not start");
            return;
        }
        recording::RecordRing ring;
        recording::FrameBytes next;
        for (int n = 0; n < kFrames; ++n) {
            // Pushing and taking alternate on this one thread, so the ring is emptied as far as
            // takeNext allows before the next frame goes in.
            ring.push(f.frames[size_t(n % kDistinct)]);
            while (ring.takeNext(next))
                appendAviVideoFrame(w, &f.header, true, next.data(), 1);
        }
        // Frames that takeNext held back are collected here; without them the count could fall
        // short of kFrames.
        std::vector<recording::FrameBytes> rest;
        ring.takeAll(rest);
        for (const recording::FrameBytes& frame : rest)
            appendAviVideoFrame(w, &f.header, true, frame.data(), 1);
        // Read while the writer is still open, because finishAviFile ends its use.
        const int written = aviFramesWritten(w);
        finishAviFile(w);
        // Taken after finishing, so closing the file is part of the cost, as it is for the ffmpeg
        // program.
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        if (written != kFrames) {
            state.SkipWithError("frames went missing");
            return;
        }
        state.SetIterationTime(cpu / kFrames);
        // Each iteration overwrites this, so the counter shows the last one: 2.56 s of CPU for 128
        // frames is 20 ms a frame and 50 fps.
        framesPerSecond = kFrames / cpu;
    }
    state.counters["fps"] = framesPerSecond;
}

void FfmpegSustains(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    const Frames& f = frames();
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("frames.bgr"));
    {
        // The inner block closes the file, and so flushes it, before ffmpeg opens it.
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the frames");
            return;
        }
        // Frames follow one another without header or gap, as the rawvideo input expects; it finds
        // the borders from the size and pixel format alone.
        for (const auto& frame : f.frames)
            file.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
    }
    const QString out = dir.filePath(QStringLiteral("ref.avi"));
    double framesPerSecond = 0;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
        QProcess ffmpeg;
        // The file holds bottom-up rows, as the writer gets them: vflip turns them.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-nostdin", "-v", "error", "-y", "-threads", "1", "-stream_loop",
                      QString::number(kFrames / kDistinct - 1), "-f", "rawvideo", "-pix_fmt", "bgr24", "-s",
                      QStringLiteral("%1x%2").arg(kWidth).arg(kHeight), "-r", "8", "-i", raw, "-vf", "vflip",
                      "-filter_threads", "1", "-c:v", "libxvid", "-threads", "1", "-qscale:v", "3", "-g", "12",
                      "-vtag", "XVID", "-f", "avi", out});
        if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("the ffmpeg program failed");
            return;
        }
        // Valid only after waitForFinished, since a running child is not yet in RUSAGE_CHILDREN.
        const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu0;
        state.SetIterationTime(cpu / kFrames);
        framesPerSecond = kFrames / cpu;
    }
    state.counters["fps"] = framesPerSecond;
}

}  // namespace

// The time set by hand is per frame and much shorter than an iteration, so the iteration count is
// fixed instead of left to the library.
BENCHMARK(WriterSustains)->Name("avi1080/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegSustains)->Name("avi1080/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
