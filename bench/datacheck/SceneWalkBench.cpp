// The block pass of the static-mesh step over a scene of 1,000 blocks against one of 100 in the
// same run: each block costs a load, a working copy, a face count and one frame, so the larger
// walk should take about ten times the smaller ("walk_1000_vs_100", aim at most 11). The text
// listing that follows each scene repeats every block recorded so far; it is measured apart
// ("listing_1000_vs_100"), since it grows with the blocks already recorded by design.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "RatioReporter.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/ResourceCheckRecords.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/BundleFile.h"
#include "support/FrameHarness.h"
#include "world/SceneConfig.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMostBlocks = 1000;

std::string BlockPath(int b) { return "Assets/Outputs/Scenes/Blocks/Block_" + std::to_string(b) + ".prefab"; }

// Three renderers with their meshes, one nested: a block as the scenes hold them.
std::string BlockJson(int b) {
  const auto part = [](const std::string& name, int indices, const std::string& children) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"name": ")" +
           name + R"(_Mesh", "indexCount": )" + std::to_string(indices) + R"(}}}, {"type": "MeshRenderer", "fields":
           {"sharedMaterials": [{"name": "M", "shader": "ELUM/Scene/Diffuse"}]}}], "children": )" + children + "}";
  };
  return R"({"name": "Block_)" + std::to_string(b) + R"(", "children": [)" + part("House", 900, "[" + part("Door", 60, "[]") + "]") +
         ", " + part("Wall", 300 + 3 * (b % 7), "[]") + "]}";
}

