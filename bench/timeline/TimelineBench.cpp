// A cut-scene update over many actor events, with the lookups cached and uncached, and a frame of
// the shaker with a full list of running shakes.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "timeline/Cutscene.h"
#include "timeline/SceneEvents.h"
#include "camera/shake/CameraShaker.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

using namespace client::Storyreel;

// In steps of kStep this length is 3,000,000 updates, while the events all sit in the first 3,000
// of them.
constexpr float kDuration = 100000.0f;
constexpr float kStep = 1.0f / 30.0f;

// One actor group whose track holds `items` position events spread over the first 100 seconds.
Cutscene& BuildCutscene(support::FrameHarness& harness, int items, bool optimise) {
  client::Jolter::RegisterShakeTypes();
  engine::SceneObject& prop = harness.CreateObject("Prop");
  auto& cutscene = harness.CreateObject("Bench").AddComponent<Cutscene>();
  cutscene.SetDuration(kDuration);
  // The same flag goes to the cutscene, the group and the track, so the cached and uncached runs
  // differ at all three levels and in nothing else that is built here.
  cutscene.SetCanOptimize(optimise);
  auto& group = harness.CreateObject("Group", &cutscene.GetTransform()).AddComponent<ActorTrackGroup>();
  group.SetActor(&prop.GetTransform());
  group.canOptimize = optimise;
  auto& track = harness.CreateObject("Track", &group.GetTransform()).AddComponent<ActorItemTrack>();
  track.canOptimize = optimise;
  for (int i = 0; i < items; ++i) {
    auto& item = harness.CreateObject("Move", &track.GetTransform()).AddComponent<SetPositionEvent>();
    // With 100 items the events are 1 second apart, from 0 to 99; with 10,000 they are 0.01
    // seconds apart. More items pack the same span more densely and never reach 100. With zero
    // items the loop body, and so the division, is not run.
    item.firetime = 100.0f * static_cast<float>(i) / static_cast<float>(items);
  }
  // Called last, once the whole hierarchy and its flags are in place, and in both modes, so only
  // the flags tell them apart.
  cutscene.Optimize();
  return cutscene;
}

void RunUpdates(benchmark::State& state, bool optimise) {
  support::FrameHarness harness;
  const int items = static_cast<int>(state.range(0));
  Cutscene& cutscene = BuildCutscene(harness, items, optimise);
  // These updates run before the first counter reading, so what they allocate is not charged to
  // the measured loop.
  for (int warm = 0; warm < 3; ++warm) cutscene.UpdateCutscene(kStep);
  const long long before = bench::Allocations();
  long long updates = 0;
  for (auto _ : state) {
    cutscene.UpdateCutscene(kStep);
    ++updates;
  }
  const long long allocated = bench::Allocations() - before;
  // The fallback to 1 avoids dividing by zero when the loop ran no updates.
  state.counters["allocs_per_update"] = static_cast<double>(allocated) / static_cast<double>(updates > 0 ? updates : 1);
  // The test uses the total, not the average: one allocation in a million updates shows as
  // 0.000001 per update and still fails the run. The uncached run only reports its figure.
  if (optimise && allocated != 0) state.SkipWithError("a warm cached update allocated");
}

void BM_UpdateCutscene(benchmark::State& state) { RunUpdates(state, true); }
void BM_UpdateCutsceneUncached(benchmark::State& state) { RunUpdates(state, false); }

void BM_ShakerFrame(benchmark::State& state) {
  support::FrameHarness harness;
  auto& shaker = harness.CreateObject("Main Camera").AddComponent<client::Jolter::CameraShaker>();
  for (int i = 0; i < client::Jolter::CameraShaker::kPoolMaximum; ++i) shaker.ShakeOnce(1.0f, 5.0f, 0.1f, 0.1f, 1e6f, "k");
  float now = 1.0f;
  // Each call gets the already advanced time, and the measured loop carries on from the same
  // clock, so time never jumps back between warm-up and measurement.
  for (int warm = 0; warm < 3; ++warm) shaker.ShakeFrame(now += kStep, kStep);
  const long long before = bench::Allocations();
  for (auto _ : state) shaker.ShakeFrame(now += kStep, kStep);
  const long long allocated = bench::Allocations() - before;
  state.counters["allocs"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("a shaker frame allocated");
}

// PrintRatios looks results up by function name and argument, such as BM_UpdateCutscene/1000, so a
// renamed function or changed size must be changed there too.
BENCHMARK(BM_UpdateCutscene)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_UpdateCutsceneUncached)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShakerFrame);

void PrintRatios(const bench::RatioReporter& report) {
  // If 10,000 items take 100 times as long as 100 items, the cost per item is equal and the ratio
  // is 1.
  bench::RatioReporter::PrintRatio("cached update, per item at 10,000 / at 100", report.PerItem("BM_UpdateCutscene/10000"),
                                   report.PerItem("BM_UpdateCutscene/100"), " (aim: 1.2 at most)");
  bench::RatioReporter::PrintRatio("cached update, per item at 1,000 / at 100", report.PerItem("BM_UpdateCutscene/1000"),
                                   report.PerItem("BM_UpdateCutscene/100"));
  // Here whole updates of equal size are compared, so a value above 1 is the time caching saves.
  bench::RatioReporter::PrintRatio("uncached / cached update at 1,000 items", report.Get("BM_UpdateCutsceneUncached/1000"),
                                   report.Get("BM_UpdateCutscene/1000"));
  bench::RatioReporter::PrintRatio("uncached / cached update at 10,000 items", report.Get("BM_UpdateCutsceneUncached/10000"),
                                   report.Get("BM_UpdateCutscene/10000"));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
