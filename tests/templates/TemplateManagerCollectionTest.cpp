// The typed registry over the real layouts: the kind names in their order, each name reaching the
// manager of its own kind and files, caching, clearing and the split kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TemplateTestFiles.h"
#include "core/DataException.h"
#include "templates/RecordCodec.h"
#include "templates/TemplateKindFiles.h"
#include "templates/TemplateManagerCollection.h"
#include "templates/TemplateManagers.h"

namespace client {
namespace {

using testing::TemplateTestFiles;

// Asks the process-wide collection for managers by kind name while their data files sit in memory,
// then checks what was read, cached or refused. The read counts kept by files_ tell a cached
// manager from one that loaded again. Managers outlive a single test, so TearDown clears the
// registry, and a test that creates managers outside it clears those itself.
class TemplateManagerCollectionTest : public ::testing::Test {
 protected:
  // Runs before files_ is destroyed, and also when an ASSERT has ended the test early, so cached
  // managers do not reach the next test.
  void TearDown() override { TemplateManagerCollection::ClearAll(); }

  TemplateTestFiles files_;
};

TEST_F(TemplateManagerCollectionTest, NamesAreTheRegisteredKindsInOrder) {
  const std::vector<std::string>& names = TemplateManagerCollection::TemplateNameCollection();
  // Has to be fatal: the checks below read the first four names, index 45 and the last name, which
  // a shorter list might not have.
  ASSERT_EQ(names.size(), 168U);
  EXPECT_EQ(std::count(names.begin(), names.end(), "GuildBuildLevel"), 1);
  const std::vector<std::string> first = {"ActivityStore", "Achievement", "Actor", "AdventureGuide"};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), names.begin()));
  EXPECT_EQ(names[45], "GuildBuildLevel");
  EXPECT_EQ(names.back(), "EveryDayQuest");
  // The first three kinds have layouts but are left out of the registry; "item" shows that names
  // are case-sensitive.
  for (const char* unregistered : {"Scene", "SensitiveWord", "ReviveRule", "item"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), unregistered), names.end()) << unregistered;
  }
}

// Every name reaches the manager of the kind of that name: it reads that kind's files, and its
// duplicate error names that kind's record class.
TEST_F(TemplateManagerCollectionTest, EveryNameReachesItsOwnKind) {
  // All files are in place before the first request. For a kind split over several files just the
  // first is written, and the repeated tid sits there.
  for (const std::string& name : TemplateManagerCollection::TemplateNameCollection()) {
    const std::vector<std::string> kindFiles = TemplateKindFiles::Of(name).files;
    // Calling front() on an empty list would be undefined, so this stops the test first.
    ASSERT_FALSE(kindFiles.empty()) << name;
    files_.PutData(kindFiles.front(), {{1, ""}, {1, ""}});
  }
  for (const std::string& name : TemplateManagerCollection::TemplateNameCollection()) {
    SCOPED_TRACE(name);
    try {
      TemplateManagerCollection::GetTemplateManager(name);
      ADD_FAILURE() << "no DataException";
    } catch (const DataException& error) {
      EXPECT_EQ(error.DataMessage, "重复的 " + name + " ID(1)");
    }
    // A higher count could mean that an earlier name had already read this kind's file.
    EXPECT_EQ(files_.Reads("res/Data/" + TemplateKindFiles::Of(name).files.front()), 1);
  }
}

TEST_F(TemplateManagerCollectionTest, OneManagerAndOneReadForTwoRequestsUntilClearAll) {
  files_.PutData("Item.data", {{4, ""}});
  const auto first = TemplateManagerCollection::GetTemplateManager("Item");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TemplateManagerCollection::GetTemplateManager("Item"), first);
  // The registry and the typed Instance() must share one object; the cast to the interface makes
  // the two pointers comparable.
  EXPECT_EQ(first, std::shared_ptr<ITemplateManager>(Template::ItemModule::Manager::Instance()));
  EXPECT_EQ(files_.Reads("res/Data/Item.data"), 1);
  TemplateManagerCollection::ClearAll();
  // The caller's pointer keeps the old manager alive, yet its records are gone, so ClearAll
  // empties managers as well as dropping them.
  EXPECT_TRUE(first->GetTemplateDataMap().Empty());
  EXPECT_FALSE(Template::ItemModule::Manager::HasInstance());
  const auto again = TemplateManagerCollection::GetTemplateManager("Item");
  // Because first is still held, its address cannot be reused, so different pointers prove a new
  // manager.
  EXPECT_NE(again, first);
  EXPECT_EQ(again->GetTemplateDataMap().Keys(), (std::vector<std::int32_t>{4}));
  EXPECT_EQ(files_.Reads("res/Data/Item.data"), 2);
}

