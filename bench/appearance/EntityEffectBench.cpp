// One frame of white hit flashes on 1,000 models with three renderers each, against a bare loop
// that writes the same two properties into as many materials.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "engine/Engine.h"
#include "engine/bundles/Shader.h"
#include "entity/CLogicObjectMan.h"
#include "appearance/EntityEffectComponent.h"

namespace {

constexpr int kModels = 1000;
constexpr int kRenderers = 3;
constexpr int kRepetitions = 5;

// Each call returns a new material, so no two renderers share one. Both properties are set here so
// that the HasProperty checks in the bare loop pass and its writes take place.
std::shared_ptr<engine::Material> RimMaterial() {
    auto mat = std::make_shared<engine::Material>("Body", "ELUM/Character/Standard");
    mat->SetVector("_RimColor", glm::vec4(0.0f));
    mat->SetFloat("_RimPower", 0.0f);
    return mat;
}

// The baseline writes to 1,000 * 3 = 3,000 materials per iteration, as many as the models of the
// twinkle benchmark carry, so the two times can be divided directly.
void BM_BareRimWrites(benchmark::State& state) {
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (int i = 0; i < kModels * kRenderers; ++i) mats.push_back(RimMaterial());
    // The ids are looked up once, outside the timed loop, so the baseline pays for the writes and
    // not for finding names.
    const int color = engine::Shader::PropertyToID("_RimColor");
    const int power = engine::Shader::PropertyToID("_RimPower");
    float p = 1.0f;
    for (auto _ : state) {
        for (auto& m : mats) {
            if (m->HasProperty(color)) m->SetVector(color, glm::vec4(1.0f));
            if (m->HasProperty(power)) m->SetFloat(power, p);
        }
        // The power goes from 1.0 to 1.001 and on, so successive frames do not write the same
        // value.
        p += 0.001f;
        benchmark::ClobberMemory();
    }
}

void BM_TwinkleFrame(benchmark::State& state) {
    engine::Engine engine;
    auto& registry = client::CLogicObjectMan<client::EntityEffectComponent>::Instance();
    // The registry outlives this function, which the library runs more than once, so entries from
    // an earlier run are cleared first.
    registry.Cleanup();
    for (int i = 0; i < kModels; ++i) {
        engine::SceneObject& model = engine.CreateObject("monster");
        for (int r = 0; r < kRenderers; ++r) {
            engine::SceneObject& part = engine.CreateObject("part", &model.GetTransform());
            part.AddComponent<engine::MeshRenderer>().SetSharedMaterial(RimMaterial());
        }
        auto& comp = model.AddComponent<client::EntityEffectComponent>();
        comp.Init();
        registry.Add(&comp);
        // The game clock stands still here, so the flash holds for the whole run.
        comp.StartTwinkleWhite(client::HitTwinkleWhite::MAX_DURATION, 1, 1, 1, 1, 2);
    }
    registry.Tick(0.0f);  // the first frame arranges the copies
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        registry.Tick(0.0f);
        allocations += bench::Allocations() - before;
        ++frames;
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // The engine is a local and ends on return, while the registry was given the addresses of
    // components on its objects, so it has to be emptied before that.
    registry.Cleanup();
}

BENCHMARK(BM_BareRimWrites)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);
BENCHMARK(BM_TwinkleFrame)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

void PrintRatios(const bench::RatioReporter& report) {
    // Google Benchmark adds the repetition count to the name, so the results are looked up as
    // BM_TwinkleFrame/repeats:5.
    const std::string suffix = "/repeats:" + std::to_string(kRepetitions);
    bench::RatioReporter::PrintRatio("twinkle frame / bare property writes (aim at most 2)",
                                     report.GetCpu("BM_TwinkleFrame" + suffix), report.GetCpu("BM_BareRimWrites" + suffix));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
