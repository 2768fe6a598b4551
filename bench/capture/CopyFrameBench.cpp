// Copying the newest 1920x1080 frame out of the capture manager, against a plain
// memcpy of the same bytes.

#include "capture/CaptureManager.h"
#include "capture/ConsoleSink.h"
#include "capture/VirtualCamera.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace capture;

namespace {

// Times copying one 1080p frame out of a CaptureManager against memcpy over the same number of
// bytes. A single fixture, built by whichever case runs first, silences the console, opens the
// virtual camera and pushes one frame. The cases then share its manager and target buffer, so each
// pass copies that same frame.
class Quiet : public ConsoleSink {
public:
    void consoleLine(const std::string&) override {}
    void debugText(const std::string&) override {}
};

struct Fixture {
    Fixture()
    {
        // The manager member is already constructed here, so the sink and backend only have to be
        // in place before openCamera.
        setConsoleSink(std::make_shared<Quiet>());
        setActiveBackend(VirtualCamera::backend());
        VirtualCamera::setDeterministic(true);
        manager.setStillBranch(false);
        ok = manager.openCamera(0, 1920, 1080) && VirtualCamera::pushFrame(0);
        bytes = size_t(manager.frameByteCount(0));
        // Filling both buffers touches their pages now, so page faults do not land in the first
        // timed copy.
        target.assign(bytes, 0);
        source.assign(bytes, 1);
    }
    CaptureManager manager;
    bool ok = false;
    size_t bytes = 0;
    std::vector<uint8_t> target, source;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void copyOurs(benchmark::State& state, bool swap, bool flip)
{
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("virtual camera did not open");
        return;
    }
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        // The target stride is 5760 bytes, three per pixel with no row padding.
        f.manager.copyLatestFrame(0, f.target.data(), 1920 * 3, f.target.size(), swap, flip);
        benchmark::DoNotOptimize(f.target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

void copyRef(benchmark::State& state)
{
    Fixture& f = fixture();
    state.counters["work_threads"] = 1;
    for (auto _ : state) {
        std::memcpy(f.target.data(), f.source.data(), f.bytes);
        benchmark::DoNotOptimize(f.target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

}  // namespace

BENCHMARK_CAPTURE(copyOurs, plain, false, false)->Name("copy1080/ours");
// The same memcpy is registered beside each variant so that each pair shares a name prefix; the
// reference itself neither swaps nor flips.
BENCHMARK(copyRef)->Name("copy1080/ref");
BENCHMARK_CAPTURE(copyOurs, flip, false, true)->Name("copy1080flip/ours");
BENCHMARK(copyRef)->Name("copy1080flip/ref");
BENCHMARK_CAPTURE(copyOurs, swap, true, false)->Name("copy1080swap/ours");
BENCHMARK(copyRef)->Name("copy1080swap/ref");
BENCHMARK_CAPTURE(copyOurs, both, true, true)->Name("copy1080swapflip/ours");
BENCHMARK(copyRef)->Name("copy1080swapflip/ref");
