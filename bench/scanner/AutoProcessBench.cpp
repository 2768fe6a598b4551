// Auto-processing of one 3264 x 2448 page (deskew, then the black-and-white
// background stage), the work of a page's job: goal at most 1.5 s. The
// worker variant runs it on a thread while this thread keeps an event loop
// with a 5 ms timer and reports the longest gap between its ticks (goal: the
// GUI thread never waits more than 50 ms). The reference is the plain grey
// conversion and one smooth turn of the same page, what any editor does.
#include "PageScenes.h"

#include "scanner_core/AutoProcessing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "scanner_auto_process_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

const QImage &page3264()
{
    static const QImage page = [] {
        scenes::PageScene s;
        s.frame = QSize(3264, 2448);
        s.page = QSizeF(1600, 2150);
        s.angle = 4.0;
        s.unevenLight = true;
        return scenes::drawScene(s).image;
    }();
    return page;
}

void processPage(QImage &picture)
{
    scanner::autoProcessPicture(scanner::ProcessDeskew, picture);
    scanner::autoProcessPicture(scanner::ProcessBlackWhite, picture);
}

void BM_AutoProcessPage3264(benchmark::State &state)
{
    const QImage &page = page3264();
    for (auto _ : state) {
        QImage picture = page;
        processPage(picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_AutoProcessPage3264)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoProcessOnWorkerGuiGap3264(benchmark::State &state)
{
    app();
    const QImage &page = page3264();
    double worstGap = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        QImage picture = page;
        std::thread worker([&] {
            processPage(picture);
            done = true;
        });
        QEventLoop loop;
        QElapsedTimer since;
        since.start();
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.restart());
            if (done)
                loop.quit();
        });
        tick.start();
        loop.exec();
        worker.join();
        worstGap = std::max(worstGap, double(longest));
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["gui_max_gap_ms"] = worstGap;
}
BENCHMARK(BM_AutoProcessOnWorkerGuiGap3264)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReferenceGreyAndTurn3264(benchmark::State &state)
{
    const QImage &page = page3264();
    for (auto _ : state) {
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        benchmark::DoNotOptimize(grey.transformed(QTransform().rotate(-4.0), Qt::SmoothTransformation).constBits());
    }
}
BENCHMARK(BM_ReferenceGreyAndTurn3264)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

