// One frame's update of N float tweens against a plain loop that computes the same eased lerps
// into an array, and the heap allocations of a warm frame (counted by the shared bench allocation
// counter) and of the first tween of each kind.
#include <memory>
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

// The first tween of every plain kind on a new manager, eased (one with callbacks), run, killed and
// recycled: what a camera's first glide of the session does in the middle of play. An error when
// it allocates.
void FirstTweenOfEachKind(benchmark::State& state) {
    float f = 0.0f;
    glm::vec2 v2(0.0f);
    glm::vec3 v3(0.0f);
    glm::vec4 v4(0.0f);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    engine::Engine engine;
    long long allocated = 0;
    long long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tweens = std::make_unique<engine::tween::TweenManager>(engine);
        state.ResumeTiming();
        const long long before = bench::Allocations();
        using engine::tween::Ease;
        tweens->To([&f] { return f; }, [&f](const float& x) { f = x; }, 1.0f, 0.1f).SetEase(Ease::OutCirc);
        tweens->To([&v2] { return v2; }, [&v2](const glm::vec2& x) { v2 = x; }, glm::vec2(1.0f), 0.1f).SetEase(Ease::OutCirc);
        tweens->To([&v3] { return v3; }, [&v3](const glm::vec3& x) { v3 = x; }, glm::vec3(1.0f), 0.1f)
            .SetEase(Ease::OutCirc)
            .OnUpdate([&v3] { v3.y = 0.0f; })
            .OnComplete([&f] { f = 0.0f; });
        tweens->To([&v4] { return v4; }, [&v4](const glm::vec4& x) { v4 = x; }, glm::vec4(1.0f), 0.1f).SetEase(Ease::OutCirc);
        tweens->To([&q] { return q; }, [&q](const glm::quat& x) { q = x; }, glm::quat(0.0f, 0.0f, 1.0f, 0.0f), 0.1f)
            .SetEase(Ease::OutCirc);
        tweens->ToRotation([&q] { return q; }, [&q](const glm::quat& x) { q = x; }, glm::vec3(0.0f, 90.0f, 0.0f), 0.1f)
            .SetEase(Ease::Linear);
        tweens->NewSequence();
        tweens->Update(kStep, kStep);
        tweens->KillAll();
        tweens->Update(kStep, kStep);
        allocated += bench::Allocations() - before;
        ++rounds;
        state.PauseTiming();
        if (tweens->PooledCount() != 7) state.SkipWithError("the killed tweens did not go back to the pool");
        tweens.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(f);
    state.counters["allocs_per_round"] = rounds > 0 ? static_cast<double>(allocated) / static_cast<double>(rounds) : 0.0;
    if (allocated != 0) state.SkipWithError("the first tween of a kind allocated");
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
BENCHMARK(FirstTweenOfEachKind);

}  // namespace
