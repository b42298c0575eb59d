// The template folders: the language chooses the data folder, string tables go to the locale
// folder, and no store can read before the base folder is set.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TemplateTestFiles.h"
#include "templates/BaseDataManager.h"
#include "templates/Path.h"

namespace client {
namespace {

using Template::Path;
using testing::TemplateTestFiles;

// Drives the static folder settings of Path, either through SetForLanguage or by assigning its
// fields, and checks the paths built from them. Those settings are shared by the whole process, so
// the tests that change them first create a TemplateTestFiles: its constructor selects "res" with
// "CN", and its destructor resets the base folder and puts both subfolders back to "Data/". While
// it lives, store loads are answered from its in-memory map.
TEST(TemplatePathTest, LanguageAndFileNameChooseTheFolder) {
  struct Case {
    const char* language;
    const char* file;
    const char* fullPath;
  };
  // The match on "CN" is case-sensitive: "cn" lands in the TW folder, just as "EN" does.
  const Case cases[] = {
      {"CN", "Item.data", "res/Data/Item.data"},
      {"TW", "Item.data", "res/Data/TW/Item.data"},
      {"EN", "Item.data", "res/Data/TW/Item.data"},
      {"cn", "Item.data", "res/Data/TW/Item.data"},
      {"TW", "Text_LocalString.data", "res/Data/TW/Text_LocalString.data"},
  };
  TemplateTestFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.file);
    Path::SetForLanguage("res", c.language);
    EXPECT_EQ(Path::GetFullFilePath(c.file), c.fullPath);
  }
}

TEST(TemplatePathTest, LocaleFolderServesOnlyStringTables) {
  TemplateTestFiles files;
  Path::BinPath = "Bin/";
  Path::LocalePath = "Loc/";
  // The string table suffix is case-sensitive too, so the lower-case spelling on the next line
  // goes to Bin/.
  EXPECT_EQ(Path::GetFullFilePath("Item_LocalString.data"), "res/Loc/Item_LocalString.data");
  EXPECT_EQ(Path::GetFullFilePath("Item_localstring.data"), "res/Bin/Item_localstring.data");
  EXPECT_EQ(Path::GetFullFilePath("Item.data"), "res/Bin/Item.data");
  // Put under Loc/ alone, so a size of 1 shows that LoadFromBin resolved the locale folder by
  // itself.
  files.Put("res/Loc/Item_LocalString.data", TemplateTestFiles::DataFile({{1, "x"}}));
  BaseDataManager store;
  store.LoadFromBin("Item_LocalString.data");
  EXPECT_EQ(store.GetTemplateDataMap().Size(), 1U);
}

TEST(TemplatePathTest, StoreWithoutBaseFolderFailsToLoad) {
  TemplateTestFiles files;
  // Must follow the construction of files, which sets the base folder.
  Path::BasePath.reset();
  EXPECT_THROW(Path::GetFullBinPath(), std::invalid_argument);
  BaseDataManager store;
  EXPECT_THROW(store.LoadFromBin("Item.data"), std::invalid_argument);
}

TEST(TemplatePathTest, CombineAddsOneSeparator) {
  EXPECT_EQ(Path::Combine("res", "Data/"), "res/Data/");
  EXPECT_EQ(Path::Combine("res/", "Data/"), "res/Data/");
  EXPECT_EQ(Path::Combine("", "Data/"), "Data/");
}

}  // namespace
}  // namespace client
