// One blending frame of the weather blender (blend two looks into the shown record, then apply it
// to the render settings, both lights, the sun, the post values and the shader globals), against a
// plain loop that lerps the same number of floats and colours into a struct. Reported as
// "vs_plain", the ratio of the two in the same run, with the allocations of the blending frames.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include <glm/vec4.hpp>

#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "support/FrameHarness.h"
#include "world/DynamicEffectManager.h"
#include "world/SceneConfig.h"
#include "world/WorldServices.h"
#include "AllocationCounter.h"


namespace {

constexpr const char* kLooks = R"(<Root>
  <WeatherData GUID="1"><FogConfig IsFogOn="True" FogBeginDis="10" FogEndDis="100"/>
    <SkyBoxPath SkyBoxPath="Sky/A"/><SkyConfig CubeMapPath="Cube/A" EnvCubeMapPath="Env/A"/><SfxPath SfxPath="Fx/A"/></WeatherData>
  <WeatherData GUID="2"><FogConfig IsFogOn="True" FogBeginDis="30" FogEndDis="300"/>
    <SkyBoxPath SkyBoxPath="Sky/B"/><SkyConfig CubeMapPath="Cube/B" EnvCubeMapPath="Env/B"/><SfxPath SfxPath="Fx/B"/></WeatherData>
</Root>)";

// The same two looks with the lights turned apart, so every blending frame turns both lights.
constexpr const char* kTurningLooks = R"(<Root>
  <WeatherData GUID="1"><FogConfig IsFogOn="True" FogBeginDis="10" FogEndDis="100"/>
    <GlobalLightConfig RotationX="50" RotationY="30"/><PlayerLightConfig RotationX="45" RotationY="120"/>
    <SkyBoxPath SkyBoxPath="Sky/A"/><SkyConfig CubeMapPath="Cube/A" EnvCubeMapPath="Env/A"/><SfxPath SfxPath="Fx/A"/></WeatherData>
  <WeatherData GUID="2"><FogConfig IsFogOn="True" FogBeginDis="30" FogEndDis="300"/>
    <GlobalLightConfig RotationX="20" RotationY="80"/><PlayerLightConfig RotationX="15" RotationY="200"/>
    <SkyBoxPath SkyBoxPath="Sky/B"/><SkyConfig CubeMapPath="Cube/B" EnvCubeMapPath="Env/B"/><SfxPath SfxPath="Fx/B"/></WeatherData>
</Root>)";

// The fields a blend writes: 47 floats and 23 colours or vectors.
struct PlainLook {
  std::array<float, 47> floats{};
  std::array<glm::vec4, 23> colors{};
};

void PlainLerp(const PlainLook& a, const PlainLook& b, float t, PlainLook& out) {
  for (size_t i = 0; i < a.floats.size(); ++i) out.floats[i] = a.floats[i] + (b.floats[i] - a.floats[i]) * t;
  for (size_t i = 0; i < a.colors.size(); ++i) out.colors[i] = a.colors[i] + (b.colors[i] - a.colors[i]) * t;
}

void RunBlendingFrames(benchmark::State& state, const char* looks) {
  support::FrameHarness harness;
  client::PostProcessLook chain;
  auto& world = client::WorldServices::Current();
  world.readConfigFile = [looks](std::string_view) { return std::optional<std::string>(looks); };
  world.postProcessLook = [&chain](engine::SceneObject&) { return &chain; };
  world.loadAsset = [](std::string_view, std::function<void(engine::Object*)>, bool, std::string_view) {};
  world.isEnableHSV = world.isEnableDOF = world.isUsePostProcessFog = [] { return true; };
  client::Main::SetPlayerLight(&harness.CreateObject("PlayerLight"));
  client::Main::Main3DCamera = &harness.CreateObject("Camera").AddComponent<engine::Camera>();
  client::SceneConfig config;
  config._RegionIdGroup = {{1, 1, 1, 1, 0, 0}};
  auto& blender = client::DynamicEffectManager::Instance();
  blender.SetRegionQuery([] { return 0; });
  blender.Init(config);
  blender.ChangeWeatherByEffectID(2);
  blender.Tick(0.0f);  // the blend starts: the shown look is a reused record from here on
  const client::WeatherData& from = *blender.GetConfigDataByID(1);
  const client::WeatherData& to = *blender.GetConfigDataByID(2);

  PlainLook a, b, out;
  for (size_t i = 0; i < a.floats.size(); ++i) b.floats[i] = static_cast<float>(i);
  for (size_t i = 0; i < a.colors.size(); ++i) b.colors[i] = glm::vec4(static_cast<float>(i));

  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, plainSeconds = 0;
  long allocations = 0;
  float v = 0.0f;
  for (auto _ : state) {
    v = v > 1.0f ? 0.0f : v + 0.001f;
    const long before = bench::Allocations();
    const auto t0 = Clock::now();
    blender.DoEffectDataLerp(from, to, v);
    blender.SetFinallyWeatherData(blender.CurrentWeatherData());
    const auto t1 = Clock::now();
    allocations += bench::Allocations() - before;
    PlainLerp(a, b, v, out);
    benchmark::DoNotOptimize(out);
    const auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["vs_plain"] = plainSeconds > 0 ? frameSeconds / plainSeconds : 0;
  state.counters["allocs_per_frame"] =
      state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0;
  if (allocations > 0) state.SkipWithError("a blending frame allocated");
  client::DynamicEffectManager::ClearInstance();
  client::Main::Reset();
}
// Looks whose lights share their angles (as the sample's do): the lights are not turned.
void BM_BlendingFrame(benchmark::State& state) { RunBlendingFrames(state, kLooks); }
BENCHMARK(BM_BlendingFrame)->Unit(benchmark::kNanosecond);

// Looks whose lights stand apart: both lights turn every frame.
void BM_BlendingFrameTurningLights(benchmark::State& state) { RunBlendingFrames(state, kTurningLooks); }
BENCHMARK(BM_BlendingFrameTurningLights)->Unit(benchmark::kNanosecond);

}  // namespace