// A development tree in a scratch folder with one bundle of every block, opened by the check tool.
class BlockTree {
 public:
  BlockTree() {
    std::string pattern = (fs::temp_directory_path() / "datacheck-walk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    const fs::path bundles = root_ / "GameRes" / "AssetBundles" / "Windows";
    fs::create_directories(bundles);
    fs::create_directories(DataPath());
    client::DataCheckPaths::SetDataPath(DataPath());
    std::vector<engine::BundleSource> blocks;
    std::string map;
    for (int b = 0; b < kMostBlocks; ++b) {
      std::string lower = BlockPath(b);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      blocks.push_back({lower, engine::AssetKind::Template, BlockJson(b)});
      map += "blocks," + BlockPath(b) + "\n";
    }
    Write(bundles / "blocks", engine::BundleFile::Encode("blocks", blocks));
    Write(bundles / "PATHIDBACKUP.dat", map);
    const nlohmann::json manifest{{"bundles", {{{"name", "blocks"}, {"dependencies", nlohmann::json::array()}}}}};
    Write(bundles / "Windows",
          engine::BundleFile::Encode("Windows", {{"AssetBundleManifest", engine::AssetKind::Manifest, manifest.dump()}}));
    client::AssetBundleCheck& check = client::AssetBundleCheck::Instance();
    check.Init();
    check.LoadPlatformAndManifest();
    check.LoadAssetBundle("blocks", false);
  }
  ~BlockTree() {
    client::AssetBundleCheck::Instance().Release();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path DataPath() const { return root_ / "Client" / "Data"; }

 private:
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  fs::path root_;
};

// The check's host and a scene whose configuration lists `blocks` blocks.
struct WalkSetup {
  support::FrameHarness harness;
  client::GameDataCheck* host = nullptr;
  engine::SceneObject* scene = nullptr;

  explicit WalkSetup(const BlockTree& tree, int blocks) {
    harness.Engine().GetApplication().SetDataPath(tree.DataPath());
    client::GameDataCheck::RegisterType();
    host = &harness.CreateObject("Checker").AddComponent<client::GameDataCheck>();
    host->SetEnabled(false);
    nlohmann::json list = nlohmann::json::array();
    for (int b = 0; b < blocks; ++b) list.push_back({{"_BlockName", BlockPath(b)}});
    const nlohmann::json json{{"name", "Field"},
                              {"components", {{{"type", "SceneConfig"}, {"fields", {{"_BlockPositionList", list}}}}}}};
    std::string error;
    const std::optional<engine::ObjectTemplate> parsed = engine::ObjectTemplate::Parse(json.dump(), error);
    if (parsed) scene = &parsed->Instantiate(harness.Engine());
  }
};

const BlockTree& Tree() {
  static const BlockTree tree;
  return tree;
}

// One walk of the block pass over the scene of `setup`; answers the blocks it recorded.
size_t Walk(WalkSetup& setup) {
  client::StaticMeshResourceCheck& check = client::StaticMeshResourceCheck::Instance();
  check._DicBlockMeshInfo.clear();
  check._ListEntries.clear();
  bool done = false;
  setup.host->StartRoutine(
      [](client::StaticMeshResourceCheck& c, const client::SceneConfig* s, bool& finished) -> engine::Routine {
        co_await c.DoCheckBlockMeshes("Assets/Outputs/Scenes/Field.prefab", s);
        finished = true;
      }(check, setup.scene->GetComponent<client::SceneConfig>(), done));
  // A block takes one frame; twice as many frames without an end means the walk is stuck.
  const int frames = 2 * static_cast<int>(setup.scene->GetComponent<client::SceneConfig>()->_BlockPositionList.size()) + 10;
  for (int f = 0; f < frames && !done; ++f) setup.harness.Step(1);
  return check._DicBlockMeshInfo.size();
}

// Both walks in every iteration, the small one first, so a change of load on the machine falls
// on both alike; "ratio" is the large walk's time over the small one's.
void BM_BlockWalk_1000_vs_100(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  WalkSetup small(Tree(), 100);
  WalkSetup large(Tree(), kMostBlocks);
  if (small.scene == nullptr || large.scene == nullptr) {
    state.SkipWithError("the scene did not build");
    return;
  }
  size_t smallBlocks = 0, largeBlocks = 0;
  bench::TimeSideBySide(
      state, 1.0, "walk_100", "walk_1000", [&] { smallBlocks = Walk(small); }, [&] { largeBlocks = Walk(large); });
  if (smallBlocks != 100 || largeBlocks != static_cast<size_t>(kMostBlocks)) {
    state.SkipWithError("a walk did not record every block");
  }
}
BENCHMARK(BM_BlockWalk_1000_vs_100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The blocks recorded after a scene of `blocks` blocks, each with one object above the limit.
client::OrderedMap<client::StaticMeshResourceCheck::CBlockMeshInfo> Recorded(int blocks) {
  client::OrderedMap<client::StaticMeshResourceCheck::CBlockMeshInfo> recorded;
  for (int b = 0; b < blocks; ++b) {
    recorded.TryAdd(BlockPath(b), {{{"House", BlockPath(b), 12000}, {"Wall", BlockPath(b), 100}}});
  }
  return recorded;
}

void BM_BlockListing_1000_vs_100(benchmark::State& state) {
  client::StaticMeshResourceCheck& check = client::StaticMeshResourceCheck::Instance();
  auto small = Recorded(100);
  auto large = Recorded(kMostBlocks);
  // The record is swapped in and out, which costs nothing next to the listing.
  const auto listing = [&check](auto& recorded) {
    std::swap(check._DicBlockMeshInfo, recorded);
    const size_t bytes = check.BlockListing().size();
    std::swap(check._DicBlockMeshInfo, recorded);
    return bytes;
  };
  size_t smallBytes = 0, largeBytes = 0;
  bench::TimeSideBySide(
      state, 1.0, "listing_100", "listing_1000", [&] { smallBytes = listing(small); },
      [&] { largeBytes = listing(large); });
  state.counters["bytes_1000"] = static_cast<double>(largeBytes);
  if (smallBytes == 0 || largeBytes <= smallBytes) state.SkipWithError("the listing did not grow with the blocks");
}
BENCHMARK(BM_BlockListing_1000_vs_100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void PrintRatios(const bench::RatioReporter&) {
  std::printf("walk ratio (the counter \"ratio\" of BM_BlockWalk_1000_vs_100): aim at most 11\n");
  std::printf("listing ratio (BM_BlockListing_1000_vs_100): reported only, it grows with the blocks recorded\n");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
