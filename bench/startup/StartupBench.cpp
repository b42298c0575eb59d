// Host-side CPU time from the first frame to "StartGame" on the sample game, booted as the client
// program boots it (its first scene, UI roots and all) without the update, in fixed-step mode (the
// chain's timed waits pass as fast as frames can run), as a ratio against the same number of
// frames of an engine with one idle object, both measured in this run. A figure to keep small as
// the chain fills up with the real subsystems. A boot that does not reach "StartGame" ends the
// program with an error: its time would measure some other, shorter start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SampleBoot.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "RatioReporter.h"

namespace {

namespace fs = std::filesystem;

int framesToStart = 0;

constexpr int kMostFrames = 2000;

// One boot of the sample game up to "StartGame"; answers the frames it took, or -1 with the reason
// on the standard error when it failed or ran out of frames first.
int BootOnce(const fs::path& runDir) {
  bench::SampleBoot boot(runDir);
  return boot.RunToStartGame(kMostFrames);
}

void BM_IdleFrames(benchmark::State& state) {
  engine::Engine engine;
  engine.CreateObject("idle");
  engine.Step();
  for (auto _ : state) {
    for (int i = 0; i < framesToStart; ++i) engine.Step();
    benchmark::ClobberMemory();
  }
}

void BM_BootToStartGame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path runDir = bench::FreshRunDir("startup-bench");
    state.ResumeTiming();
    const int frames = BootOnce(runDir);
    state.PauseTiming();
    std::error_code error;
    fs::remove_all(runDir, error);
    state.ResumeTiming();
    if (frames < 0) {
      state.SkipWithError("a boot did not reach StartGame");
      break;
    }
  }
  state.counters["frames"] = framesToStart;
}

BENCHMARK(BM_IdleFrames);
BENCHMARK(BM_BootToStartGame)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& report) {
  const double idle = report.GetCpu("BM_IdleFrames");
  const double boot = report.GetCpu("BM_BootToStartGame");
  if (idle > 0.0 && boot > 0.0) {
    std::printf("boot to StartGame / idle frames (%d frames): %.1f\n", framesToStart, boot / idle);
  }
}

// One boot first, outside the measurement, to learn how many frames the chain takes.
bool LearnFramesToStart() {
  engine::Log::SetEchoToStderr(false);
  const fs::path runDir = bench::FreshRunDir("startup-bench");
  framesToStart = BootOnce(runDir);
  std::error_code error;
  fs::remove_all(runDir, error);
  return framesToStart > 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios, LearnFramesToStart); }
