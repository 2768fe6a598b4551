// Auto Process (deskew, frame cut, grey background) on a 3264x2448 capture of
// a text page turned 2.5 degrees on a dark desk, against the unpaper program
// deskewing and cleaning the same page with its default filters. Both read
// the capture from a PPM file and write their result as PPM; both work on one
// thread; time is wall time per page (unpaper's start-up included). The
// counter cpu_ms is the CPU time per page (ours: this process; unpaper: the
// child process), the fairer figure when the machine is busy.
#include "bench/CpuClocks.h"

#include "TestPage.h"
#include "presenter/AfterCapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <ctime>

using bench::processCpuMs;
using bench::childrenCpuMs;

namespace {

struct Capture {
    Capture()
    {
        const QImage page = testpage::renderPage(QSize(1750, 2270), 44);
        const QImage photo = testpage::photograph(page, 2.5, QSize(3264, 2448));
        path = dir.path() + "/capture.ppm";
        ok = photo.save(path, "PPM");
    }
    QTemporaryDir dir;
    QString path;
    bool ok = false;
};

const Capture &capture()
{
    static const Capture c;
    return c;
}

void AutoProcessPage(benchmark::State &state)
{
    state.counters["work_threads"] = 1;
    const Capture &c = capture();
    if (!c.ok) {
        state.SkipWithError("capture not written");
        return;
    }
    const QString out = c.dir.path() + "/ours.ppm";
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpu0 = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        QImage picture(c.path, "PPM");
        const aftercapture::Result r = aftercapture::autoProcess(aftercapture::AutoProcessAll, picture);
        const bool saved = picture.save(out, "PPM");
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        cpu += processCpuMs() - cpu0;
        if (r.outcome != aftercapture::Outcome::Done || !saved) {
            state.SkipWithError("Auto Process failed");
            return;
        }
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
}

void UnpaperPage(benchmark::State &state)
{
    state.counters["work_threads"] = 1;
    const Capture &c = capture();
    const QString unpaper = QStandardPaths::findExecutable("unpaper");
    if (unpaper.isEmpty() || !c.ok) {
        state.SkipWithError("unpaper is not installed (package unpaper)");
        return;
    }
    const QString out = c.dir.path() + "/ref.ppm";
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpu0 = childrenCpuMs();
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(unpaper, {"--overwrite", "--quiet", c.path, out});
        const bool finished = process.waitForFinished(600000);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        cpu += childrenCpuMs() - cpu0;
        if (!finished || process.exitCode() != 0) {
            state.SkipWithError("unpaper failed");
            return;
        }
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
}

}  // namespace

BENCHMARK(AutoProcessPage)->Name("autoprocess3264/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(UnpaperPage)->Name("autoprocess3264/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt spreads large picture conversions over its pool: one thread keeps
    // the comparison with the single-threaded program fair.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
