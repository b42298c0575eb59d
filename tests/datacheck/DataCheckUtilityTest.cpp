// File listings, texture-list helpers and the one string order of the sorted reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataCheckFixture.h"
#include "datacheck/CultureOrder.h"
#include "datacheck/DataCheckUtility.h"
#include "engine/Log.h"

namespace datachecktest {
namespace {

using client::CDetailTextureInfo;
using client::CSimpleTextureInfo;
using client::DataCheckUtility;

// Two records are equal here when texture name, width, height and format all match; the prefab and
// the second column do not count. Of the five rows the second repeats the first's T 512x512 format
// 5, so four remain. Names compare with case, which keeps "t" apart from "T".
TEST(DataCheckUtility, SimpleTexturesAreTheDistinctCombinationsInFirstSeenOrder) {
  EXPECT_TRUE(DataCheckUtility::GetSimpleTextureList({}).empty());
  const std::vector<CDetailTextureInfo> details = {
      {"A", "g1", "T", 512, 512, 5}, {"B", "g2", "T", 512, 512, 5}, {"A", "g1", "T", 256, 256, 5},
      {"A", "g1", "T", 256, 256, 12}, {"A", "g1", "t", 256, 256, 5}};
  const std::vector<CSimpleTextureInfo> simple = DataCheckUtility::GetSimpleTextureList(details);
  ASSERT_EQ(simple.size(), 4u);
  EXPECT_EQ(simple[0].width, 512);
  EXPECT_EQ(simple[1].width, 256);
  EXPECT_EQ(simple[2].format, 12);
  EXPECT_EQ(simple[3].textureName, "t");
}

TEST(DataCheckUtility, AddToTextureInfoListSkipsAnEqualRecord) {
  std::vector<CDetailTextureInfo> list;
  DataCheckUtility::AddToTextureInfoList(list, "P", "G", "T", 4, 4, 5);
  DataCheckUtility::AddToTextureInfoList(list, "P", "G", "T", 4, 4, 5);
  // Differs from the stored record in the format alone, and that is enough for it to be added.
  DataCheckUtility::AddToTextureInfoList(list, "P", "G", "T", 4, 4, 12);
  EXPECT_EQ(list.size(), 2u);
}

TEST(DataCheckUtility, SortingFollowsTheKeysInTurn) {
  // The capital "A" row is wider than both "a" rows and still comes first, so the name, tie-break
  // included, is settled before any size is looked at. The two "a" rows stand in the input with
  // height 2 before height 1, so a sort that ignored height could leave them that way.
  std::vector<CDetailTextureInfo> details = {
      {"b", "g", "t", 1, 1, 5}, {"A", "g", "t", 2, 1, 5}, {"a", "g", "t", 1, 2, 5}, {"a", "g", "t", 1, 1, 5}};
  DataCheckUtility::SortListEntries(details);
  // Case folds first; the capital sorts before its small letter only on a tie.
  EXPECT_EQ(details[0].prefabName, "A");
  EXPECT_EQ(details[1].prefabName + std::to_string(details[1].height), "a1");
  EXPECT_EQ(details[2].prefabName + std::to_string(details[2].height), "a2");
  EXPECT_EQ(details[3].prefabName, "b");
  // "S" leads in spite of its larger size because the name is the first key; the two "t" rows
  // agree in name and size, so format 5 goes before 12.
  std::vector<CSimpleTextureInfo> simple = {{"t", 1, 1, 12}, {"t", 1, 1, 5}, {"S", 9, 9, 5}};
  DataCheckUtility::SortListEntries(simple);
  EXPECT_EQ(simple[0].textureName, "S");
  EXPECT_EQ(simple[1].format, 5);
}

TEST(DataCheckUtility, CultureOrderFoldsCaseAndBreaksTiesByCodePoint) {
  // By raw bytes "Banana" would precede "apple". No language rules apply beyond case: "Ärger"
  // follows "zebra" since ä lies above z, and ß is not spelled out as ss, so "straße" follows
  // "STRASSE". A string that is a prefix of another sorts first.
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{"apple", "Banana", -1}, {"Apple", "apple", -1}, {"apple", "apple", 0}, {"abc", "ab", 1},
               {"Ärger", "zebra", 1},  {"straße", "STRASSE", 1}, {"任务", "任务a", -1}};
  for (const auto& c : cases) {
    const int r = client::CultureCompare(c.a, c.b);
    // Reduces the result to -1, 0 or 1, as the comparison promises a sign and no particular size.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST(DataCheckUtility, ListingsWalkSortedFoldersAndNumberFilesOnlyAtTheTop) {
  ScratchTree tree;
  const fs::path root = tree.GameRes() / "SceneData";
  for (const char* name : {"12.data", "0.data", " 7 .data", "-3.data", "12a.data", "word.data", "5.DATA", "9.txt",
                           "sub/4.data", "sub/deeper/x.data"}) {
    tree.Write(root / name, "");
  }
  std::vector<std::string> numbers{"kept"};
  DataCheckUtility::ListNumberFiles(root, ".data", numbers);
  // Results are appended after what the vector holds. The order is that of text, with the space
  // before the minus sign and the digits. "12a" and "word" are no numbers, "5.DATA" fails because
  // the extension compares with case, and "sub/4.data" lies too deep.
  EXPECT_EQ(numbers, std::vector<std::string>({"kept", " 7 .data", "-3.data", "0.data", "12.data"}));

  std::vector<std::string> any;
  DataCheckUtility::ListNumberFiles(root, "*", any);
  // The four above plus "5.DATA" and "9.txt"; the name must still be a number when any extension
  // is allowed.
  EXPECT_EQ(any.size(), 6u);

  std::vector<std::string> all;
  DataCheckUtility::ListFiles(root, "*", all);
  EXPECT_EQ(all.size(), 10u);
  EXPECT_EQ(all.back(), (root / "word.data").generic_string());
  EXPECT_NE(std::find(all.begin(), all.end(), (root / "sub/deeper/x.data").generic_string()), all.end());

  std::vector<std::string> data;
  DataCheckUtility::ListFiles(root, ".data", data);
  EXPECT_EQ(data.size(), 8u);

  std::vector<std::string> none;
  DataCheckUtility::ListNumberFiles(root / "missing", ".data", none);
  // A missing folder, or a file passed as the folder, gives an empty listing and no exception.
  DataCheckUtility::ListFiles(root / "12.data", "*", none);
  EXPECT_TRUE(none.empty());
}

TEST(DataCheckUtility, ListingsEnterEveryRealFolderOnceWhateverLinksLeadBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // (link below the tree, folder it names)
  };
  // The one-link loop comes first: without the guard it lists its files dozens of times and ends,
  // where the two links would not end at all.
  const Case cases[] = {
      {"a folder that names itself", {{"Lua/Self", "Lua"}}},
      {"two links back into the tree", {{"Lua/Back", "."}, {"Lua/GUI/Up", "Lua"}}},
      {"a second name of a sibling folder", {{"Lua/Twin", "Lua/GUI"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchTree tree;
    const fs::path root = tree.GameRes();
    for (const char* name : {"Lua/Main.lua", "Lua/GUI/CPanelBag.lua", "Lua/GUI/ObjectCfg/Panel_Bag.lua"}) {
      tree.Write(root / name, "");
    }
    // The target is made absolute because a relative one would be resolved from the folder that
    // holds the link, not from the root.
    for (const auto& [link, target] : c.links) fs::create_directory_symlink(fs::absolute(root / target), root / link);
    std::string log;
    // The callback writes to log by reference, so log is declared first and outlives the
    // subscription.
    const engine::Log::Subscription listen(
        [&log](const std::string& condition, const std::string&, engine::LogType) { log += condition + "\n"; });
    std::vector<std::string> files;
    DataCheckUtility::ListFiles(root / "Lua", ".lua", files);
    std::vector<std::string> names;
    // Base names are compared, sorted, so it does not matter through which of its names a folder
    // was entered; a folder walked twice would still show as repeated names.
    for (const std::string& file : files) names.push_back(fs::path(file).filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, std::vector<std::string>({"CPanelBag.lua", "Main.lua", "Panel_Bag.lua"}));
    EXPECT_NE(log.find("is not entered again"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace datachecktest
