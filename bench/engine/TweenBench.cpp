// One frame's update of N float tweens against a plain loop that computes the same eased lerps
// into an array, and the heap allocations of a warm frame (counted by the shared bench allocation counter).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "AllocationCounter.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;
// Long enough that no tween ends while the benchmark runs.
constexpr float kDuration = 1.0e7f;

void TweenUpdate(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    engine::Engine engine;
    engine::tween::TweenManager tweens(engine);
    std::vector<float> values(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](const float& x) { *v = x; }, static_cast<float>(i), kDuration);
    }
    for (int warm = 0; warm < 3; ++warm) tweens.Update(kStep, kStep);
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        tweens.Update(kStep, kStep);
        ++frames;
    }
    const long long allocated = bench::Allocations() - before;
    benchmark::DoNotOptimize(values.data());
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    if (allocated != 0) state.SkipWithError("a warm tween frame allocated");
}

// The same work by hand: elapsed time, the default ease, the lerp into the array.
void PlainLoop(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count, 0.0f), starts(count, 0.0f), ends(count);
    std::vector<double> elapsed(count, 0.0);
    for (size_t i = 0; i < count; ++i) ends[i] = static_cast<float>(i);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            elapsed[i] += kStep;
            const float t = static_cast<float>(elapsed[i] / kDuration);
            const float eased = engine::tween::Evaluate(engine::tween::Ease::OutQuad, t);
            values[i] = starts[i] + (ends[i] - starts[i]) * eased;
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
}

BENCHMARK(TweenUpdate)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(PlainLoop)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
