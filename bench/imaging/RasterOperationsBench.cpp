// Area shrinking, kernel resampling and interpolated rotation against OpenCV,
// both on one thread.
#include <imaging/RasterImage.h>

#include <benchmark/benchmark.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Compares RasterImage's area shrink, cubic enlargement and bilinear rotation with the matching
// OpenCV calls. Both sides start from the same synthetic picture: ours uses it directly, while the
// references get it through frameMat, which also limits OpenCV to one thread. Inputs are prepared
// before each loop, and outputs are created inside it, so allocating the result is timed on both
// sides.
RasterImage frame(int w, int h)
{
    RasterImage img{uint32_t(w), uint32_t(h), 24};
    uint32_t s = 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.pixelBits(uint32_t(y));
        for (int x = 0; x < 3 * w; ++x) {
            s = s * 1664525u + 1013904223u;
            // x counts bytes, so x / 3 is the pixel column and the three channels share one
            // gradient, plus noise from 0 to 7. The cast wraps: at the far corner of 1920x1080 the
            // gradient is (1919 + 1079) / 4 = 749, stored as 237 before noise.
            row[x] = uint8_t((x / 3 + y) / 4 + (s >> 29));
        }
    }
    return img;
}

// Every reference case starts here: OpenCV runs on one thread, as ours does
// (OPENCV_FOR_THREADS_NUM has no effect on Debian's build).
cv::Mat frameMat(int w, int h)
{
    cv::setNumThreads(1);
    RasterImage img = frame(w, h);
    // Rows are copied by index, y to y, so the Mat has the same row order as the RasterImage;
    // going through both row pointers allows for different strides.
    cv::Mat m(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y)
        std::copy(img.pixelBits(uint32_t(y)), img.pixelBits(uint32_t(y)) + 3 * w, m.ptr<uint8_t>(y));
    return m;
}

void shrinkOurs(benchmark::State& state)
{
    RasterImage img = frame(1920, 1080);
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        RasterImage out(0);
        benchmark::DoNotOptimize(img.shrinkAreaAverage(640, 360, &out));
    }
}

void shrinkRef(benchmark::State& state)
{
    const cv::Mat src = frameMat(1920, 1080);
    // Must be read after frameMat, which has just set the count to one.
    state.counters["work_threads"] = cv::getNumThreads();
    for (auto _ : state) {
        cv::Mat out;
        // Both sides shrink by exactly 3 in each direction, so here an output pixel is the mean of
        // a 3x3 block of source pixels.
        cv::resize(src, out, cv::Size(640, 360), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(out.data);
    }
}

void enlargeOurs(benchmark::State& state)
{
    RasterImage img = frame(640, 360);
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        RasterImage out(0);
        benchmark::DoNotOptimize(img.resample(1920, 1080, RasterImage::Interpolation::GeneralCubic, &out));
    }
}

void enlargeRef(benchmark::State& state)
{
    const cv::Mat src = frameMat(640, 360);
    state.counters["work_threads"] = cv::getNumThreads();
    for (auto _ : state) {
        cv::Mat out;
        // The enlargement is 3 times in each direction, from 640x360 to 1920x1080, the reverse of
        // the shrink sizes.
        cv::resize(src, out, cv::Size(1920, 1080), 0, 0, cv::INTER_CUBIC);
        benchmark::DoNotOptimize(out.data);
    }
}

void rotateOurs(benchmark::State& state)
{
    RasterImage img = frame(1280, 720);
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        RasterImage out(0);
        benchmark::DoNotOptimize(img.rotate(15.0f, RasterImage::Interpolation::Bilinear,
                                            RasterImage::OutsideRule::FixedColour, dib::RGBQUAD{0, 0, 0, 0}, true,
                                            &out));
    }
}

void rotateRef(benchmark::State& state)
{
    const cv::Mat src = frameMat(1280, 720);
    // The centre is half of 1280x720 and the scale is 1. The matrix is computed once, outside the
    // timed loop.
    const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(640.0f, 360.0f), 15.0, 1.0);
    state.counters["work_threads"] = cv::getNumThreads();
    for (auto _ : state) {
        cv::Mat out;
        // The output keeps the source size, so turned corners are cut off. Uncovered pixels take
        // the default border value of zero, matching the black RGBQUAD passed in our case.
        cv::warpAffine(src, out, m, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(out.data);
    }
}

} // namespace

BENCHMARK(shrinkOurs)->Name("areaShrink1080to360/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(shrinkRef)->Name("areaShrink1080to360/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(enlargeOurs)->Name("cubic360to1080/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(enlargeRef)->Name("cubic360to1080/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(rotateOurs)->Name("rotateBilinear720/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(rotateRef)->Name("rotateBilinear720/ref")->Unit(benchmark::kMillisecond);
