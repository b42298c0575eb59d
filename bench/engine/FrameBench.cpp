// The cost of an engine frame per ticking component at 1,000, 10,000 and 100,000 components,
// against a plain loop doing the frame's two passes (Update, then LateUpdate) as virtual calls on
// the same number of heap objects, both measured in this run. After the usual report the program
// prints each frame as a ratio of the plain loop of the same size, and of the frame at 1,000
// components (the per-component cost should stay flat as the scene grows).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "RatioReporter.h"

namespace {

class Ticker : public engine::Component {
public:
    long ticks = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    virtual void LateUpdate() {}
};
// Kept out of line so that the compiler cannot turn the loop's virtual calls into inlined code,
// which the engine's calls into components never are.
struct PlainTicker : PlainBase {
    long ticks = 0;
    [[gnu::noinline]] void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void SetPerComponent(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        for (auto& o : objects) o->LateUpdate();
        benchmark::ClobberMemory();
    }
    SetPerComponent(state);
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) engine.CreateObject("ticker").AddComponent<Ticker>();
    engine.Step();  // the Start calls stay out of the measurement
    for (auto _ : state) {
        engine.Step();
        benchmark::ClobberMemory();
    }
    SetPerComponent(state);
}

BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000);

void PrintRatios(const bench::RatioReporter& report) {
    const double small = report.PerItem("BM_EngineFrame/1000");
    for (const char* size : {"1000", "10000", "100000"}) {
        const double plain = report.PerItem(std::string("BM_PlainVirtualLoop/") + size);
        const double frame = report.PerItem(std::string("BM_EngineFrame/") + size);
        if (plain > 0.0 && frame > 0.0 && small > 0.0) {
            std::printf("%6s components: frame %.2f ns each, %.2f of the plain loop, %.2f of the frame at 1000\n",
                        size, frame, frame / plain, frame / small);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
