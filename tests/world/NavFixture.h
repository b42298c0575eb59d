// Navigation meshes built here by the map tools' builder and written under <run dir>/Maps, with
// the world's resource path on the run dir, and the native load and clear counts checked to
// balance once the service has let go of everything.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NavMeshBuilder.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/SCounters.h"
#include "luadll/LuaDLL.h"
#include "nilo/Nilo.h"
#include "support/FrameHarness.h"
#include "world/NavMeshManager.h"
#include "world/WorldServices.h"

namespace navtest {

// Open ground at height 2 with a wall across the middle (x 19 to 21, z 0 to 30).
inline const char* kWallMap = R"({
  "ground": [ { "min": [0, 0], "max": [40, 40], "y": 2 } ],
  "obstacles": [ { "min": [19, 0, 0], "max": [21, 6, 30] } ] })";

// Ground and an island 10 m off its edge, nothing between.
inline const char* kIslandMap = R"({
  "ground": [ { "min": [0, 0], "max": [20, 20] }, { "min": [30, 0], "max": [40, 10] } ] })";

// Grass with a road that runs up, across and down again: the long way round.
inline const char* kRoadMap = R"({
  "ground": [ { "min": [0, 0], "max": [40, 30] } ],
  "areas": [ { "kind": "grass", "min": [0, 0], "max": [40, 30] },
             { "kind": "road", "min": [3, 0], "max": [7, 25] },
             { "kind": "road", "min": [3, 21], "max": [37, 25] },
             { "kind": "road", "min": [33, 0], "max": [37, 25] } ] })";

inline std::vector<std::uint8_t> BuildMesh(const char* description) {
  navbuild::NavMeshBuildResult result;
  std::string error;
  EXPECT_TRUE(navbuild::BuildNavMesh(description, result, error)) << error;
  return result.file;
}

inline std::int64_t Count(client::EnumCountType kind) { return client::SCounters::Instance().GetCount(kind); }

class NavFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::WorldServices::Current() = {};
    res = h.RunDir() / "res";
    std::filesystem::create_directories(Maps());
    for (const char* d : {"doc", "upd", "tmp"}) std::filesystem::create_directories(h.RunDir() / d);
    // The maps are read through the packed-file layer, which serves the resource folder.
    ASSERT_TRUE(nilo::NILO_Init(res.string(), (h.RunDir() / "doc").string(), (h.RunDir() / "upd").string(),
                                (h.RunDir() / "tmp").string()));
    client::WorldServices::Current().resPath = [this] { return res.string(); };
    static const std::vector<std::uint8_t> wall = BuildMesh(kWallMap), island = BuildMesh(kIslandMap),
                                           road = BuildMesh(kRoadMap);
    Write("Wall.navmesh", wall);
    Write("Island.navmesh", island);
    Write("Road.navmesh", road);
    liveMeshes = LuaDLL::NM_LiveNavMeshCount();
    liveQueries = LuaDLL::NM_LiveNavQueryCount();
  }
  void TearDown() override {
    nav.Cleanup();
    using client::EnumCountType;
    EXPECT_EQ(Count(EnumCountType::LoadNavMeshFromMemory), Count(EnumCountType::ClearNavMesh));
    EXPECT_EQ(Count(EnumCountType::CreateNavQuery), Count(EnumCountType::ClearNavQuery));
    EXPECT_EQ(LuaDLL::NM_LiveNavMeshCount(), liveMeshes);
    EXPECT_EQ(LuaDLL::NM_LiveNavQueryCount(), liveQueries);
    client::WorldServices::Current() = {};
    nilo::NILO_Release();
  }

  std::filesystem::path Maps() const { return res / "Maps"; }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(Maps() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  support::FrameHarness h;
  std::filesystem::path res;
  client::NavMeshManager& nav = client::NavMeshManager::Instance();
  std::size_t liveMeshes = 0, liveQueries = 0;
};

}  // namespace navtest
