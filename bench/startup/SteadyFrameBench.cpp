// Steady frames of the whole sample game, booted as the client program boots it without the
// update: frames 450 to 2400 of a boot, well past "StartGame", while the sample's own scripts play
// on (timers, labels, weather, the field's blocks). The aim is that none of them allocates: the
// report gives the allocations over the run ("allocs", "allocs_per_frame") and how many of the
// frames made any ("frames_allocating"), and the run is an error when the game does not get that
// far. What it measures is the count: no other program plays the same frames, so no time ratio
// is claimed for them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "SampleBoot.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMostFramesToStart = 2000;
constexpr int kSteadyFrom = 450;
constexpr int kSteadyTo = 2400;

void SteadyFrames(benchmark::State& state, const fs::path& runDir) {
    bench::SampleBoot boot(runDir);
    if (boot.RunToStartGame(kMostFramesToStart) < 0) {
        state.SkipWithError("the sample game did not reach StartGame");
        return;
    }
    while (boot.Frames() < kSteadyFrom && boot.Step()) {
    }
    long long allocated = 0;
    long long frames = 0;
    long long framesAllocating = 0;
    bool stopped = false;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        stopped = stopped || !boot.Step();
        const long long made = bench::Allocations() - before;
        allocated += made;
        framesAllocating += made != 0 ? 1 : 0;
        ++frames;
    }
    state.counters["allocs"] = static_cast<double>(allocated);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (stopped || boot.Frames() < kSteadyTo) {
        state.SkipWithError("the sample game stopped playing before its steady frames ended");
    } else {
        std::fprintf(stderr, "%lld allocations in %lld of %lld steady frames of the sample\n", allocated,
                     framesAllocating, frames);
    }
}

// One boot, every steady frame of it timed and counted once.
void BM_SteadyFrame(benchmark::State& state) {
    const fs::path runDir = bench::FreshRunDir("steady-frame-bench");
    SteadyFrames(state, runDir);
    std::error_code error;
    fs::remove_all(runDir, error);
}

BENCHMARK(BM_SteadyFrame)->Iterations(kSteadyTo - kSteadyFrom)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter&) {}, [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    });
}
