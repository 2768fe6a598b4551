// Decoding a 1920x1080 MJPEG stream at 30 fps through the player against the
// ffmpeg program, as CPU time per frame (both single-threaded, both ending in
// 32-bit RGB). The player's case also reports the read-to-renderer latency.
#include "player/AVPlayer.h"
#include "player/WidgetRenderer.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Compares the player, running in this process, with the ffmpeg program, running as a child, by
// CPU time per frame. Both read the same generated clip of 90 frames, made on first use and kept
// for the whole run. The player's cost comes from this process's usage counters, and the program's
// from those of finished children, so its start-up is included in its figure.
constexpr int kFrames = 90;

// The argument picks whose time is read: RUSAGE_SELF for this process, or RUSAGE_CHILDREN for
// children that have ended and been waited for.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QApplication& app()
{
    static int argc = 1;
    static char name[] = "player_bench";
    static char* argv[] = {name, nullptr};
    // The initialiser runs once, on the first call, and later calls return the same application.
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// The stream, made once by the ffmpeg program.
const QString& stream()
{
    static QTemporaryDir dir;
    static QString path = [] {
        const QString file = dir.filePath(QStringLiteral("mjpeg1080.avi"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30",
                      "-frames:v", QString::number(kFrames), "-c:v", "mjpeg", "-pix_fmt", "yuvj422p",
                      "-q:v", "4", file});
        // An empty string stands for failure, and both cases then skip with an error.
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            return QString();
        return file;
    }();
    return path;
}

void PlayerDecode(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    app();
    if (stream().isEmpty()) {
        state.SkipWithError("the ffmpeg program could not make the stream");
        return;
    }
    double latencySum = 0;
    qint64 latencyCount = 0;
    quint64 framesTotal = 0;
    for (auto _ : state) {
        // The renderer and player are new for each pass, so decodedFrames below counts a single
        // pass.
        liveplay::WidgetRenderer renderer;
        liveplay::AVPlayer player;
        player.setRenderer(&renderer);
        player.setOptionsForFormat({{"flags", "low_delay"}});
        QObject::connect(&renderer, &liveplay::WidgetRenderer::frameUpdated, [&] {
            latencySum += double(renderer.lastFrameLatencyUs());
            ++latencyCount;
        });
        QEventLoop loop;
        QObject::connect(&player, &liveplay::AVPlayer::stopped, &loop, &QEventLoop::quit);
        QObject::connect(&player, &liveplay::AVPlayer::error, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // Read after the objects are set up, so their construction is not charged to the frames.
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        player.play(stream());
        loop.exec();
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        const quint64 frames = player.decodedFrames();
        framesTotal += frames;
        // If nothing was decoded the whole CPU time is reported, as the division would have no
        // meaning.
        state.SetIterationTime(frames ? cpu / double(frames) : cpu);
    }
    state.counters["frames"] = double(framesTotal);
    state.counters["latency_us"] = latencyCount ? latencySum / double(latencyCount) : -1;
}

void FfmpegDecode(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    if (stream().isEmpty()) {
        state.SkipWithError("the ffmpeg program could not make the stream");
        return;
    }
    for (auto _ : state) {
        // The stream was already made before the loop, so the child that encoded it is not part of
        // this difference.
        const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
        QProcess ffmpeg;
        // The null muxer discards the frames after the conversion to bgra, so no output file is
        // written.
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-threads", "1", "-i", stream(),
                                                "-pix_fmt", "bgra", "-f", "null", "-"});
        // Must come before the second reading: the child's time is added to RUSAGE_CHILDREN only
        // once it has ended and been reaped.
        ffmpeg.waitForFinished(120000);
        const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu0;
        // Divides by the fixed clip length, since the program's own frame count is not read: 0.9 s
        // gives 10 ms per frame.
        state.SetIterationTime(cpu / kFrames);
    }
}

} // namespace

BENCHMARK(PlayerDecode)->Name("mjpeg1080/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegDecode)->Name("mjpeg1080/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
