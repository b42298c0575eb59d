// Steady frames of the whole sample game, booted as the client program boots it without the
// update: frames 450 to 2400 of a boot, well past "StartGame", while the sample's own scripts play
// on (timers, labels, pointer, sounds, weather, the field's blocks, cut-scenes). A frame is steady
// when it makes and destroys no object, decodes no asset, queues no load, hands none over and opens
// no file; the others change the world, and making what is new is what allocates there. A steady
// frame allocates nothing: what it may need (a label's mesh for its text, a tween kind's first
// pool, a control's listeners, a cast's table) was made with its owner or at start, so any
// allocation counted there ("steady_allocs", over "steady_frames") fails the run. The changing
// frames' allocations are reported beside them ("changing_allocs", "changing_frames"). The run is
// also an error when the game does not get that far or no frame of it was steady. What it
// measures is the count: no other program plays the same frames, so no time ratio is claimed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "SampleBoot.h"
#include "assets/AssetBundleLoadOperation.h"
#include "engine/Log.h"
#include "engine/ObjectTable.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "nilo/FileImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMostFramesToStart = 2000;
constexpr int kSteadyFrom = 450;
constexpr int kSteadyTo = 2400;

// What a frame that changes the world moves; a steady frame leaves all of it as it was.
struct WorldChanges {
    uint64_t made = 0;
    uint64_t destroyed = 0;
    uint64_t decoded = 0;
    uint64_t queued = 0;
    uint64_t completed = 0;
    int bundleOpens = 0;
    uint64_t fileOpens = 0;
    uint64_t loadsQueued = 0;
    uint64_t loadsHandedOver = 0;

    static WorldChanges Now() {
        const engine::AssetBundleSystem& bundles = engine::AssetBundleSystem::Instance();
        return WorldChanges{engine::ObjectTable::MadeCount(), engine::ObjectTable::DestroyedCount(),
                            bundles.AssetsDecoded(),          bundles.RequestsQueued(),
                            bundles.RequestsCompleted(),      bundles.FileOpenCount(),
                            nilo::FileImage_OpensSoFar(),     client::AssetBundleLoadOperation::QueuedSoFar(),
                            client::AssetBundleLoadOperation::HandedOverSoFar()};
    }
    bool operator==(const WorldChanges&) const = default;
};

void SteadyFrames(benchmark::State& state, const fs::path& runDir) {
    bench::SampleBoot boot(runDir);
    if (boot.RunToStartGame(kMostFramesToStart) < 0) {
        state.SkipWithError("the sample game did not reach StartGame");
        return;
    }
    while (boot.Frames() < kSteadyFrom && boot.Step()) {
    }
    long long steadyAllocs = 0;
    long long steadyFrames = 0;
    long long changingAllocs = 0;
    long long changingFrames = 0;
    bool stopped = false;
    for (auto _ : state) {
        const WorldChanges changesBefore = WorldChanges::Now();
        const long long before = bench::Allocations();
        stopped = stopped || !boot.Step();
        const long long made = bench::Allocations() - before;
        if (WorldChanges::Now() == changesBefore) {
            steadyAllocs += made;
            ++steadyFrames;
        } else {
            changingAllocs += made;
            ++changingFrames;
        }
    }
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocs"] = static_cast<double>(steadyAllocs);
    state.counters["changing_frames"] = static_cast<double>(changingFrames);
    state.counters["changing_allocs"] = static_cast<double>(changingAllocs);
    if (stopped || boot.Frames() < kSteadyTo) {
        state.SkipWithError("the sample game stopped playing before its steady frames ended");
    } else if (steadyFrames == 0) {
        state.SkipWithError("no frame of the sample was steady: nothing measured");
    } else {
        std::fprintf(stderr,
                     "\nsteady frames of the sample: %lld allocations in %lld frames; %lld in the %lld frames that "
                     "changed the world\n",
                     steadyAllocs, steadyFrames, changingAllocs, changingFrames);
        if (steadyAllocs != 0) state.SkipWithError("a steady frame of the sample allocated");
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
