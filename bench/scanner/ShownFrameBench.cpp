// CPU time to paint one new 2592x1944 camera frame into a view that shrinks
// it to 1000 pixels wide with smooth pixmap painting on (the live view's fit
// to the window): the scene's shown frame (one shrink per frame, then an
// unscaled paint) against the plain road, one filtered QPainter draw of the
// whole frame.
#include "scanner/ShownFrame.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QTransform>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrameWidth = 2592;
constexpr int kFrameHeight = 1944;
constexpr double kScale = 1000.0 / kFrameWidth;

// A desk with a turned page and lines of print.
QImage cameraFrame()
{
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB888);
    frame.fill(QColor(0, 200, 0));
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kFrameWidth / 2.0, kFrameHeight / 2.0);
    p.rotate(4.0);
    p.fillRect(QRectF(-700, -900, 1400, 1800), QColor(248, 248, 246));
    p.setPen(QPen(QColor(40, 40, 40), 6));
    for (int i = 0; i < 40; ++i)
        p.drawLine(QPointF(-600, -800 + i * 40), QPointF(500 - (i * 37) % 300, -800 + i * 40));
    return frame;
}

QImage viewTarget()
{
    QImage target(int(kFrameWidth * kScale) + 40, int(kFrameHeight * kScale) + 40, QImage::Format_RGB32);
    target.fill(Qt::white);
    return target;
}

void BM_ShownFrame_ours(benchmark::State &state)
{
    QImage frame = cameraFrame();
    QImage target = viewTarget();
    scanner::ShownFrame shown;
    for (auto _ : state) {
        frame.bits();  // a new frame: its cache key changes
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(QTransform::fromTranslate(20.3, 20.6).scale(kScale, kScale));
        shown.paint(&painter, frame);
    }
    if (shown.scalings() != int(state.iterations()))
        state.SkipWithError("not one shrink per frame");
    state.counters["work_threads"] = 1;
}

void BM_ShownFrame_ref(benchmark::State &state)
{
    QImage frame = cameraFrame();
    QImage target = viewTarget();
    for (auto _ : state) {
        frame.bits();
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(QTransform::fromTranslate(20.3, 20.6).scale(kScale, kScale));
        painter.drawImage(QPointF(0, 0), frame);
    }
    state.counters["work_threads"] = 1;
}

// The shrink alone.
void BM_ShrinkFrame_ours(benchmark::State &state)
{
    const QImage frame = cameraFrame();
    const QSize size(1000, 750);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner::shrinkFrame(frame, size));
    state.counters["work_threads"] = 1;
}

// The same size through QImage's own smooth scaling (which splits a large
// picture over the global thread pool: compare on one core).
void BM_ShrinkFrame_ref(benchmark::State &state)
{
    const QImage frame = cameraFrame();
    const QSize size(1000, 750);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    state.counters["work_threads"] = QThreadPool::globalInstance()->maxThreadCount();
}

}  // namespace

BENCHMARK(BM_ShownFrame_ours)->Name("shown_frame_5mp/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShownFrame_ref)->Name("shown_frame_5mp/ref")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShrinkFrame_ours)->Name("shrink_frame_5mp/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShrinkFrame_ref)->Name("shrink_frame_5mp/ref")->Unit(benchmark::kMillisecond)->MinTime(2.0);
