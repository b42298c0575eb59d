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
