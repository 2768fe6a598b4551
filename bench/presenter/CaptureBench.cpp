// The capture road of the projection camera mode for a 1920x1080 frame: from
// the frame handed to the capture handler to the complete file on disk (name,
// crop check, temporary file, rename, thumbnail, status bar), as JPEG and as
// PNG with the settings' quality 80, against QImage::save of the same frame
// alone. Both on the GUI thread; wall time per picture.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"

#include "pictor_testsupport/PictorTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A photographed page: paper with text bars on a desk, some noise.
QImage frame1080()
{
    QImage img(1920, 1080, QImage::Format_RGB32);
    img.fill(QColor(70, 62, 55));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(960, 540);
    p.rotate(4);
    p.fillRect(QRectF(-600, -480, 1200, 960), QColor(246, 244, 240));
    for (int y = -420; y < 420; y += 28)
        p.fillRect(QRectF(-540, y, 700 + (y * 7) % 300, 10), QColor(30, 30, 30));
    p.fillRect(QRectF(-540, -470, 500, 40), QColor(30, 70, 170));
    p.end();
    quint32 seed = 7;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 29) - 4;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return img;
}

struct Bench {
    Bench()
    {
        fakes.clock.time = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
        window = std::make_unique<MainWindow>(fakes.services());
        window->setWorkModeOnly(6);
        window->config.Info12 = false;
        window->config.Info4 = 80;
        frame = frame1080();
    }
    pictor_test::TempUserFolders folders;
    pictor_test::FakeServices fakes;
    std::unique_ptr<MainWindow> window;
    QImage frame;
};

// Made on first use, gone before the application (a window outliving it
// crashes at exit).
std::unique_ptr<Bench> &benchSlot()
{
    static std::unique_ptr<Bench> b;
    return b;
}

Bench &bench()
{
    std::unique_ptr<Bench> &b = benchSlot();
    if (!b)
        b = std::make_unique<Bench>();
    return *b;
}

void Capture(benchmark::State &state, int formatIndex, const char *suffix)
{
    state.counters["work_threads"] = 1;
    Bench &b = bench();
    b.window->config.T2 = formatIndex;
    const QString path = b.window->workFolder + QStringLiteral("/ZArero092653.") + QLatin1String(suffix);
    for (auto _ : state) {
        QFile::remove(path);
        QElapsedTimer timer;
        timer.start();
        b.window->OnImageCaptured(b.frame);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!QFile::exists(path)) {
            state.SkipWithError("no file written");
            return;
        }
    }
}

void Save(benchmark::State &state, const char *format, const char *suffix)
{
    state.counters["work_threads"] = 1;
    Bench &b = bench();
    const QString path = b.window->workFolder + QStringLiteral("/ref.") + QLatin1String(suffix);
    for (auto _ : state) {
        QFile::remove(path);
        QElapsedTimer timer;
        timer.start();
        const bool ok = b.frame.save(path, format, 80);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!ok) {
            state.SkipWithError("QImage::save failed");
            return;
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(Capture, jpeg, 0, "jpg")->Name("capture1080jpeg/ours")->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, jpeg, "JPG", "jpg")->Name("capture1080jpeg/ref")->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Capture, png, 2, "png")->Name("capture1080png/ours")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, png, "PNG", "png")->Name("capture1080png/ref")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchSlot().reset();
    return 0;
}
