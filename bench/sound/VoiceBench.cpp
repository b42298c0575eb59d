// An effect request while every voice of the 3D pool plays (the pool is searched, the farthest
// voice stopped and the event posted on it), against the sound engine's own stop and post of the
// same event on one fixed object. Reported as "vs_raw_post", the ratio of the two in the same run,
// with the allocations of the requests.
//
// Beside it, a sound's round trip on the stand-in engine while it records its calls (as every
// client process does): a switch set, an event posted, ended by the late step with its
// notification, and the object stopped, each call kept in the call log and logged to a joined
// handler. What it counts is the allocations of a round trip ("allocs_per_round_trip"): none once
// the call log has gone round, or the run is an error. No time ratio is claimed for it: without
// recording the stand-in would not do the same work.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.h"
#include "engine/Log.h"
#include "platform/SoundEngine.h"
#include "sound/CWwiseBankMan.h"
#include "sound/WwiseSoundMan.h"
#include "support/FrameHarness.h"

namespace {

void BM_EffectRequestFullPool(benchmark::State& state) {
  support::FrameHarness harness;
  client::RegisterSoundTypes();
  platform::StandInSoundEngine& sound = platform::SoundEngineStandIn();
  sound.Reset();
  sound.SetFileReader([](const std::string&) -> std::optional<std::string> {
    return std::string(R"({"events": {"Fx_Hit": {"duration": 100000}}})");
  });
  client::CWwiseBankMan::Instance().LoadBank("Fx.bnk", false);
  client::WwiseSoundMan& man = *client::WwiseSoundMan::Instance();
  man.StartRoutine(man.Init());
  harness.Step(2);
  for (int i = 0; i < 12; ++i) man.Play3DAudio("Fx_Hit", {static_cast<float>(i), 0, 0}, 1, false);
  sound.SetRecording(false);
  const platform::AkGameObjectID fixed = 1u << 30;

  // Each side is timed over a batch of requests, so the clock's own cost (as much as a raw post)
  // does not stand in both figures.
  constexpr int kBatch = 32;
  using Clock = std::chrono::steady_clock;
  double requestSeconds = 0, rawSeconds = 0;
  long long allocations = 0;
  const glm::vec3 at(0.5f, 0, 0);
  for (auto _ : state) {
    const long long before = bench::Allocations();
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      std::string id = man.Play3DAudio("Fx_Hit", at, 1, false);
      benchmark::DoNotOptimize(id);
    }
    const auto t1 = Clock::now();
    allocations += bench::Allocations() - before;
    for (int i = 0; i < kBatch; ++i) {
      sound.StopAll(fixed);
      benchmark::DoNotOptimize(sound.PostEvent("Fx_Hit", fixed, platform::AK_EndOfEvent, nullptr, nullptr));
    }
    const auto t2 = Clock::now();
    requestSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBatch);
  state.counters["vs_raw_post"] = rawSeconds > 0 ? requestSeconds / rawSeconds : 0;
  state.counters["allocs_per_request"] =
      state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations() * kBatch) : 0;
  if (allocations > 0) state.SkipWithError("an effect request allocated");
  engine::Object::DestroyImmediate(&man.GetSceneObject());
  client::CWwiseBankMan::ClearInstance();
  sound.Reset();
  sound.SetFileReader({});
}
BENCHMARK(BM_EffectRequestFullPool)->Unit(benchmark::kNanosecond);

void EndOfEvent(void* cookie, std::uint32_t, platform::AkPlayingID) { ++*static_cast<long*>(cookie); }

void BM_RecordedSoundRoundTrip(benchmark::State& state) {
  platform::StandInSoundEngine recorded;
  double now = 0;
  long ended = 0;
  long logged = 0;
  recorded.SetClock([&now] { return now; });
  // A bank in memory sits on a 16-byte boundary.
  alignas(16) static const char kBank[] = R"({"events": {"Fx_Footstep_Stone_Heavy": {"duration": 0.25}}})";
  platform::AkBankID id = 0;
  if (recorded.LoadBankMemory(kBank, sizeof kBank - 1, id) != platform::AkResult::Success) {
    state.SkipWithError("the stand-in refused the bank");
    return;
  }
  const engine::Log::Subscription handler(
      [&logged](const std::string& condition, const std::string&, engine::LogType) { logged += static_cast<long>(condition.size()); });
  const auto roundTrip = [&](platform::StandInSoundEngine& sound) {
    constexpr platform::AkGameObjectID kObject = 123456789;
    sound.SetSwitch("Material", "Stone", kObject);
    sound.PostEvent("Fx_Footstep_Stone_Heavy", kObject, platform::AK_EndOfEvent, EndOfEvent, &ended);
    now += 0.5;
    sound.RenderAudio();
    sound.PostEvent("Fx_Footstep_Stone_Heavy", kObject, 0, nullptr, nullptr);
    sound.StopAll(kObject);
  };
  // Round the call log twice, so every line of it has been written once.
  constexpr int kWarmUp = 2 * static_cast<int>(platform::StandInSoundEngine::CallLines::kCapacity);
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, kWarmUp, [&] { roundTrip(recorded); });
  benchmark::DoNotOptimize(logged);
  state.counters["allocs_per_round_trip"] = counted.PerRound();
  if (ended == 0) {
    state.SkipWithError("no event ended");
  } else if (counted.allocations > 0) {
    state.SkipWithError("a recorded sound round trip allocated");
  }
}
BENCHMARK(BM_RecordedSoundRoundTrip)->Unit(benchmark::kNanosecond);

}  // namespace
