// The asset bundle manager's load queue and the bundle index, each against a baseline measured in
// the same run:
//   - draining 100 and 1,000 queued loads, per completion, against an engine frame with an empty
//     queue; the cost per completion must not grow with the queue (a queue scanned from the front
//     each frame would make the 1,000-load drain ten times dearer per load than the 100-load one);
//   - opening a bundle of 1,000 assets (its index only) against reading the same file whole.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/CAssetBundleManager.h"
#include "engine/Engine.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/BundleFile.h"
#include "RatioReporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAssets = 1000;

// Member order matters: bundlePath is built from root, so root has to be declared first. The
// engine is declared here too, so it is still alive while the destructor body resets the manager.
struct Fixture {
  // The process id in the name keeps two runs at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("assets-bench-" + std::to_string(::getpid()));
  fs::path bundlePath = root / "bench";
  std::vector<std::string> assetNames;
  engine::Engine engine;
  client::CAssetBundleManager* manager = nullptr;

  Fixture() {
    fs::create_directories(root);
    std::vector<engine::BundleSource> assets;
    for (int i = 0; i < kAssets; ++i) {
      assetNames.push_back("Assets/Bench/Item" + std::to_string(i));
      // Each asset is 4,096 copies of one letter, with item 0 and item 26 both using 'a'. That
      // makes 4,096,000 bytes of content, which the whole-file read has to load and the index is
      // meant to avoid.
      assets.push_back({assetNames.back(), engine::AssetKind::Text, std::string(4096, static_cast<char>('a' + i % 26))});
    }
    const std::string bytes = engine::BundleFile::Encode("bench", assets);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFromFile opens the same path below.
    std::ofstream(bundlePath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    engine.GetApplication().SetPersistentDataPath(root);
    manager = client::CAssetBundleManager::Instance();
    bool done = false;
    // The routine moves on as the engine steps, so the loop below drives it until the flag is set.
    // Since the constructor waits there, the local flag outlives the routine's use of it.
    engine.GetRoutines().Start(nullptr, RunInit(*manager, root.string(), done));
    while (!done) engine.Step();
    client::CAssetBundleManager::AddLoadedAssetBundle("bench", engine::AssetBundle::LoadFromFile(bundlePath));
  }
  ~Fixture() {
    client::CAssetBundleManager::ResetState();
    std::error_code error;
    fs::remove_all(root, error);
  }
  // The path is taken by value so that the coroutine keeps its own copy; the caller passes a
  // temporary that would be gone after the first suspension.
  static engine::Routine RunInit(client::CAssetBundleManager& m, std::string res, bool& done) {
    co_await m.Init(res, res);
    done = true;
  }
};

// The fixture is built on the first call and shared by the benchmarks. Each calls this before its
// timed loop, so the setup is not measured.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_FrameWithEmptyQueue(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.engine.Step();
  }
}

// One iteration queues all the loads, then steps the engine until every callback has come back, so
// both queueing and draining are timed.
void BM_DrainQueuedLoads(benchmark::State& state) {
  Fixture& f = Shared();
  const int loads = static_cast<int>(state.range(0));
  int64_t completions = 0;
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < loads; ++i) {
      // The callback holds a reference to a counter local to this iteration, so the loop below
      // must not leave before all loads have reported. With at most 1,000 loads the modulo never
      // wraps, and no asset is queued twice in one round.
      client::CAssetBundleManager::AsyncLoadResource(f.assetNames[i % kAssets],
                                                     [&done](engine::Object* o) { done += o != nullptr ? 1 : 0; },
                                                     false, "bench");
    }
    while (done < loads) f.engine.Step();
    completions += loads;
  }
  state.SetItemsProcessed(completions);
}

void BM_ReadWholeBundleFile(benchmark::State& state) {
  const fs::path path = Shared().bundlePath;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    // Allocating and filling the buffer happens inside the timed loop and counts towards the cost
    // of the read.
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OpenBundleIndex(benchmark::State& state) {
  const fs::path path = Shared().bundlePath;
  for (auto _ : state) {
    std::string error;
    // The opened file is local to the iteration, so releasing it is timed along with opening it.
    const auto file = engine::BundleFile::Open(path, error);
    benchmark::DoNotOptimize(file->Entries().data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FrameWithEmptyQueue);
// The arguments become part of the result names, and PrintRatios looks them up as
// BM_DrainQueuedLoads/100 and BM_DrainQueuedLoads/1000.
BENCHMARK(BM_DrainQueuedLoads)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadWholeBundleFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenBundleIndex)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RatioReporter& report) {
  const double frame = report.Get("BM_FrameWithEmptyQueue");
  // An iteration covers the whole queue, so its time is divided by the load count: 500 for 100
  // loads would be 5 per completion.
  const double drain100 = report.Get("BM_DrainQueuedLoads/100") / 100.0;
  const double drain1000 = report.Get("BM_DrainQueuedLoads/1000") / 1000.0;
  // Requiring positive times also keeps the divisions below from dividing by zero.
  if (frame > 0.0 && drain100 > 0.0 && drain1000 > 0.0) {
    std::printf("cost per completion / empty frame: %.2f with 100 queued loads, %.2f with 1,000\n", drain100 / frame,
                drain1000 / frame);
    std::printf("cost per completion, 1,000 queued / 100 queued: %.2f (about 1 when it does not grow with the queue)\n",
                drain1000 / drain100);
  }
  const double whole = report.Get("BM_ReadWholeBundleFile");
  const double index = report.Get("BM_OpenBundleIndex");
  if (whole > 0.0 && index > 0.0) {
    // A value below 1 means that opening the index is cheaper than reading the file; 0.050 would
    // be a twentieth of the time.
    std::printf("bundle index open / whole file read (%d assets of 4 KB): %.3f\n", kAssets, index / whole);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