TEST_F(TemplateManagerCollectionTest, UnregisteredNameGivesNoneAndCachesNothing) {
  EXPECT_EQ(TemplateManagerCollection::GetTemplateManager("Scene"), nullptr);
  // The Scene kind has a manager type of its own; asking the registry for it must not create one
  // as a side effect.
  EXPECT_FALSE(Template::SceneModule::Manager::HasInstance());
  EXPECT_EQ(TemplateManagerCollection::GetTemplateManager("item"), nullptr);
  EXPECT_EQ(files_.Reads("res/Data/item.data"), 0);
}

TEST_F(TemplateManagerCollectionTest, SplitKindsReadTheirFilesInOrder) {
  for (int i = 0; i < 9; ++i) {
    // File i holds tid 100 - i and version i. Tids that fall from 100 to 92 reveal any sorting,
    // and the version 8 expected below is that of the last file.
    files_.PutData("Quest" + std::to_string(i) + ".data", {{100 - i, ""}}, static_cast<float>(i));
  }
  // An unsplit file that must stay unread, as the zero count at the end confirms.
  files_.PutData("Quest.data", {{1, ""}});
  const auto quest = TemplateManagerCollection::GetTemplateManager("Quest");
  ASSERT_NE(quest, nullptr);
  ASSERT_EQ(quest->GetTemplateFileInfoList().size(), 9U);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(quest->GetTemplateFileInfoList()[static_cast<std::size_t>(i)].KeyList,
              (std::vector<std::int32_t>{100 - i}));
  }
  EXPECT_FLOAT_EQ(quest->GetHeaderVersion(), 8.0F);
  EXPECT_EQ(files_.Reads("res/Data/Quest.data"), 0);
}

TEST_F(TemplateManagerCollectionTest, TidInBothSkillFilesLeavesNoManager) {
  records::Skill skill;
  skill.set_id(5);
  const std::string bytes = RecordCodec::Encode(skill);
  files_.PutData("Skill0.data", {{5, bytes}});
  // The clash is with a tid of Skill0, so it can be found only after both files have been opened.
  files_.PutData("Skill1.data", {{6, bytes}, {5, bytes}});
  // The second round shows that a failed load is not cached: the same error returns and both files
  // are read again, so each count equals the attempt.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    try {
      TemplateManagerCollection::GetTemplateManager("Skill");
      ADD_FAILURE() << "no DataException";
    } catch (const DataException& error) {
      EXPECT_EQ(error.DataMessage, "重复的 Skill ID(5)");
    }
    EXPECT_FALSE(Template::SkillModule::Manager::HasInstance());
    EXPECT_EQ(files_.Reads("res/Data/Skill0.data"), attempt);
    EXPECT_EQ(files_.Reads("res/Data/Skill1.data"), attempt);
  }
}

TEST_F(TemplateManagerCollectionTest, KindsOutsideTheRegistryStillHaveManagers) {
  files_.PutData("SensitiveWord.data", {{2, ""}});
  EXPECT_EQ(Template::SensitiveWordModule::Manager::Instance()->GetTemplateDataMap().Size(), 1U);
  Template::SensitiveWordModule::Manager::Instance()->Clear();
  // No file was put for this kind, and its manager must still come up, with an empty file list.
  EXPECT_TRUE(Template::SceneModule::Manager::Instance()->GetTemplateFileInfoList().empty());
  Template::SceneModule::Manager::Instance()->Clear();
}

}  // namespace
}  // namespace client
