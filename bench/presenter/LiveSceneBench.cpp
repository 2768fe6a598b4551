// The live scene at 1920x1080: frames per second shown, CPU time of this
// process per frame shown, and the latency from a frame's read at the source
// to the paint that shows it (median and worst), for
//   virtual1080: the virtual camera through the scene's own camera path,
//                against reading the same camera with the capture library and
//                drawing each frame with QPainter on one thread;
//   mjpeg1080:   a 30 fps MJPEG stream (made by the ffmpeg program from a lavfi
//                source) played into the scene's renderer item, against
//                decoding it with the ffmpeg program on one thread.
#include "FakeSceneHost.h"

#include "pictor/DiagramScene.h"

#include "capture/FrameSource.h"
#include "capture/VirtualCamera.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>

namespace {

// Length of one run: the loops that show frames are timed against it, and the generated stream (30
// * (4 + 4) = 240 frames) and the frames the ffmpeg reference decodes (30 * 4 = 120) are derived
// from it.
constexpr int kSeconds = 4;

// Adds user and system time. RUSAGE_SELF covers all threads of this process, so decoding and
// delivery threads count too; RUSAGE_CHILDREN covers only children that have ended and been waited
// for. For example 1 s 250000 us of user time and 500000 us of system time give 1.75.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Uses the steady clock, so a change of the system time cannot distort a latency; the values are
// good only for differences.
int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Built on the first call and deliberately kept in a plain pointer, so no static destructor tears
// it down at exit. QApplication keeps a reference to argc and uses argv for its whole life, hence
// the statics.
QApplication &app()
{
    static int argc = 1;
    static char name[] = "presenter_live_scene_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = [] {
        // Qt reads the platform name while the application object is constructed, so this has to
        // be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("SUITE_CAMERA", "virtual");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// An item over the picture that notes when the scene is painted.
class PaintProbe : public QGraphicsItem {
public:
    // Items with a lower Z value are painted first, so the probe's paint comes after the picture
    // under it has been drawn.
    explicit PaintProbe(QRectF rect) : rect_(rect) { setZValue(100); }
    // Covers the whole picture, so a repaint anywhere in it also reaches the probe.
    QRectF boundingRect() const override { return rect_; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Only the first paint after a new frame counts. Repaints without a new frame are ignored,
        // and when two frames arrive before one paint the later read time replaces the earlier, so
        // shown counts pictures painted and not frames delivered.
        if (pendingReadUs_ >= 0) {
            latencies.push_back(nowUs() - pendingReadUs_);
            pendingReadUs_ = -1;
            ++shown;
        }
    }
    // A new frame was taken: it shows at the next paint.
    void frameTaken(int64_t readUs) { pendingReadUs_ = readUs; }

    std::vector<int64_t> latencies;
    int shown = 0;

private:
    QRectF rect_;
    // -1 means that no frame is waiting for its paint.
    int64_t pendingReadUs_ = -1;
};

// CPU and wall time are in seconds, latencies in microseconds. The benchmarks add up one of these
// per iteration and report the sum, so averages are weighted by frames.
struct Measure {
    double cpu = 0;
    double wall = 0;
    int frames = 0;
    std::vector<int64_t> latencies;
};

void report(benchmark::State &state, const Measure &m, int threads)
{
    state.counters["work_threads"] = threads;
    state.counters["frames"] = m.frames;
    // Zero wall time or zero frames must not divide: fps then becomes 0, and the CPU time per
    // frame becomes -1 as a mark that nothing was shown.
    state.counters["fps"] = m.wall > 0 ? m.frames / m.wall : 0;
    state.counters["cpu_per_frame_ms"] = m.frames ? 1000.0 * m.cpu / m.frames : -1;
    if (!m.latencies.empty()) {
        // Sorts a copy because the measure is const. With an even count the upper of the two
        // middle values is taken: index 2 of 4. Without latencies both counters stay absent.
        std::vector<int64_t> sorted = m.latencies;
        std::sort(sorted.begin(), sorted.end());
        state.counters["latency_median_us"] = double(sorted[sorted.size() / 2]);
        state.counters["latency_max_us"] = double(sorted.back());
    }
}

// Runs the event loop for kSeconds while `renderer` shows frames in `view`.
Measure showFor(liveplay::GraphicsItemRenderer *renderer, QGraphicsView &view, PaintProbe &probe,
                const std::function<void()> &start)
{
    // The renderer gives an age, not a time, so the read time is now minus that age. A signal at
    // 1000000 us with an age of 8000 us gives 992000; a paint at 1003000 us then records 11000 us.
    QObject::connect(renderer, &liveplay::GraphicsItemRenderer::frameUpdated, renderer,
                     [&] { probe.frameTaken(nowUs() - renderer->lastFrameLatencyUs()); });
    QEventLoop loop;
    QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
    // Start-up is not timed: the first frame is shown first.
    start();
    QElapsedTimer first;
    first.start();
    // Events have to be processed here, or neither the frame signal nor the paint would arrive.
    // The wait ends at the first shown frame or after 15 s.
    while (probe.shown == 0 && first.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Drops the start-up frame from both the count and the latencies, so that they match the CPU
    // and wall clocks started just below.
    probe.latencies.clear();
    probe.shown = 0;
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    // The quit timer was started before start(), so the counted span is kSeconds less the
    // start-up: a first frame after 0.5 s leaves about 3.5 s. That is why the wall time is
    // measured and not taken from the constant.
    wall.start();
    loop.exec();
    Measure m;
    m.cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
    m.wall = wall.elapsed() / 1000.0;
    m.frames = probe.shown;
    m.latencies = probe.latencies;
    view.viewport()->update();
    return m;
}

void LiveSceneVirtual(benchmark::State &state)
{
    app();
    capture::VirtualCamera::resetToDefault();
    Measure total;
    for (auto _ : state) {
        scene_test::FakeSceneHost host;
        DiagramScene scene(nullptr, nullptr, &host, presenter::CameraInventory::read());
        // ChangeVideoSize takes a row index into the scene's format list and not a size, so the
        // row of 1920x1080 is looked up; -1 means there is none.
        const int index = [&] {
            const presenter::FormatRows &rows = scene.mainFormats().compressed;
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].width == 1920 && rows[i].height == 1080)
                    return i;
            return -1;
        }();
        if (index < 0) {
            state.SkipWithError("the virtual camera lists no 1920x1080");
            return;
        }
        QGraphicsView view(&scene);
        view.resize(1280, 720);
        view.show();
        PaintProbe probe(QRectF(0, 0, 1920, 1080));
        scene.addItem(&probe);
        // Choosing the size is the start action, so the frames come through the scene's own camera
        // code.
        const Measure m = showFor(scene.rendererItem(), view, probe, [&] { scene.ChangeVideoSize(index); });
        // addItem made the scene the owner of a stack object; removing it takes the ownership
        // back, so the scene does not try to delete it.
        scene.removeItem(&probe);
        scene.closeCamara0();
        total.cpu += m.cpu;
        total.wall += m.wall;
        total.frames += m.frames;
        total.latencies.insert(total.latencies.end(), m.latencies.begin(), m.latencies.end());
        // The iteration time is CPU time per shown frame: 2 s of CPU for 100 frames is reported as
        // 20 ms. With no frame shown the whole CPU time stands in, which avoids the division by
        // zero.
        state.SetIterationTime(m.frames ? m.cpu / m.frames : m.cpu);
    }
    report(state, total, 2);
}

// The capture library's frames of the same camera drawn with QPainter into a
// window-sized picture, on this thread only.
void LiveSceneVirtualReference(benchmark::State &state)
{
    app();
    capture::VirtualCamera::resetToDefault();
    Measure total;
    for (auto _ : state) {
        std::string why;
        auto source = capture::FrameSource::open("virtual:0", 1920, 1080, &why);
        if (!source || !source->start()) {
            state.SkipWithError(why.c_str());
            return;
        }
        QImage target(1280, 720, QImage::Format_RGB32);
        // Lets the camera deliver its first frame before the clocks start, so that start-up stays
        // out of the figures here as well.
        source->waitForFrame(5000);
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer wall;
        wall.start();
        Measure m;
        while (wall.elapsed() < kSeconds * 1000) {
            // The short limit brings the loop back to its time check, so a stalled camera cannot
            // hold it much beyond kSeconds.
            if (!source->waitForFrame(100))
                continue;
            // The latency here runs from the end of the wait to the finished drawing: fetching,
            // converting and scaling the picture.
            const int64_t read = nowUs();
            const QImage frame = source->latestImage();
            QPainter painter(&target);
            painter.drawImage(target.rect(), frame.convertToFormat(QImage::Format_RGB32));
            // Ends the painting before the time is taken, so the latency includes all of the
            // drawing.
            painter.end();
            m.latencies.push_back(nowUs() - read);
            ++m.frames;
        }
        m.cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
        m.wall = wall.elapsed() / 1000.0;
        source->stop();
        total.cpu += m.cpu;
        total.wall += m.wall;
        total.frames += m.frames;
        total.latencies.insert(total.latencies.end(), m.latencies.begin(), m.latencies.end());
        state.SetIterationTime(m.frames ? m.cpu / m.frames : m.cpu);
    }
    // The camera's own delivery thread runs as well.
    report(state, total, 2);
}

const QString &mjpegStream()
{
    // Static, so the folder and the stream in it last until the program exits and both MJPEG
    // benchmarks read the same file.
    static QTemporaryDir dir;
    // Made once. A failure is remembered as an empty path and not tried again; both callers test
    // for it and skip.
    static QString path = [] {
        const QString file = dir.filePath(QStringLiteral("mjpeg1080.avi"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-frames:v",
                      QString::number(30 * (kSeconds + 4)), "-c:v", "mjpeg", "-pix_fmt", "yuvj422p", "-q:v", "4",
                      file});
        // waitForFinished also returns false when the program could not be started, so a missing
        // ffmpeg ends up here too.
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            return QString();
        return file;
    }();
    return path;
}

void LiveSceneMjpeg(benchmark::State &state)
{
    app();
    if (mjpegStream().isEmpty()) {
        state.SkipWithError("the ffmpeg program could not make the stream");
        return;
    }
    capture::VirtualCamera::resetToDefault();
    Measure total;
    for (auto _ : state) {
        scene_test::FakeSceneHost host;
        DiagramScene scene(nullptr, nullptr, &host, presenter::CameraInventory());
        QGraphicsView view(&scene);
        view.resize(1280, 720);
        view.show();
        liveplay::GraphicsItemRenderer *renderer = scene.rendererItem();
        // No camera is opened in this run, so the renderer's size, its visibility and the scene
        // rectangle are set by hand.
        renderer->resizeRenderer(1920, 1080);
        renderer->show();
        scene.setSceneRect(0, 0, 1920, 1080);
        view.fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
        PaintProbe probe(QRectF(0, 0, 1920, 1080));
        scene.addItem(&probe);
        liveplay::AVPlayer player;
        player.setRenderer(renderer);
        player.setOptionsForFormat(presenter::cameraOptionsHash(presenter::cameraOptionsText(1920, 1080, 30)));
        // The renderer is attached and the options are set before play, which runs as the start
        // action inside showFor.
        const Measure m = showFor(renderer, view, probe, [&] { player.play(mjpegStream()); });
        player.stop();
        scene.removeItem(&probe);
        total.cpu += m.cpu;
        total.wall += m.wall;
        total.frames += m.frames;
        total.latencies.insert(total.latencies.end(), m.latencies.begin(), m.latencies.end());
        state.SetIterationTime(m.frames ? m.cpu / m.frames : m.cpu);
    }
    report(state, total, 2);
}

// The ffmpeg program decoding the same stream to 32-bit RGB on one thread, at
// the stream's rate; its CPU time per frame.
void LiveSceneMjpegReference(benchmark::State &state)
{
    // Also makes the stream if it does not exist yet, which keeps the encoder's CPU time out of
    // the child times read below.
    if (mjpegStream().isEmpty()) {
        state.SkipWithError("the ffmpeg program could not make the stream");
        return;
    }
    Measure total;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer wall;
        wall.start();
        QProcess ffmpeg;
        // -re reads the input at its own rate, so 120 frames take about 4 s of wall time. The fps
        // figure therefore shows the stream's pace, while the CPU time per frame shows the cost.
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-threads", "1", "-re", "-i", mjpegStream(),
                                                "-frames:v", QString::number(30 * kSeconds), "-pix_fmt", "bgra",
                                                "-f", "null", "-"});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("the ffmpeg program failed");
            return;
        }
        Measure m;
        // The child's time is added to RUSAGE_CHILDREN only once it has been waited for, so this
        // has to follow waitForFinished.
        m.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu0;
        m.wall = wall.elapsed() / 1000.0;
        // Taken from the -frames:v argument, not counted from the output.
        m.frames = 30 * kSeconds;
        total.cpu += m.cpu;
        total.wall += m.wall;
        total.frames += m.frames;
        state.SetIterationTime(m.cpu / m.frames);
    }
    report(state, total, 1);
}

}  // namespace

// Manual time is a few milliseconds of CPU per frame while an iteration lasts seconds. The fixed
// count stops the library from repeating the run until the small manual times add up to its
// minimum.
BENCHMARK(LiveSceneVirtual)->Name("virtual1080/ours")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(LiveSceneVirtualReference)
    ->Name("virtual1080/ref")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LiveSceneMjpeg)->Name("mjpeg1080/ours")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(LiveSceneMjpegReference)
    ->Name("mjpeg1080/ref")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
