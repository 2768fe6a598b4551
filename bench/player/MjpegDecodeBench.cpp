// Decoding a 1920x1080 MJPEG stream at 30 fps through the player against
// FFmpeg's libraries called directly, as CPU time per frame of this process
// (both with one decoder thread, both ending in 32-bit RGB). The player's case
// also reports the read-to-renderer latency.
#include "player/AVPlayer.h"
#include "player/WidgetRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Measures CPU time per decoded frame for the player and for a direct libav pipeline, both inside
// this process. A generated clip of 90 frames, 3 seconds at 30 fps, is made once and shared by
// both cases. Each iteration reads the process's CPU clock, decodes the whole clip, reads the
// clock again and reports the difference divided by the frames counted. Because CPU time is used,
// the player's waiting between frames hardly counts.
constexpr int kFrames = 90;

// Adds user and system time over all threads of the process, so work done on decoder threads is
// included. Microseconds are scaled to seconds: 1 s and 250000 us give 1.25.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QApplication& app()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so both must be
    // static.
    static int argc = 1;
    static char name[] = "player_mjpeg_decode_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // Has to be set before the constructor, which loads the platform plugin; offscreen lets
        // the case run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Deliberately not deleted, so no QApplication destructor runs during static destruction.
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// The stream, made once by the ffmpeg program.
const QString& stream()
{
    // Declared before path so that the folder exists when the initialiser runs and is removed when
    // the program exits.
    static QTemporaryDir dir;
    static QString path = [] {
        const QString file = dir.filePath(QStringLiteral("mjpeg1080.avi"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30",
                      "-frames:v", QString::number(kFrames), "-c:v", "mjpeg", "-pix_fmt", "yuvj422p",
                      "-q:v", "4", file});
        // Failure or a timeout after two minutes yields an empty path, which callers test. Being
        // the value of a static, the result is kept and the program is not started again.
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            return QString();
        return file;
    }();
    return path;
}

void PlayerDecode(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    // The application object must exist before the renderer and the event loop are created.
    app();
    if (stream().isEmpty()) {
        state.SkipWithError("the ffmpeg program could not make the stream");
        return;
    }
    // These sums run over all iterations, so the latency counter is the mean over each frame
    // update of the case.
    double latencySum = 0;
    qint64 latencyCount = 0;
    quint64 framesTotal = 0;
    for (auto _ : state) {
        // Declared before the player, so it is destroyed after it and the player does not outlive
        // the renderer it was given.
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
        // Ends the wait after a minute if neither stopped nor error arrives.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        player.play(stream());
        loop.exec();
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        const quint64 frames = player.decodedFrames();
        framesTotal += frames;
        // One iteration stands for one frame: 0.45 s of CPU time over 90 frames is reported as 5
        // ms. With no frames the undivided time is used, which avoids dividing by zero.
        state.SetIterationTime(frames ? cpu / double(frames) : cpu);
    }
    state.counters["frames"] = double(framesTotal);
    // A value of -1 marks that no frame reached the renderer.
    state.counters["latency_us"] = latencyCount ? latencySum / double(latencyCount) : -1;
}

