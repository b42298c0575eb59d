/*
 * Compares the library's hand-written path function with a table of expected results and with a
 * second form built on std::filesystem. Relative inputs depend on the working directory, which the
 * fixture sets before each test and puts back afterwards.
 */
#include "PathRules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The standard library's lexical form of a full path, the rule the library's paths have always
// followed; the hand-written form must give the same text for every input.
std::optional<std::string> StandardForm(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::string s(path);
  // On POSIX a backslash is an ordinary character in a name, so it must be replaced before
  // fs::path splits the text, or the ".." in "a\..\b" would go unseen.
  for (char& c : s)
    if (c == '\\') c = '/';
  fs::path p(s);
  // Checked before normalising, which would fold "a/../b" into "b" and hide the "..".
  for (const auto& part : p)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  if (!p.is_absolute()) p = fs::absolute(p, ec);
  if (ec) return std::nullopt;
  // "/a/b/" keeps its last slash through lexically_normal; the loop below strips it but leaves "/"
  // alone.
  std::string out = p.lexically_normal().generic_string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// Runs a case from a working directory of its own and returns to the old one afterwards.
class PathRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("nilo_path_rules_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sub");
    // Links are resolved because the working directory is reported that way, and the expected
    // texts are built from dir_.
    dir_ = fs::canonical(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder before removing it, and also undoes a test's own change of directory.
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path old_, dir_;
};

TEST_F(PathRulesTest, FullFormOfAbsoluteRelativeAndRefusedPaths) {
  const std::string cwd = dir_.generic_string();
  struct Row {
    std::string in;
    std::optional<std::string> out;
  };
  const std::vector<Row> rows = {
      {"", std::nullopt},
      {"/", "/"},
      {"//", "/"},
      {"/.", "/"},
      {"/a/b/c.txt", "/a/b/c.txt"},
      {"/a//b///c", "/a/b/c"},
      {"/a/./b/.", "/a/b"},
      {"/a/b/", "/a/b"},
      {"//a/b", "/a/b"},
      {"\\a\\b\\c.xml", "/a/b/c.xml"},
      {"/a\\\\b/\\c", "/a/b/c"},
      {"/a/.../b", "/a/.../b"},
      {"/a/..b/c..", "/a/..b/c.."},
      {"/a/.hidden/./", "/a/.hidden"},
      {"/a/..", std::nullopt},
      {"/../a", std::nullopt},
      {"a/../b", std::nullopt},
      {"..", std::nullopt},
      {"a\\..\\b", std::nullopt},
      {"a/..\\", std::nullopt},
      {".", cwd},
      {"./", cwd},
      {"a", cwd + "/a"},
      {"./a/./b", cwd + "/a/b"},
      {"sub//x\\y/", cwd + "/sub/x/y"},
      {"C:/Game/Res", cwd + "/C:/Game/Res"},
      {"file://a", cwd + "/file:/a"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(nilo::detail::NormalizeFullPath(row.in), row.out) << "path \"" << row.in << "\"";
    EXPECT_EQ(StandardForm(row.in), row.out) << "standard form of \"" << row.in << "\"";
  }
}

TEST_F(PathRulesTest, RelativePathsFromTheFileSystemRoot) {
  // From "/", joining directory and path must not double the slash.
  fs::current_path("/");
  EXPECT_EQ(nilo::detail::NormalizeFullPath("."), "/");
  EXPECT_EQ(nilo::detail::NormalizeFullPath("a/./b//"), "/a/b");
  EXPECT_EQ(nilo::detail::NormalizeFullPath(".."), std::nullopt);
}

// Every joining of a few awkward parts, absolute and relative, against the standard form.
TEST_F(PathRulesTest, MatchesTheStandardFormForEveryShortJoining) {
  const std::vector<std::string> parts = {"a", ".", "..", "...", ".b", "/", "\\", "//", "c d"};
  std::vector<std::string> inputs = {""};
  std::vector<std::string> previous = inputs;
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    // previous holds just the joinings of the last length, so each round adds one part to each of
    // them. Equal texts, such as "/" twice and "//", are kept, and the count below relies on that.
    for (const std::string& start : previous)
      for (const std::string& part : parts) longer.push_back(start + part);
    inputs.insert(inputs.end(), longer.begin(), longer.end());
    previous = std::move(longer);
  }
  int compared = 0;
  for (const std::string& in : inputs) {
    for (const std::string& path : {in, "/r/" + in, "\\" + in}) {
      ASSERT_EQ(nilo::detail::NormalizeFullPath(path), StandardForm(path)) << "path \"" << path << "\"";
      ++compared;
    }
  }
  // Each length's joinings, both prefixes included: 3 * (1 + 9 + 81 + 729 + 6561).
  EXPECT_EQ(compared, 3 * 7381);
}

}  // namespace
