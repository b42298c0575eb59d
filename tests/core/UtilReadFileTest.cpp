#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Util.h"

namespace client {
namespace {

// Plain files reach ReadFile through the packed-file layer as well; packs are that layer's own
// tests' business.
TEST(UtilReadFileTest, WholeContentOrNothing) {
  const auto dir = std::filesystem::temp_directory_path() / ("core_read_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Configs.xml", std::ios::binary) << "<root>\x01\x02</root>";
  std::ofstream(dir / "empty.txt", std::ios::binary);
  const auto content = Util::ReadFile((dir / "Configs.xml").string());
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(std::string(content->begin(), content->end()), "<root>\x01\x02</root>");
  const auto empty = Util::ReadFile((dir / "empty.txt").string());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(Util::ReadFile((dir / "missing.lua").string()).has_value());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace client
