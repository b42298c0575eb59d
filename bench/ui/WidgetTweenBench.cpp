// One frame of 1,000 running widget tweens (half fading a canvas group, half sliding a rectangle)
// against two baselines: a bare loop doing the same clock and interpolation arithmetic on fields
// of its own, and a loop doing that arithmetic with the look-ups and stores the frame must make on
// the same 1,000 scene objects (the one the frame is aimed against). After the usual report the
// program prints the frame as a ratio of each, and the table counts the allocations a frame makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "support/UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
  // Counted so that an allocation creeping into the frame shows.
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

// The same per-tween work with nothing but the arithmetic: advance a clock, test it against the
// delay and the end, normalise it, interpolate each enabled entry with its own start and end, and
// store what the tween stores (the alpha clamped to 0..1, the position as base plus offsets).
struct Bare {
  struct Entry {
    bool enabled = false;
    float start = 0, end = 0;
  };
  float selfTime = 0, delay = 0, duration = 1e9f;
  bool running = true, position = false;
  Entry entries[2];
  float base[2] = {0, 0};
  float out[2] = {0, 0};
};

void BM_BareLoop(benchmark::State& state) {
  std::vector<Bare> bare(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    Bare& b = bare[static_cast<std::size_t>(i)];
    b.entries[0] = {true, 0, 1};
    b.position = i % 2 == 1;
    if (b.position) {
      b.entries[1].enabled = true;
      b.base[0] = 10.0f + i % 100;
      b.base[1] = 10.0f + i / 100;
    }
  }
  const auto lerp = [](const Bare::Entry& e, float t, float fallback) {
    return e.enabled ? e.start + (e.end - e.start) * t : fallback;
  };
  for (auto _ : state) {
    for (Bare& b : bare) {
      if (!b.running) continue;
      b.selfTime += kFrame;
      if (b.selfTime < b.delay) continue;
      if (b.selfTime > b.delay + b.duration) {
        b.running = false;
        continue;
      }
      const float t = (b.selfTime - b.delay) / b.duration;
      if (b.position) {
        b.out[0] = b.base[0] + lerp(b.entries[0], t, 0.0f);
        b.out[1] = b.base[1] + lerp(b.entries[1], t, 0.0f);
      } else {
        b.out[0] = std::clamp(lerp(b.entries[0], t, 1.0f), 0.0f, 1.0f);
      }
    }
    benchmark::DoNotOptimize(bare.data());
  }
}

// The frame's least work on the scene itself: the same arithmetic, and for each of the same 1,000
// scene objects the look-ups the frame must make (its kept target read back through a handle, and
// for a slide the parent's rectangle) and the same stores into them (the group's alpha, the
// anchored position placed within the parent).
void BM_TargetStoreLoop(benchmark::State& state) {
  Scene s;
  struct Target {
    Bare clock;
    engine::Handle<engine::ui::CanvasGroup> group;
    engine::Handle<engine::ui::RectTransform> rect;
  };
  std::vector<Target> targets;
  for (int i = 0; i < kTweens; ++i) {
    Target t;
    engine::SceneObject& object = s.tweens[static_cast<std::size_t>(i)]->GetSceneObject();
    t.clock.entries[0] = {true, 0, 1};
    t.clock.position = i % 2 == 1;
    if (t.clock.position) {
      t.clock.entries[1].enabled = true;
      t.clock.base[0] = 10.0f + i % 100;
      t.clock.base[1] = 10.0f + i / 100;
      t.rect = &engine::ui::EnsureRectTransform(object);
    } else {
      t.group = object.GetComponent<engine::ui::CanvasGroup>();
    }
    object.GetComponent<client::GTweenUIBase>()->SetEnabled(false);  // the loop alone writes
    targets.push_back(t);
  }
  s.scene.h.Step();
  const auto lerp = [](const Bare::Entry& e, float t, float fallback) {
    return e.enabled ? e.start + (e.end - e.start) * t : fallback;
  };
  for (auto _ : state) {
    for (Target& target : targets) {
      Bare& b = target.clock;
      if (!b.running) continue;
      b.selfTime += kFrame;
      if (b.selfTime < b.delay) continue;
      if (b.selfTime > b.delay + b.duration) {
        b.running = false;
        continue;
      }
      const float t = (b.selfTime - b.delay) / b.duration;
      if (b.position) {
        if (engine::ui::RectTransform* rect = target.rect.Get()) {
          const engine::ui::RectTransform* parent = rect->ParentAsRect();
          const glm::vec2 at{b.base[0] + lerp(b.entries[0], t, 0.0f), b.base[1] + lerp(b.entries[1], t, 0.0f)};
          rect->SetAnchoredPositionWithin(at, parent != nullptr ? parent->GetRect() : engine::ui::Rect{});
        }
      } else if (engine::ui::CanvasGroup* group = target.group.Get()) {
        group->SetAlpha(std::clamp(lerp(b.entries[0], t, 1.0f), 0.0f, 1.0f));
      }
    }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_BareLoop);
BENCHMARK(BM_TargetStoreLoop);
BENCHMARK(BM_WidgetTweenFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter([](const bench::RatioReporter& r) {
    bench::RatioReporter::PrintRatio("1,000 widget tweens, one frame, against the bare loop", r.Get("BM_WidgetTweenFrame"),
                                     r.Get("BM_BareLoop"), "x");
    bench::RatioReporter::PrintRatio("1,000 widget tweens, one frame, against the same look-ups and stores on the scene",
                                     r.Get("BM_WidgetTweenFrame"), r.Get("BM_TargetStoreLoop"), "x (aim <= 2)");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
