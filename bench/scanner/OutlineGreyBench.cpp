// The outline search's contrast step on its 1024x768 working picture: the
// boosted grey conversion against the plain per-pixel formula.
#include "scanner_core/OutlineSearch.h"

#include <QImage>

#include <opencv2/core/core_c.h>

#include <benchmark/benchmark.h>

namespace {

// Times two ways from one RGB picture to an 8-bit grey IplImage: the library's single call, and a
// loop that puts each channel through enhancedChannel and then weighs the three. Both build the
// picture before timing starts and create and release the grey image inside the timed loop, so its
// allocation counts on both sides. Pixels depend only on x and y, so both sides read the same
// picture.
QImage workingPicture()
{
    QImage picture(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 3 + y) & 0xff, (x + y * 5) & 0xff, (x * 7 + y * 11) & 0xff));
    return picture;
}

void BM_BoostedGrey_ours(benchmark::State &state)
{
    const QImage picture = workingPicture();
    for (auto _ : state) {
        IplImage *grey = scanner::QImageToEnhancedGrayIplImage(picture);
        benchmark::DoNotOptimize(grey->imageData);
        cvReleaseImage(&grey);
    }
    state.counters["work_threads"] = 1;
}

void BM_BoostedGrey_ref(benchmark::State &state)
{
    const QImage picture = workingPicture();
    for (auto _ : state) {
        IplImage *grey = cvCreateImage(cvSize(picture.width(), picture.height()), IPL_DEPTH_8U, 1);
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            // Rows are widthStep bytes apart, which may include padding, so the width must not be
            // used as the step.
            uchar *row = reinterpret_cast<uchar *>(grey->imageData + size_t(y) * size_t(grey->widthStep));
            for (int x = 0; x < picture.width(); ++x) {
                const int r = scanner::enhancedChannel(qRed(in[x]));
                const int g = scanner::enhancedChannel(qGreen(in[x]));
                const int b = scanner::enhancedChannel(qBlue(in[x]));
                // The weights add up to 32, which the shift divides out: three channels of 200
                // give 6400 >> 5 = 200.
                row[x] = uchar((11 * r + 16 * g + 5 * b) >> 5);
            }
        }
        benchmark::DoNotOptimize(grey->imageData);
        cvReleaseImage(&grey);
    }
    state.counters["work_threads"] = 1;
}

}  // namespace

BENCHMARK(BM_BoostedGrey_ours)->Name("boosted_grey_1024/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostedGrey_ref)->Name("boosted_grey_1024/ref")->Unit(benchmark::kMillisecond);
