// The virtual camera's first frame with 30 phone photos (4000x3000 JPEG) as its
// pictures: open, start, one frame at 1280x720. The reference decodes the first
// photo alone with OpenCV and fits it to the frame, the least work a first
// frame needs. Both on one OpenCV thread.
#include "capture/Errors.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes blurred-noise photos to a temporary folder once per process, then times the camera's path
// from configuration to one delivered frame against a plain decode and shrink. Both benchmarks
// fetch the photos before their timed loop, so whichever runs first makes them untimed. An empty
// file list is the sign that the set-up failed, and both then skip. The folder belongs to Photos,
// whose destructor deletes it and ignores errors.
struct Photos {
    ~Photos()
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::vector<std::string> files;
};

const Photos& photos()
{
    // Returned by reference and never copied, since a copy's destructor would delete the folder
    // while the list is still in use.
    static Photos out;  // filled in place, removed at exit
    static const bool made = [] {
        char pattern[] = "/tmp/virtualcamera-bench-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        if (!dir) return false;
        // Stored before any picture is written, so a failure halfway still leaves the destructor a
        // folder to remove.
        out.dir = dir;
        cv::Mat photo(3000, 4000, CV_8UC3);
        cv::RNG rng(7);
        for (int i = 0; i < 30; ++i) {
            rng.fill(photo, cv::RNG::UNIFORM, 60, 200);
            cv::GaussianBlur(photo, photo, {0, 0}, 6);
            // The last channel falls by 5 per photo, from 240 to 95 at i = 29, so the rectangles
            // differ in colour.
            cv::rectangle(photo, {600, 400, 2800, 2200}, cv::Scalar(240, 240, 240 - 5 * i), cv::FILLED);
            const std::string f = out.dir + "/photo" + std::to_string(i) + ".jpg";
            if (!cv::imwrite(f, photo, {cv::IMWRITE_JPEG_QUALITY, 90})) return false;
            out.files.push_back(f);
        }
        return true;
    }();
    // A failed write leaves the earlier names in the list; clearing it makes a partial set count
    // as none.
    if (!made) out.files.clear();
    return out;
}

struct NullSink : capture::FrameSink {
    void onSample(const uint8_t*, size_t, int, int) override { ++frames; }
    int frames = 0;
};

void FirstFrame30Photos_ours(benchmark::State& state)
{
    cv::setNumThreads(1);
    const Photos& p = photos();
    if (p.files.empty()) return state.SkipWithError("cannot write the photos");
    for (auto _ : state) {
        capture::VirtualCameraConfig c;
        c.pictureFiles = p.files;
        capture::VirtualCamera::configure({c});
        capture::VirtualCamera::setDeterministic(true);
        capture::DeviceEntry e;
        e.node = capture::VirtualCamera::node(0);
        int err = 0;
        auto dev = capture::VirtualCamera::backend()->open(e, &err);
        // The null test comes first, so setFormat is not called on a device that failed to open.
        if (!dev || dev->setFormat({capture::subtype::MJPG, 1280, 720, -1}) != capture::kOk)
            return state.SkipWithError("cannot open the virtual camera");
        NullSink sink;
        dev->start(&sink);
        capture::VirtualCamera::pushFrame(0);
        dev->stop();
        // One push must give exactly one sample; any other count ends the run with an error.
        if (sink.frames != 1) return state.SkipWithError("no frame");
    }
    state.counters["work_threads"] = 1;
}

void FirstFrame30Photos_ref(benchmark::State& state)
{
    cv::setNumThreads(1);
    const Photos& p = photos();
    if (p.files.empty()) return state.SkipWithError("cannot write the photos");
    for (auto _ : state) {
        const cv::Mat full = cv::imread(p.files.front(), cv::IMREAD_COLOR);
        cv::Mat frame;
        // 720 / 3000 = 0.24 and 4000 * 0.24 = 960, so the photo fills the frame's height and keeps
        // its 4:3 shape.
        cv::resize(full, frame, {960, 720}, 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(frame.data);
    }
    state.counters["work_threads"] = cv::getNumThreads();
}

}  // namespace

BENCHMARK(FirstFrame30Photos_ours)->Name("FirstFrame30Photos/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame30Photos_ref)->Name("FirstFrame30Photos/ref")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
