// Auto-processing of one 3264 x 2448 page (deskew, then the black-and-white
// background stage), the work of a page's job: goal at most 1.5 s. The
// worker variant runs it on a thread while this thread keeps an event loop
// with a 5 ms timer and reports the longest gap between its ticks (goal: the
// GUI thread never waits more than 50 ms). The reference is the plain grey
// conversion and one smooth turn of the same page, what any editor does.
#include "bench/CpuClocks.h"

#include "PageScenes.h"

#include "scanner_core/AutoProcessing.h"
#include "scanner_core/PageMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <cmath>
#include <ctime>

using bench::processCpuMs;
using bench::threadCpuMs;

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
        // As the program sets it at start.
        scanner::keepPageBuffersInHeap();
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

// One page through `run` on this thread; CPU time of the process and of
// this thread per page (equal when nothing else works for it).
template <typename Run>
void measurePages(benchmark::State &state, Run run)
{
    const QImage &page = page3264();
    double process = 0, thread = 0;
    for (auto _ : state) {
        QImage picture = page;
        const double p0 = processCpuMs(), t0 = threadCpuMs();
        run(picture);
        process += processCpuMs() - p0;
        thread += threadCpuMs() - t0;
        benchmark::DoNotOptimize(picture.constBits());
    }
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = process / n;
    state.counters["thread_cpu_ms"] = thread / n;
    // Threads busy on average: the process's CPU time over this thread's.
    state.counters["work_threads"] = thread > 0 ? std::max(1.0, std::round(process / thread)) : 1.0;
}

void BM_AutoProcessPage3264(benchmark::State &state)
{
    measurePages(state, [](QImage &picture) { processPage(picture); });
}
BENCHMARK(BM_AutoProcessPage3264)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeskewStage3264(benchmark::State &state)
{
    measurePages(state, [](QImage &picture) { scanner::autoProcessPicture(scanner::ProcessDeskew, picture); });
}
BENCHMARK(BM_DeskewStage3264)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BlackWhiteStage3264(benchmark::State &state)
{
    measurePages(state, [](QImage &picture) { scanner::autoProcessPicture(scanner::ProcessBlackWhite, picture); });
}
BENCHMARK(BM_BlackWhiteStage3264)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoProcessOnWorkerGuiGap3264(benchmark::State &state)
{
    app();
    const QImage &page = page3264();
    double worstGap = 0;
    double workerCpu = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        QImage picture = page;
        std::thread worker([&] {
            const double t0 = threadCpuMs();
            processPage(picture);
            workerCpu += threadCpuMs() - t0;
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
    state.counters["worker_cpu_ms"] = workerCpu / double(state.iterations());
}
BENCHMARK(BM_AutoProcessOnWorkerGuiGap3264)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReferenceGreyAndTurn3264(benchmark::State &state)
{
    measurePages(state, [](QImage &picture) {
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        picture = grey.transformed(QTransform().rotate(-4.0), Qt::SmoothTransformation);
    });
}
BENCHMARK(BM_ReferenceGreyAndTurn3264)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

