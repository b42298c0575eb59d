// A background streaming pass over 5,000 block settings that changes nothing (the blocks near the
// host are present, the rest far away), against a bare loop making the same quality and distance
// tests over the same settings. Reported as "vs_bare", the ratio of the two in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/Util.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "support/FrameHarness.h"
#include "world/SceneConfig.h"
#include "world/ScenesBlocksManager.h"
#include "AllocationCounter.h"

namespace {

constexpr int kBlocks = 5000;

struct Scene {
  std::unique_ptr<support::FrameHarness> harness = std::make_unique<support::FrameHarness>();
  std::shared_ptr<engine::TemplateAsset> block;
  client::SceneConfig* config = nullptr;
  client::ScenesBlocksManager blocks;
};

std::unique_ptr<Scene> MakeScene() {
  auto scene = std::make_unique<Scene>();
  client::RegisterSceneConfigTypes();
  std::string error;
  scene->block = std::make_shared<engine::TemplateAsset>("Block", *engine::ObjectTemplate::Parse(R"({"name": "B"})", error));
  auto& root = scene->harness->CreateObject("Field");
  scene->config = &root.AddComponent<client::SceneConfig>();
  scene->config->BundleName = "field";
  for (int i = 0; i < kBlocks; ++i) {
    client::CPositionSetting s;
    s._BlockName = "Assets/Outputs/Field/Block_" + std::to_string(i);
    s._BlockPosition = {static_cast<float>(i % 71) * 40.0f - 1400.0f, 0, static_cast<float>(i / 71) * 40.0f - 1400.0f};
    s._ShowDistance = 100;
    s._SceneQuality = 1 + i % 3;
    scene->config->_BlockPositionList.push_back(s);
  }
  scene->blocks.SetAssetLoader([asset = scene->block](std::string_view, client::ScenesBlocksManager::Completion done, bool,
                                                      std::string_view) { done(asset.get()); });
  scene->blocks.Init(scene->config);
  scene->blocks.Preload(0, 0, [] {});
  scene->blocks.Tick({0, 0, 0});  // settles: everything in range is present
  return scene;
}

int BareLoop(const client::SceneConfig& config, const glm::vec3& at, int quality) {
  int near = 0;
  for (const client::CPositionSetting& s : config._BlockPositionList) {
    if (s._SceneQuality > quality) continue;
    const float d = client::Util::DistanceH(s._BlockPosition, at);
    const float l = client::ScenesBlocksManager::LoadDisControlFactor() * static_cast<float>(s._ShowDistance);
    near += d <= l ? 1 : (d > l + 30.0f ? 2 : (d > l + 15.0f ? 3 : 0));
  }
  return near;
}

void BM_StreamingPassThatChangesNothing(benchmark::State& state) {
  auto scene = MakeScene();
  const glm::vec3 host(0, 0, 0);
  using Clock = std::chrono::steady_clock;
  double passSeconds = 0, bareSeconds = 0;
  long passAllocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    const auto t0 = Clock::now();
    const bool changed = scene->blocks.Tick(host);
    const auto t1 = Clock::now();
    passAllocations += bench::Allocations() - before;
    benchmark::DoNotOptimize(BareLoop(*scene->config, host, scene->blocks.SceneQuality()));
    const auto t2 = Clock::now();
    if (changed) state.SkipWithError("the pass changed something");
    passSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["vs_bare"] = bareSeconds > 0 ? passSeconds / bareSeconds : 0;
  state.counters["allocs_per_pass"] =
      state.iterations() > 0 ? static_cast<double>(passAllocations) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_StreamingPassThatChangesNothing)->Unit(benchmark::kMicrosecond);

// The host walking to and fro along the edge of the blocks around it: each pass parks the blocks
// it left behind and brings back the ones it returns to. Once every block of both places has been
// loaded, a pass takes no memory: the parked blocks' entries are reused.
void BM_ParkAndBringBack(benchmark::State& state) {
  auto scene = MakeScene();
  const glm::vec3 here(0, 0, 0);
  const glm::vec3 there(20, 0, 0);
  const auto parked = [&] {
    int count = 0;
    for (const client::CPositionSetting& s : scene->config->_BlockPositionList) count += scene->blocks.IsParked(s._BlockName);
    return count;
  };
  for (int i = 0; i < 8; ++i) {
    scene->blocks.Tick(i % 2 == 0 ? there : here);
  }
  const int parkedHere = parked();
  scene->blocks.Tick(there);
  const int parkedThere = parked();
  scene->blocks.Tick(here);
  long long allocations = 0;
  long long passes = 0;
  bool changed = false;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    changed |= scene->blocks.Tick(passes % 2 == 0 ? there : here);
    allocations += bench::Allocations() - before;
    ++passes;
  }
  state.counters["allocs_per_pass"] = passes > 0 ? static_cast<double>(allocations) / static_cast<double>(passes) : 0.0;
  if (parkedHere == parkedThere || changed) {
    state.SkipWithError("the walk does not only park and bring back blocks");
  } else if (allocations > 0) {
    state.SkipWithError("parking or bringing back a block allocated");
  }
}
BENCHMARK(BM_ParkAndBringBack)->Unit(benchmark::kMicrosecond);

}  // namespace
