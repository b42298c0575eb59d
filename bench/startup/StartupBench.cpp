// Host-side CPU time from the first frame to "StartGame" on the sample game, in fixed-step mode
// (the chain's timed waits pass as fast as frames can run), as a ratio against the same number of
// frames of an engine with one idle object, both measured in this run. A figure to keep small as
// the chain fills up with the real subsystems.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/NiloDebuger.h"
#include "startup/EntryPoint.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "RatioReporter.h"

namespace {

namespace fs = std::filesystem;

int framesToStart = 0;

fs::path FreshRunDir() {
  std::string pattern = (fs::temp_directory_path() / "startup-bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// One boot of the sample game up to "StartGame"; answers the frames it took.
int BootOnce(const fs::path& runDir) {
  engine::EngineSettings settings;
  engine::Engine engine(settings);
  auto& app = engine.GetApplication();
  const fs::path sample = CLIENT_SAMPLE_DIR;
  app.SetDataPath(sample);
  app.SetStreamingAssetsPath(sample / "streaming");
  app.SetPersistentDataPath(runDir);
  app.SetTemporaryCachePath(runDir / "Cache");
  engine.GetResources().SetRoot(sample / "app");
  client::EntryPoint& entry = engine.CreateObject("EntryPoint").AddComponent<client::EntryPoint>();
  int frames = 0;
  while (!entry.IsInited && frames < 2000 && engine.IsPlaying()) {
    engine.Step();
    ++frames;
  }
  engine.Quit();
  engine.Step();
  return entry.IsInited || frames < 2000 ? frames : -1;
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
    const fs::path runDir = FreshRunDir();
    state.ResumeTiming();
    benchmark::DoNotOptimize(BootOnce(runDir));
    state.PauseTiming();
    std::error_code error;
    fs::remove_all(runDir, error);
    state.ResumeTiming();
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
  const fs::path runDir = FreshRunDir();
  framesToStart = BootOnce(runDir);
  std::error_code error;
  fs::remove_all(runDir, error);
  if (framesToStart > 0) return true;
  std::fprintf(stderr, "the sample game did not reach StartGame\n");
  return false;
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios, LearnFramesToStart); }
