// The cost of an engine frame with 10,000 ticking components, as a ratio against a plain loop
// that makes the same virtual call on the same number of objects, both measured in this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

constexpr int kObjects = 10000;

class Ticker : public engine::Component {
public:
    long ticks = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < kObjects; ++i) engine.CreateObject("ticker").AddComponent<Ticker>();
    engine.Step();  // the Start calls stay out of the measurement
    for (auto _ : state) {
        engine.Step();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_EngineFrame);

// Prints the ratio of the engine frame to the plain loop after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto plain = times_.find("BM_PlainVirtualLoop");
        const auto frame = times_.find("BM_EngineFrame");
        if (plain != times_.end() && frame != times_.end() && plain->second > 0.0) {
            std::printf("engine frame / plain virtual loop (%d objects): %.2f\n", kObjects, frame->second / plain->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
