// The effect cache.
// Hit: request, play and stop of a warm name (a parked instance and an idle slot reused) against
// instantiating a fresh copy of the same template and destroying it, in the same run
// ("hit_vs_fresh").
// Tick: one manager tick (slots, their proxies and the parts waiting for their delay) with 1,000
// live effects against one with 100 in the same engine; the cost per effect at 1,000 over that at
// 100 ("per_effect_1000_vs_100") shows whether it stays linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "fx/FxComponents.h"
#include "fx/post/GFXConfig.h"
#include "support/FrameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

// One level of two systems; the second waits out a long delay, so each tick checks it.
const char* kEffect = R"({"name": "Fx_Bench", "components": [
  {"type": "FxComponentInfo", "fields": {"FxComponentInfos": [
    {"ParticleSystems": [{"Comp": {"component": "ParticleSystem", "object": "A"}},
                         {"Comp": {"component": "ParticleSystem", "object": "B"}, "Delay": 1000}]}]}}],
  "children": [{"name": "A", "components": [{"type": "ParticleSystem", "fields": {"emission": false}},
                                            {"type": "ParticleSystemRenderer"}]},
               {"name": "B", "components": [{"type": "ParticleSystem", "fields": {"emission": false}},
                                            {"type": "ParticleSystemRenderer"}]}]})";

struct Scene {
  support::FrameHarness h;
  std::shared_ptr<engine::TemplateAsset> asset;

  Scene() {
    client::RegisterFxComponentTypes();
    client::GFXConfig::Instance().Init();
    std::string error;
    asset = std::make_shared<engine::TemplateAsset>("Fx_Bench.prefab", *engine::ObjectTemplate::Parse(kEffect, error));
    client::FxAssetSource& source = client::FxAssetSource::Current();
    source.exists = [](std::string_view) { return false; };
    // Loads complete at once: the benchmark measures the cache, not the bundle manager.
    source.load = [this](std::string_view, std::function<void(engine::Object*)> done) { done(asset.get()); };
  }
  ~Scene() { client::FxAssetSource::Reset(); }
};

void BM_CacheHit(benchmark::State& state) {
  Scene scene;
  client::CFxCacheMan& man = *client::CFxCacheMan::Instance();
  man.Init();
  int id = 0;
  client::CFxOne* warm = man.RequestFxOne("Fx_Bench.prefab", 50, id);
  warm->Play(-1);
  warm->Stop();  // one parked instance, one idle slot
  double hitSeconds = 0, freshSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    client::CFxOne* slot = man.RequestFxOne("Fx_Bench.prefab", 50, id);
    slot->Play(-1);
    slot->Stop();
    const auto t1 = Clock::now();
    engine::SceneObject& copy = scene.asset->Template().Instantiate(scene.h.Engine());
    engine::Object::DestroyImmediate(&copy);
    // A destroyed copy's memory goes back at the end of the frame: without frames it would pile
    // up, so the fresh side would pay for growing the heap and never for freeing. The frame that
    // frees it is timed, less a frame with nothing to free.
    scene.h.Step(1);
    const auto t2 = Clock::now();
    scene.h.Step(1);
    const auto t3 = Clock::now();
    hitSeconds += std::chrono::duration<double>(t1 - t0).count();
    freshSeconds += std::chrono::duration<double>((t2 - t1) - (t3 - t2)).count();
  }
  if (man.FindCache("Fx_Bench.prefab")->ParkedCount() != 1) state.SkipWithError("the instance was not reused");
  state.counters["hit_vs_fresh"] = freshSeconds > 0 ? hitSeconds / freshSeconds : 0;
  man.Cleanup();
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);

void BM_TickPerEffect(benchmark::State& state) {
  Scene scene;
  client::CFxCacheMan& small = *client::CFxCacheMan::Instance();
  small.Init();
  auto& large = scene.h.CreateObject("LargeFxCacheMan").AddComponent<client::CFxCacheMan>();
  large.Init();
  large.SetMaxActiveFxCount(2000);
  int id = 0;
  for (int i = 0; i < 100; ++i) small.RequestFxOne("Fx_Bench.prefab", 50, id)->Play(-1);
  for (int i = 0; i < 1000; ++i) large.RequestFxOne("Fx_Bench.prefab", 50, id)->Play(-1);
  scene.h.Step(2);
  double smallSeconds = 0, largeSeconds = 0;
  const float dt = 1.0f / 30.0f;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    small.Tick(dt);
    const auto t1 = Clock::now();
    large.Tick(dt);
    const auto t2 = Clock::now();
    smallSeconds += std::chrono::duration<double>(t1 - t0).count();
    largeSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  if (large.ActiveFxs().size() != 1000) state.SkipWithError("not 1,000 live effects");
  const double perSmall = smallSeconds / 100.0;
  const double perLarge = largeSeconds / 1000.0;
  state.counters["per_effect_1000_vs_100"] = perSmall > 0 ? perLarge / perSmall : 0;
}
BENCHMARK(BM_TickPerEffect)->Unit(benchmark::kMillisecond);

}  // namespace
