// One frame of 1,000 running widget tweens (half fading a canvas group, half sliding a rectangle)
// against a bare loop doing the same clock and interpolation arithmetic on the same fields. After
// the usual report the program prints the frame as a ratio of the bare loop, and the table counts
// the allocations a frame makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "UiFixture.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/GTweenUI.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 30.0f;

struct Scene {
  Scene() {
    client::RegisterUiFrameworkTypes();
    for (int i = 0; i < kTweens; ++i) {
      auto& object = scene.Box("W", {10.0f + i % 100, 10.0f + i / 100}, {4, 4});
      object.SetActive(false);
      client::GTweenUIBase* tween = nullptr;
      if (i % 2 == 0) {
        object.AddComponent<engine::ui::CanvasGroup>();
        tween = &object.AddComponent<client::GTweenUIAlpha>();
      } else {
        tween = &object.AddComponent<client::GTweenUIPos>();
        tween->TweenList[1].IsEnabled = true;
      }
      tween->TweenList[0] = {true, client::GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0, 1};
      tween->Duration = 1e9f;  // keeps running through the whole measurement
      tween->AutoPlay = true;
      object.SetActive(true);
      tweens.push_back(tween);
    }
  }
  uitest::UiScene scene;
  std::vector<client::GTweenUIBase*> tweens;
};

void BM_WidgetTweenFrame(benchmark::State& state) {
  Scene s;
  // Past the start, and past the first growth of the layout and graphics rebuild lists.
  for (int frame = 0; frame < 3; ++frame) {
    for (auto* t : s.tweens) t->ProcessTween(kFrame);
    s.scene.h.Step();
  }
  const long long before = bench::Allocations();
  for (auto _ : state) {
    for (auto* t : s.tweens) t->ProcessTween(kFrame);
  }
  // Shown, not refused: a canvas group's change notice gathers its subtree into a fresh list.
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

// The same per-tween work with nothing but the arithmetic: advance a clock, normalise it,
// interpolate each enabled entry and store the result.
struct Bare {
  float selfTime = 0, delay = 0, duration = 1e9f, start = 0, end = 1;
  bool two = false;
  float out[2] = {0, 0};
};

void BM_BareLoop(benchmark::State& state) {
  std::vector<Bare> bare(kTweens);
  for (int i = 0; i < kTweens; ++i) bare[static_cast<std::size_t>(i)].two = i % 2 == 1;
  for (auto _ : state) {
    for (Bare& b : bare) {
      b.selfTime += kFrame;
      if (b.selfTime < b.delay) continue;
      const float t = (b.selfTime - b.delay) / b.duration;
      const float v = b.start + (b.end - b.start) * t;
      b.out[0] = v;
      if (b.two) b.out[1] = v;
    }
    benchmark::DoNotOptimize(bare.data());
  }
}

BENCHMARK(BM_BareLoop);
BENCHMARK(BM_WidgetTweenFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter([](const bench::RatioReporter& r) {
    bench::RatioReporter::PrintRatio("1,000 widget tweens, one frame, against the bare loop", r.Get("BM_WidgetTweenFrame"),
                                     r.Get("BM_BareLoop"), "x");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
