// A steady frame of a scene of 1,000 and of 10,000 objects (four cameras among them, drawn by the
// camera pass) whose scripts look up two objects by name, one by its path from a root, and the
// main camera every frame, as the sample's do. Against it, the same frame of the same scene whose script holds those three from
// its first frame on and reads them through handles: what the look-ups would cost if they were
// free. Both engines step in turn in each iteration. Reported: "ratio", the searching frame over
// the holding one (it should not grow with the scene), and the allocations each frame makes: none
// once the scene is steady, or the run is an error. A last case casts a component to classes met
// for the first time after the types are registered, and is an error when that allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>

#include "engine/ComponentCast.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/physics/Camera.h"
#include "engine/render/CameraRenderPass.h"
#include "engine/render/MainCamera.h"
#include "AllocationCounter.h"
#include "RatioReporter.h"

namespace {

struct Found {
    engine::Handle<engine::SceneObject> ui;
    engine::Handle<engine::SceneObject> canvas;
    engine::Handle<engine::SceneObject> item;
    engine::Handle<engine::Camera> main;
};

class Looker : public engine::Component {
public:
    bool holds = false;
    Found found;

protected:
    void Update() override {
        if (holds && found.ui.Get() != nullptr) {
            benchmark::DoNotOptimize(found.ui.Get());
            benchmark::DoNotOptimize(found.canvas.Get());
            benchmark::DoNotOptimize(found.item.Get());
            benchmark::DoNotOptimize(found.main.Get());
            return;
        }
        const engine::SceneManager& scenes = GetEngine().GetSceneManager();
        found.ui = scenes.FindObject("UICamera");
        found.canvas = scenes.FindObject("UIRootCanvas");
        found.item = scenes.FindObject("Group4/Item7");
        found.main = engine::FindMainCamera(GetEngine());
        benchmark::DoNotOptimize(found.main.Get());
    }
};

void Populate(engine::Engine& engine, int64_t objects, bool holds) {
    for (int i = 0; i < 4; ++i) {
        auto& camera = engine.CreateObject(i == 0 ? "Main Camera" : i == 1 ? "UICamera" : "Camera" + std::to_string(i));
        if (i == 0) camera.SetTag(engine::kMainCameraTag);
        camera.AddComponent<engine::Camera>().SetDepth(static_cast<float>(4 - i));
    }
    // Roots of ten children each, the canvas last of all, so a search by walking meets every one.
    for (int64_t i = 4; i + 11 <= objects; i += 11) {
        auto& root = engine.CreateObject("Group" + std::to_string(i));
        for (int c = 0; c < 10; ++c) engine.CreateObject("Item" + std::to_string(c), &root.GetTransform());
    }
    engine.CreateObject("UIRootCanvas");
    engine.CreateObject("Scripts").AddComponent<Looker>().holds = holds;
}

void BM_SteadyFrameWithLookups(benchmark::State& state) {
    engine::Engine searching;
    engine::Engine holding;
    Populate(searching, state.range(0), false);
    Populate(holding, state.range(0), true);
    const auto searchingPass = engine::CameraRenderPass::Install(searching);
    const auto holdingPass = engine::CameraRenderPass::Install(holding);
    for (int i = 0; i < 3; ++i) {
        searching.Step();
        holding.Step();
    }
    long long allocations = 0;
    bench::TimeSideBySide(
        state, 1.0, "holding", "searching", [&] { holding.Step(); },
        [&] {
            const long long before = bench::Allocations();
            searching.Step();
            allocations += bench::Allocations() - before;
        });
    engine::CameraRenderPass::Uninstall(searching, searchingPass);
    engine::CameraRenderPass::Uninstall(holding, holdingPass);
    state.counters["allocs_per_frame"] =
        state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0;
    if (allocations > 0) state.SkipWithError("a steady frame of look-ups allocated");
}
BENCHMARK(BM_SteadyFrameWithLookups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Classes nothing casts a component to before the case below: each cast to one is its first.
template <int N>
struct Probe {
    virtual ~Probe() = default;
};

template <int... N>
long long FirstCasts(engine::Component& component, std::integer_sequence<int, N...>) {
    const long long before = bench::Allocations();
    (benchmark::DoNotOptimize(engine::ComponentCast<Probe<N>>(&component)), ...);
    return bench::Allocations() - before;
}

// The first look-up of a component by a class, met in the middle of play once the component
// types are registered and the cast tables given their room: an error when one allocates.
void BM_FirstCastsAfterRegistration(benchmark::State& state) {
    engine::Engine engine;
    engine::Camera& camera = engine.CreateObject("Probed").AddComponent<engine::Camera>();
    engine::ReserveComponentCasts(engine::ComponentTypeRegistry::Instance().Count());
    long long allocations = 0;
    for (auto _ : state) allocations += FirstCasts(camera, std::make_integer_sequence<int, 32>{});
    state.counters["allocs"] = static_cast<double>(allocations);
    if (allocations > 0) state.SkipWithError("a first cast to a class allocated after the types were registered");
}
BENCHMARK(BM_FirstCastsAfterRegistration)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter&) {
        std::printf("ratio: the searching frame over the holding one; allocs_per_frame: the searching frame's\n");
    });
}
