// Effects on UI panels.
// Tick: the effect player's per-frame pass over 10, 100 and 1,000 idle UI effects in the same run;
// the cost per effect at 1,000 and at 100 over that at 10 ("tick_per_effect_1000_vs_10",
// "tick_per_effect_100_vs_10") shows whether the pass stays linear.
// Lookup: a Play that reuses the newest effect, which walks the whole list to find it, at the same
// three sizes; the cost per call at 1,000 and 100 over that at 10 ("play_1000_vs_10",
// "play_100_vs_10") shows the walk's growth beside the fixed work of a replay.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "fx/CFxCacheMan.h"
#include "fx/FxComponents.h"
#include "fx/post/GFXConfig.h"
#include "fx/uisfx/UISfxBehaviour.h"
#include "support/FrameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kEffect = R"({"name": "Fx_UIBench", "components": [
  {"type": "FxComponentInfo", "fields": {"FxComponentInfos": [
    {"ParticleSystems": [{"Comp": {"component": "ParticleSystem", "object": "A"}}]}]}}],
  "children": [{"name": "A", "components": [{"type": "ParticleSystem", "fields": {"emission": false}},
                                            {"type": "ParticleSystemRenderer"}]}]})";
const std::string kPath = "Fx_UIBench.prefab";
// Each size is timed in blocks and its fastest block kept: the machine is shared, and a block that
// another process interrupted says nothing about the pass.
constexpr int kBlocks = 20;
constexpr int kTicks = 500;
constexpr int kPlays = 50;
constexpr float kDt = 1.0f / 30.0f;

struct Scene {
  support::FrameHarness h;
  std::shared_ptr<engine::TemplateAsset> asset;
  engine::SceneObject* panel = nullptr;
  std::vector<engine::SceneObject*> targets;

  Scene() {
    client::RegisterFxComponentTypes();
    client::GFXConfig::Instance().Init();
    client::UISfxBehaviour::ResetStatics();
    std::string error;
    asset = std::make_shared<engine::TemplateAsset>(kPath, *engine::ObjectTemplate::Parse(kEffect, error));
    // Loads complete at once: the benchmark measures the player, not the bundle manager.
    client::FxAssetSource::Current().load = [this](std::string_view, std::function<void(engine::Object*)> done) {
      done(asset.get());
    };
    panel = &h.CreateObject("Panel");
    panel->AddComponent<engine::ui::Canvas>();
  }
  ~Scene() {
    client::UISfxBehaviour::ResetStatics();
    client::FxAssetSource::Reset();
  }

  // Idle effects (stopped, with a stay that never runs out) until there are `count`.
  void Grow(size_t count) {
    while (targets.size() < count) {
      engine::SceneObject& target = h.CreateObject("Target", &panel->GetTransform());
      engine::SceneObject* fx = client::UISfxBehaviour::Play(kPath, &target, panel, nullptr, -1.0f, 1e9f, 1);
      fx->GetComponent<client::UISfxBehaviour>()->StopPlay();
      targets.push_back(&target);
    }
  }
  static double Fastest(const std::function<void()>& block) {
    double best = 0;
    for (int b = 0; b < kBlocks; ++b) {
      const auto t0 = Clock::now();
      block();
      const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      if (b == 0 || seconds < best) best = seconds;
    }
    return best;
  }
  double TimeTicks() const {
    return Fastest([] {
      for (int i = 0; i < kTicks; ++i) client::UISfxBehaviour::Tick(kDt);
    });
  }
  double TimePlays() const {
    engine::SceneObject* newest = targets.back();
    const double seconds = Fastest([this, newest] {
      for (int i = 0; i < kPlays; ++i) {
        benchmark::DoNotOptimize(client::UISfxBehaviour::Play(kPath, newest, panel, nullptr, -1.0f, 1e9f, 1));
      }
    });
    client::UISfxBehaviour::Stop(kPath, newest);
    return seconds;
  }
};

void BM_UISfxTickAndLookup(benchmark::State& state) {
  const size_t sizes[] = {10, 100, 1000};
  double tick[3] = {0, 0, 0};
  double play[3] = {0, 0, 0};
  for (auto _ : state) {
    Scene scene;
    for (int s = 0; s < 3; ++s) {
      scene.Grow(sizes[s]);
      tick[s] += scene.TimeTicks() / static_cast<double>(sizes[s]);
      play[s] += scene.TimePlays();
    }
    if (client::UISfxBehaviour::CreatedCount() != 1000) state.SkipWithError("not 1,000 live UI effects");
  }
  state.counters["tick_per_effect_100_vs_10"] = tick[0] > 0 ? tick[1] / tick[0] : 0;
  state.counters["tick_per_effect_1000_vs_10"] = tick[0] > 0 ? tick[2] / tick[0] : 0;
  state.counters["play_100_vs_10"] = play[0] > 0 ? play[1] / play[0] : 0;
  state.counters["play_1000_vs_10"] = play[0] > 0 ? play[2] / play[0] : 0;
}
BENCHMARK(BM_UISfxTickAndLookup)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
