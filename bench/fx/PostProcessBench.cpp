// One camera frame through the post-process chain with all seven passes on, against the same
// number of bare copies between the same two buffers in the same run. Reported as "vs_copies",
// the ratio of the two, with the allocations a frame makes once the temporary pool is warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/scene/Main.h"
#include "engine/bundles/Shader.h"
#include "engine/physics/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "support/FrameHarness.h"
#include "AllocationCounter.h"

namespace {

void BM_ChainFrameWithEveryPass(benchmark::State& state) {
  support::FrameHarness harness;
  client::GFXConfig::Instance().Init();
  for (const char* name : {"Fog", "DepthOfField", "HSV", "BloomHD", "SpecialVision", "MotionBlur", "SimpleRadialBlur",
                           "BrightnessContrastGamma", "ShadowsMidtonesHighlights"}) {
    engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>(std::string("Hidden/PostProcessing/") + name, 7, 5000));
  }
  engine::RenderTexture::SetScreenSize(1280, 720);
  auto& object = harness.CreateObject("Main Camera");
  object.AddComponent<engine::Camera>();
  auto& chain = object.AddComponent<client::PostProcessChain>();
  chain.depthoffield_paramter = {3.0f, 20.0f, 3.0f};
  chain.MotionBlurParamter = {0.5f, 1.0e9f, 0.1f, 0.9f};
  chain.SetEnableFog(true);
  chain.SetEnableDepthOfField(true);
  chain.SetEnableHsvAdjust(true);
  chain.SetEnableBloomHD(true);
  chain.SetEnableSpecialVision(true);
  chain.SetEnableMotionBlur(true);
  chain.SetEnableRadialBlur(true);
  engine::RenderTexture src(1280, 720, 24, engine::RenderTextureFormat::DefaultHDR, "src");
  engine::RenderTexture dest(1280, 720, 0, engine::RenderTextureFormat::DefaultHDR, "dest");
  // Warm: the motion blur's first frame, the pool's targets, the draw log's room.
  for (int i = 0; i < 3; ++i) {
    engine::Graphics::ClearCommandLog();
    chain.OnRenderImage(src, dest);
  }
  const size_t draws = engine::Graphics::CommandLog().size();

  using Clock = std::chrono::steady_clock;
  double chainSeconds = 0, copySeconds = 0;
  long chainAllocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    const auto t0 = Clock::now();
    engine::Graphics::ClearCommandLog();
    chain.OnRenderImage(src, dest);
    const auto t1 = Clock::now();
    chainAllocations += bench::Allocations() - before;
    engine::Graphics::ClearCommandLog();
    for (size_t i = 0; i < draws; ++i) engine::Graphics::Blit(src, dest);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(dest.Pixels().data());
    chainSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  if (engine::RenderTexture::TemporaryHeldCount() != 0) state.SkipWithError("a temporary target outlived its frame");
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["vs_copies"] = copySeconds > 0 ? chainSeconds / copySeconds : 0;
  state.counters["allocs_per_frame"] =
      state.iterations() > 0 ? static_cast<double>(chainAllocations) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_ChainFrameWithEveryPass)->Unit(benchmark::kMillisecond);

}  // namespace