// FFmpeg's own decode and conversion to 32-bit RGB, in this process through
// libavformat, libavcodec and libswscale (the ffmpeg program's start-up is not
// timed, as the player's is not): one decoder thread, as the player's.
bool decodeWithLibav(const QString& path, quint64* frames)
{
    // This and the other pointers start as null, so the single cleanup block at the end serves
    // each outcome after a successful open. When the open itself fails, libavformat has already
    // freed the context.
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    bool ok = false;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    uint8_t* rgb[4] = {};
    int rgbStride[4] = {};
    const AVCodec* decoder = nullptr;
    // Stays negative when probing fails or there is no video stream, which skips the decoding and
    // returns false.
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
        ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)
        : -1;
    if (stream >= 0 && (codec = avcodec_alloc_context3(decoder))
        && avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) >= 0) {
        // Must be set before avcodec_open2, where the decoder sets up its threads.
        codec->thread_count = 1;
        if (avcodec_open2(codec, decoder, nullptr) >= 0) {
            ok = true;
            // Takes out the frames the decoder has ready. A negative result from receive normally
            // means that it wants more input or has been flushed, so the loop then ends with true;
            // only a failed allocation or conversion returns false.
            auto drain = [&]() {
                while (avcodec_receive_frame(codec, frame) >= 0) {
                    // Allocated at the first frame and reused after that, which relies on the
                    // picture size staying the same through the clip. A row takes 1920 * 4 = 7680
                    // bytes, already a multiple of 64.
                    if (!rgb[0] && av_image_alloc(rgb, rgbStride, frame->width, frame->height,
                                                  AV_PIX_FMT_RGB32, 64) < 0)
                        return false;
                    // Full-range MJPEG frames: the plain format plus the range, as the player does.
                    AVPixelFormat source = AVPixelFormat(frame->format);
                    // Worked out before the format is replaced below, since the plain YUV formats
                    // no longer say that the range is full.
                    const bool fullRange = source == AV_PIX_FMT_YUVJ422P || source == AV_PIX_FMT_YUVJ420P
                        || frame->color_range == AVCOL_RANGE_JPEG;
                    if (source == AV_PIX_FMT_YUVJ422P)
                        source = AV_PIX_FMT_YUV422P;
                    else if (source == AV_PIX_FMT_YUVJ420P)
                        source = AV_PIX_FMT_YUV420P;
                    SwsContext* const before = sws;
                    // Returns the same context while the parameters are unchanged, so in practice
                    // it is built once; changed parameters free the old one and give a new one.
                    sws = sws_getCachedContext(sws, frame->width, frame->height, source, frame->width,
                                               frame->height, AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr,
                                               nullptr);
                    if (sws && sws != before && fullRange) {
                        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
                        // Needed only for a new context. The first 1 marks the source as full
                        // range, so luma 0 to 255 is used instead of 16 to 235; contrast and
                        // saturation are 16.16 fixed point, where 1 << 16 means 1.0.
                        sws_setColorspaceDetails(sws, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
                    }
                    // sws_scale returns the number of rows written; the sizes are equal, so
                    // anything but the full height is a failure.
                    if (!sws || sws_scale(sws, frame->data, frame->linesize, 0, frame->height, rgb, rgbStride)
                                    != frame->height)
                        return false;
                    ++*frames;
                }
                return true;
            };
            // Testing ok first means that no further packet is read once decoding has failed.
            while (ok && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream)
                    ok = avcodec_send_packet(codec, packet) >= 0 && drain();
                // Runs for packets of other streams and after failures too, since av_read_frame
                // hands over a new reference each time.
                av_packet_unref(packet);
            }
            if (ok)
                ok = avcodec_send_packet(codec, nullptr) >= 0 && drain();
        }
    }
    // av_image_alloc puts the planes in one block, so freeing the first pointer is enough. This
    // and the calls below accept pointers that are still null.
    av_freep(&rgb[0]);
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return ok;
}

void FfmpegDecode(benchmark::State& state)
{
    state.counters["work_threads"] = 1;
    if (stream().isEmpty()) {
        state.SkipWithError("the ffmpeg program could not make the stream");
        return;
    }
    quint64 framesTotal = 0;
    for (auto _ : state) {
        quint64 frames = 0;
        // The span covers opening, probing and closing the file as well as decoding, spread over
        // the clip's 90 frames.
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        if (!decodeWithLibav(stream(), &frames)) {
            state.SkipWithError("libavcodec could not decode the stream");
            return;
        }
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        framesTotal += frames;
        state.SetIterationTime(frames ? cpu / double(frames) : cpu);
    }
    state.counters["frames"] = double(framesTotal);
}

} // namespace

// Three iterations are three full passes over the clip; the manual time makes the result
// milliseconds of CPU per frame, not per pass.
BENCHMARK(PlayerDecode)->Name("mjpeg1080/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegDecode)->Name("mjpeg1080/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
