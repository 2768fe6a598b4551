// CPU time per frame of the scanner scene's frame pump at 1920x1080 and at
// 2592x1944: the newest frame pulled from the capture library, turned into
// the shown picture and painted into a view 1024 pixels wide, against the
// plain road a user would compare: the library's copy and one QPainter draw
// of it.
#include "SceneFixture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "scanner_scene_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

struct Deterministic {
    Deterministic() { capture::VirtualCamera::setDeterministic(true); }
    ~Deterministic() { capture::VirtualCamera::setDeterministic(false); }
};

QSize frameOf(const benchmark::State &state)
{
    return QSize(int(state.range(0)), int(state.range(1)));
}

QSize viewOf(const QSize &frame)
{
    return QSize(1024, 1024 * frame.height() / frame.width());
}

void BM_ScenePump_ours(benchmark::State &state)
{
    app();
    const QSize kFrame = frameOf(state);
    const QSize kView = viewOf(kFrame);
    Deterministic deterministic;
    SceneFixture fx;
    DiagramScene &scene = fx.make();
    fx.host->config.Info23 = fx.indexOf(kFrame);
    fx.host->workMode = 0;
    scene.switchMode(0);
    fx.view->resize(kView);
    fx.view->fitToView();
    QImage target(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        capture::VirtualCamera::pushFrame(0);  // the camera's own work
        state.ResumeTiming();
        scene.readFarme();
        QPainter painter(&target);
        fx.view->render(&painter);
    }
    if (scene.frameImage.size() != kFrame)
        state.SkipWithError("the scene did not show frames of the asked size");
    state.counters["work_threads"] = 1;
}

void BM_ScenePump_ref(benchmark::State &state)
{
    app();
    const QSize kFrame = frameOf(state);
    const QSize kView = viewOf(kFrame);
    Deterministic deterministic;
    SceneFixture fx;
    DiagramScene &scene = fx.make();  // opens nothing: only the capture manager is used
    capture::CaptureManager &cam = scene.capture;
    if (!cam.openCamera(0, kFrame.width(), kFrame.height())) {
        state.SkipWithError("no camera");
        return;
    }
    QImage frame(kFrame, QImage::Format_RGB888);
    QImage target(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        capture::VirtualCamera::pushFrame(0);
        state.ResumeTiming();
        if (cam.hasFreshFrame(0))
            cam.copyLatestFrame(0, frame.bits(), size_t(frame.bytesPerLine()), size_t(frame.sizeInBytes()), true,
                                true);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), kView), frame);
    }
    cam.stopDevice(0);
    state.counters["work_threads"] = 1;
}

}  // namespace

BENCHMARK(BM_ScenePump_ours)->Name("scene_pump_1080/ours")->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScenePump_ref)->Name("scene_pump_1080/ref")->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScenePump_ours)->Name("scene_pump_5mp/ours")->Args({2592, 1944})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScenePump_ref)->Name("scene_pump_5mp/ref")->Args({2592, 1944})->Unit(benchmark::kMillisecond)->MinTime(2.0);
