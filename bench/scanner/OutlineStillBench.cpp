// One pass of the outline thread on a 1080p frame: the outline search plus the
// still-page motion test (goal under 10 ms; a pass runs every 100 ms). The
// reference is the capture library's outline search on the same frame.
#include "DeskScenes.h"
#include "PageScenes.h"

#include "scanner_core/OutlineSearch.h"
#include "scanner_core/StillPageTrigger.h"

#include <capture/PageOutline.h>
#include <imaging/RasterImage.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

QImage frame1080()
{
    scenes::PageScene s;
    s.frame = QSize(1920, 1080);
    s.page = QSizeF(640, 880);
    s.angle = 7.0;
    s.unevenLight = true;
    return scenes::drawScene(s).image;
}

void BM_OutlineSearch1080p(benchmark::State &state)
{
    const QImage frame = frame1080();
    QPoint c[4];
    float angle = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner::findDocumentOutline(frame, c, &angle));
}
BENCHMARK(BM_OutlineSearch1080p)->Unit(benchmark::kMillisecond);

void BM_OutlineAndStillPass1080p(benchmark::State &state)
{
    const QImage frame = frame1080();
    scanner::MotionTest motion;
    scanner::StillPageTrigger trigger;
    motion.compare(frame);
    QPoint c[4];
    float angle = 0;
    double fill = 0;
    for (auto _ : state) {
        const bool found = scanner::findDocumentOutline(frame, c, &angle, &fill);
        const int n = motion.compare(frame);
        const bool fire = trigger.feed(n > 0);
        benchmark::DoNotOptimize(found && fire &&
                                 scanner::outlineAreaTriggers(scanner::measuredOutlineArea(c), 1920, 1080));
    }
}
BENCHMARK(BM_OutlineAndStillPass1080p)->Unit(benchmark::kMillisecond);

// The same pass as the outline thread makes it, on every desk kind: where the
// contrast step finds no page the paper steps run too (the slowest case).
void BM_WatchPassOnDesk1080p(benchmark::State &state)
{
    // The page's text is drawn with a font: that needs the application.
    static int argc = 1;
    static char name[] = "scanner_outline_still_bench";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    desks::Still s;
    s.desk = static_cast<desks::Desk>(state.range(0));
    s.frame = QSize(1920, 1080);
    s.tilt = 4.0;
    s.angle = 5.0;
    s.jpegQuality = 85;
    const QImage frame = desks::drawStill(s).image;
    scanner::AutoScanWatch watch;
    watch.pass(frame, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(watch.pass(frame, true).snap);
    state.SetLabel(desks::deskName(s.desk));
}
BENCHMARK(BM_WatchPassOnDesk1080p)
    ->Arg(int(desks::Desk::Dark))
    ->Arg(int(desks::Desk::Wood))
    ->Arg(int(desks::Desk::Grey))
    ->Arg(int(desks::Desk::White))
    ->Arg(int(desks::Desk::Cloth))
    ->Arg(int(desks::Desk::Pattern))
    ->Unit(benchmark::kMillisecond);

void BM_CaptureLibraryOutline1080p(benchmark::State &state)
{
    const QImage rgb = frame1080().convertToFormat(QImage::Format_RGB888);
    RasterImage img(1920, 1080, 24);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar *in = rgb.constScanLine(y);
        uchar *out = img.pixelBits(uint32_t(rgb.height() - 1 - y));
        for (int x = 0; x < rgb.width(); ++x) {  // RGB to BGR, bottom-up rows
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    int corners[8];
    float angle = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(capture::detectPageOutline(img, corners, &angle));
}
BENCHMARK(BM_CaptureLibraryOutline1080p)->Unit(benchmark::kMillisecond);

}  // namespace
