#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "MapBuilder.h"
#include "world/FileMapRegion.h"

namespace {

namespace fs = std::filesystem;

class MapBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mapbuilder_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Describe(const std::string& json) const {
    std::ofstream(dir_ / "map.json") << json;
    return dir_ / "map.json";
  }
  static client::FileMapRegion Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    client::FileMapRegion map;
    std::string error;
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
  EXPECT_EQ(light.RegionMap().at(1)->RegionGridSet.size(), 30u * 60u);
  const auto block = Read(dir_ / "Maps" / "Field.blockregion");
  EXPECT_EQ(block.InWhichLightRegion(-295, 295), 7);
  EXPECT_EQ(block.InWhichLightRegion(295, -295), 7);
  EXPECT_EQ(block.InWhichLightRegion(0, 0), 0);
}

TEST_F(MapBuilderTest, MalformedDescriptionsWriteNothing) {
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
    EXPECT_FALSE(fs::exists(dir_ / "out")) << json;
  }
}

}  // namespace
