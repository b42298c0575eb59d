/*
 * Runs the map builder on small JSON descriptions and reads its output back with the same readers
 * the client uses, so both sides of each file format are checked together. Each test writes a
 * description into a temporary folder, calls Build, and then asks the loaded region map, nav mesh
 * or footstep grid about chosen points. Build returns the list of written files, or nothing
 * together with an error text. Bad input is checked to leave no output behind, even when another
 * section of the same description is valid.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "MapBuilder.h"
#include "nilo/NavMesh.h"
#include "nilo/NavMeshFormat.h"
#include "world/FileMapRegion.h"
#include "world/FootstepFile.h"

namespace {

namespace fs = std::filesystem;

class MapBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("mapbuilder_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Describe(const std::string& json) const {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before Build opens it. Each call overwrites the previous description.
    std::ofstream(dir_ / "map.json") << json;
    return dir_ / "map.json";
  }
  static client::FileMapRegion Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    client::FileMapRegion map;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed read the
    // test goes on with whatever the map holds.
    EXPECT_TRUE(map.ReadFromMemory(bytes, false, error)) << error;
    return map;
  }
  fs::path dir_;
};

TEST_F(MapBuilderTest, RectanglesAndCellsBecomeRegionsTheReaderFinds) {
  std::string error;
  const auto written = mapbuilder::Build(Describe(R"({"name": "Field", "width": 600, "length": 600, "cellSize": 10,
      "lightregion": [{"id": 1, "rects": [[-300, -300, 0, 300]]}, {"id": 2, "rects": [[0, -300, 300, 300]]}],
      "blockregion": [{"id": 7, "cells": [[0, 0], [59, 59]]}]})"), dir_ / "Maps", error);
  ASSERT_TRUE(written.has_value()) << error;
  ASSERT_EQ(written->size(), 2u);
  const auto light = Read(dir_ / "Maps" / "Field.lightregion");
  EXPECT_EQ(light.InWhichLightRegion(-150, 0), 1);
  EXPECT_EQ(light.InWhichLightRegion(150, 0), 2);
  EXPECT_EQ(light.InWhichLightRegion(400, 0), 0) << "off the map";
  // The 600 by 600 map has 60 cells of size 10 on each side. Region 1 is 300 wide and 600 long,
  // which makes 30 by 60 cells.
  EXPECT_EQ(light.RegionMap().at(1)->RegionGridSet.size(), 30u * 60u);
  const auto block = Read(dir_ / "Maps" / "Field.blockregion");
  // The map is centred on the origin, so the corner cells have their centres 295 away from it.
  // Cells [0, 0] and [59, 59] lie at (-295, 295) and (295, -295), so one of the two axes is
  // counted against its coordinate.
  EXPECT_EQ(block.InWhichLightRegion(-295, 295), 7);
  EXPECT_EQ(block.InWhichLightRegion(295, -295), 7);
  EXPECT_EQ(block.InWhichLightRegion(0, 0), 0);
}

TEST_F(MapBuilderTest, MalformedDescriptionsWriteNothing) {
  // In order: a cell index of 10 where 100 / 10 allows only 0 to 9, a repeated id, a cell size of
  // zero, a name that would leave the output folder, missing fields, and broken JSON.
  const char* bad[] = {
      R"({"name": "F", "width": 100, "length": 100, "cellSize": 10, "lightregion": [{"id": 1, "cells": [[10, 0]]}]})",
      R"({"name": "F", "width": 100, "length": 100, "cellSize": 10, "lightregion": [{"id": 1}, {"id": 1}]})",
      R"({"name": "F", "width": 100, "length": 100, "cellSize": 0})",
      R"({"name": "../F", "width": 100, "length": 100, "cellSize": 10})",
      R"({"width": 100})",
      "{",
  };
  for (const char* json : bad) {
    std::string error;
    EXPECT_FALSE(mapbuilder::Build(Describe(json), dir_ / "out", error).has_value()) << json;
    EXPECT_FALSE(error.empty()) << json;
    // Not even the folder may exist, so a description has to be checked before anything is created
    // on disk.
    EXPECT_FALSE(fs::exists(dir_ / "out")) << json;
  }
}

}  // namespace

namespace {

TEST_F(MapBuilderTest, NavMeshSectionWritesAMeshTheClientLoads) {
  std::string error;
  const auto written = mapbuilder::Build(Describe(R"({"name": "Field", "width": 100, "length": 100, "cellSize": 10,
      "navmesh": {"ground": [{"min": [-20, -20], "max": [20, 20]}],
                  "areas": [{"kind": "road", "min": [-20, -2], "max": [20, 2]}]}})"), dir_ / "Maps", error);
  ASSERT_TRUE(written.has_value()) << error;
  // Only the nav mesh is written; sections absent from the description produce no files.
  ASSERT_EQ(written->size(), 1u);
  std::ifstream in(dir_ / "Maps" / "Field.navmesh", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto mesh = nilo::NM_LoadNavMeshFromMemory(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  EXPECT_NE(mesh, 0u);
  std::int32_t vcount = 0, icount = 0;
  // Counts only the geometry marked as road, which shows that the strip's area kind survived the
  // build and the load.
  EXPECT_TRUE(nilo::NM_NavMeshGetVertexIndexCount(mesh, vcount, icount, nilo::SAMPLE_POLYAREA_ROAD));
  EXPECT_GT(icount, 0);
  nilo::NM_ClearNavMesh(mesh);

  // The light region here is valid and only the nav mesh is not. Still no light region file may
  // appear: a map is written whole or not at all.
  EXPECT_FALSE(mapbuilder::Build(Describe(R"({"name": "Bad", "width": 100, "length": 100, "cellSize": 10,
      "lightregion": [{"id": 1, "cells": [[0, 0]]}], "navmesh": {"ground": []}})"), dir_ / "Maps", error));
  EXPECT_NE(error.find("navmesh"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "Maps" / "Bad.lightregion"));
}

TEST_F(MapBuilderTest, FootstepSectionWritesTheGridThatAnswersEachArea) {
  std::string error;
  const auto written = mapbuilder::Build(Describe(R"({"name": "Field", "width": 100, "length": 100, "cellSize": 10,
      "footstep": {"min": [-50, -50], "step": 2, "countX": 50, "countZ": 50, "default": 1,
                   "areas": [{"id": 7, "rect": [-10, -10, 10, 10]}, {"id": 3, "rect": [0, 0, 10, 10]}]}})"),
                                         dir_ / "Maps", error);
  ASSERT_TRUE(written.has_value()) << error;
  std::ifstream in(dir_ / "Maps" / "Field.footstepregion", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  client::FootstepFile grid;
  ASSERT_TRUE(grid.LoadFromMemory(bytes));
  // The grid starts at -50 with steps of 2, so the area edges at -10 and 10 fall on cell borders:
  // 10.5 lies in the cell from 10 to 12 and gets the default 1. Where areas overlap the later one
  // wins, so (5, 5) gives 3 and not 7.
  const struct {
    float x, z;
    uint8_t id;
  } cases[] = {{-30, -30, 1}, {-5, -5, 7}, {5, 5, 3}, {9.5f, 9.5f, 3}, {-9.5f, 5, 7}, {10.5f, 5, 1}, {-10.5f, 5, 1}};
  for (const auto& c : cases) {
    uint8_t id = 0;
    EXPECT_TRUE(grid.FootstepID(c.x, c.z, id));
    EXPECT_EQ(id, c.id) << c.x << "," << c.z;
  }
  // A step of zero has to be refused, as it would give cells without any size.
  EXPECT_FALSE(mapbuilder::Build(Describe(R"({"name": "F", "width": 100, "length": 100, "cellSize": 10,
      "footstep": {"min": [0, 0], "step": 0, "countX": 5, "countZ": 5}})"), dir_ / "Maps", error));
}

}  // namespace
