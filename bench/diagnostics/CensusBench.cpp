// The memory census developers take on a device with a full world loaded: the engine's copy of
// every object (ObjectCensus::Take) and the object census file written from it, at 100,000 scene
// objects against 1,000 in the same run. The file sorts the objects, so the figure to hold is
// about n log n: at most 120 times for a hundred times the objects.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "core/CLogFile.h"
#include "diagnostics/EngineMemoryDump.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/bundles/ObjectCensus.h"
#include "RatioReporter.h"

namespace {

namespace fs = std::filesystem;

// A world of `count` objects: rows of ten under parents, parents under a few roots, some
// inactive, names repeating as a real scene's do.
std::unique_ptr<engine::Engine> MakeWorld(int count) {
  auto world = std::make_unique<engine::Engine>();
  engine::Transform* root = nullptr;
  engine::Transform* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    engine::Transform* const under = i % 1000 == 0 ? nullptr : (i % 10 == 0 ? root : parent);
    engine::SceneObject& object = world->CreateObject("Node" + std::to_string(i % 97), under);
    if (i % 1000 == 0) root = &object.GetTransform();
    if (i % 10 == 0) parent = &object.GetTransform();
    if (i % 13 == 0) object.SetActive(false);
  }
  return world;
}

void BM_CensusTake(benchmark::State& state) {
  const auto world = MakeWorld(static_cast<int>(state.range(0)));
  std::size_t objects = 0;
  for (auto _ : state) {
    const engine::ObjectCensus census = engine::ObjectCensus::Take();
    objects = census.objects.size();
    benchmark::DoNotOptimize(objects);
  }
  if (objects < static_cast<std::size_t>(state.range(0))) state.SkipWithError("the census missed objects");
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_ObjectCensusFile(benchmark::State& state) {
  const auto world = MakeWorld(static_cast<int>(state.range(0)));
  const fs::path file = fs::temp_directory_path() / ("census-bench-" + std::to_string(::getpid()) + ".txt");
  for (auto _ : state) {
    client::EngineMemoryDump::DumpGameObjects(file.string(), 0, 0);
  }
  std::error_code error;
  state.counters["bytes"] = static_cast<double>(fs::file_size(file, error));
  fs::remove(file, error);
}

// A log line reaching the game log's debug cache, as the sound and script messages of every
// frame do: once the cache's slots have been written, a line takes no new memory.
void BM_LogLineCached(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("log-cache-bench-" + std::to_string(::getpid()));
  client::CLogFileSettings settings;
  settings.documentDirectory = dir;
  settings.isToWriteLogFile = false;
  settings.enableLogCache4Debug = true;
  client::CLogFile::Init(settings);
  const std::string lines[] = {"StandIn sound: post Play_Footstep_Stone on Player(Clone) at 12.5, 0, -3.25",
                               "StandIn sound: stop all on WeatherAmbience, fading 0.5 s",
                               "scene block parked: Block_Forest_03_Rocks"};
  constexpr int kWarmUp = 3 * client::CLogFile::MaxCacheCount;
  long long written = 0;
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, kWarmUp, [&] {
    client::CLogFile::LogCallback(lines[written % 3], {}, client::EngineLogKind::Log);
    ++written;
  });
  const bool cached = client::CLogFile::GetGameLogs4Debug(2).find(lines[(written + 2) % 3]) != std::string::npos;
  client::CLogFile::Release();
  std::error_code error;
  fs::remove_all(dir, error);
  state.counters["allocs_per_line"] = counted.PerRound();
  if (!cached) {
    state.SkipWithError("the debug cache does not hold the latest line");
  } else if (counted.allocations > 0) {
    state.SkipWithError("a log line allocated after the cache was warm");
  }
}
BENCHMARK(BM_LogLineCached);

BENCHMARK(BM_CensusTake)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectCensusFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& report) {
  bench::RatioReporter::PrintRatio("census take, 100000 / 1000 objects (aim <= 120)", report.Get("BM_CensusTake/100000"),
                                   report.Get("BM_CensusTake/1000"));
  bench::RatioReporter::PrintRatio("object census file, 100000 / 1000 objects (aim <= 120)",
                                   report.Get("BM_ObjectCensusFile/100000"), report.Get("BM_ObjectCensusFile/1000"));
}

bool Quiet() {
  engine::Log::SetEchoToStderr(false);
  return true;
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios, Quiet); }
