// A headless frame of four cameras, the first through the post-process chain with bloom on, drawn
// to a 1280x720 screen: the frame alone against the same frame followed by a capture of the screen
// (what a screenshot or a read-back adds), both sides stepping the same engine in turn in each
// iteration. Draws no one reads make no pixels, so the frame alone should cost a small part of the
// frame that is read; "frame_pixels_per_frame" counts the pixels the frame alone made (none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/bundles/Shader.h"
#include "engine/physics/Camera.h"
#include "engine/render/CameraRenderPass.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "support/FrameHarness.h"
#include "RatioReporter.h"

namespace {

void BM_CameraFrameThenCapture(benchmark::State& state) {
  support::FrameHarness harness;
  client::GFXConfig::Instance().Init();
  engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>("Hidden/PostProcessing/BloomHD", 7, 5000));
  harness.Engine().GetSystemInfo().screenWidth = 1280;
  harness.Engine().GetSystemInfo().screenHeight = 720;
  for (int i = 0; i < 4; ++i) {
    auto& object = harness.CreateObject("Camera" + std::to_string(i));
    object.AddComponent<engine::Camera>().SetDepth(static_cast<float>(i));
    if (i == 0) object.AddComponent<client::PostProcessChain>().SetEnableBloomHD(true);
  }
  const auto token = engine::CameraRenderPass::Install(harness.Engine());
  harness.Step(3);
  const size_t draws = engine::Graphics::CommandLog().size();

  uint64_t framePixels = 0;
  bench::TimeSideBySide(
      state, 1.0, "frame", "frame_and_capture",
      [&] {
        const uint64_t before = engine::RenderTexture::PixelsMade();
        harness.Step();
        framePixels += engine::RenderTexture::PixelsMade() - before;
      },
      [&] {
        harness.Step();
        benchmark::DoNotOptimize(engine::ReadPixels("Capture", 0, 0, 1280, 720));
      });
  engine::CameraRenderPass::Uninstall(harness.Engine(), token);
  if (draws < 8) state.SkipWithError("the chain drew less than a bloom takes");
  if (framePixels != 0) state.SkipWithError("a frame no one read made pixels");
  const double frames = static_cast<double>(state.iterations());
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["frame_pixels_per_frame"] = frames > 0 ? static_cast<double>(framePixels) / frames : 0;
}
BENCHMARK(BM_CameraFrameThenCapture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter&) {
    std::printf("The ratio column is the captured frame over the frame alone.\n");
  });
}
