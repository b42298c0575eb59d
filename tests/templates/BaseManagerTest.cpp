// The typed manager base: file infos, damaged files, lazy decoding with remembered misses,
// decoding everything, encoding back, clearing and the scene files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateTestFiles.h"
#include "fixture/template_fixture.pb.h"
#include "templates/BaseManager.h"
#include "core/DataException.h"
#include "templates/RecordCodec.h"

namespace client {
namespace {

using fixture::FixtureRecord;
using testing::TemplateTestFiles;

// Tests the typed manager base through a small manager for a fixture record. The manager is a
// single shared instance whose constructor loads the kind's own file, so a test puts that file in
// place before calling Instance(), or loads other files by name with LoadFromBin. Raw bytes are
// stored first and decoded on the first GetTemplate call, and the result, even a miss, is
// remembered. Clear drops both the contents and the instance, which is how the tests are kept
// apart.
class FixtureManager : public Template::BaseManager<FixtureManager, FixtureRecord> {
 public:
  // Runs on the first Instance() call after each Clear. Tests that provide no FixtureRecord.data
  // start with an empty manager.
  FixtureManager() { LoadKindFiles("FixtureRecord"); }
};

// Gives the bytes the codec itself would write, so a test can compare them with what the manager
// encodes back.
std::string Encoded(std::int32_t id, const std::string& name) {
  FixtureRecord record;
  record.set_id(id);
  record.set_name(name);
  return RecordCodec::Encode(record);
}

class BaseManagerTest : public ::testing::Test {
 protected:
  // Instance() makes a manager if there is none, so this call may itself read the kind file, and
  // that read counts in files_.
  void SetUp() override { FixtureManager::Instance()->Clear(); }
  void TearDown() override { FixtureManager::Instance()->Clear(); }

  // As a member it is built before SetUp and destroyed after TearDown, so both Clear calls run
  // while the test files are in place.
  TemplateTestFiles files_;
};

TEST_F(BaseManagerTest, ConstructorReadsTheKindFileWithItsFileInfo) {
  files_.PutData("FixtureRecord.data", {{7, Encoded(7, "a")}, {3, Encoded(3, "b")}}, 4.5F, 11);
  const auto manager = FixtureManager::Instance();
  EXPECT_EQ(manager->GetTemplateDataMap().Keys(), (std::vector<std::int32_t>{7, 3}));
  ASSERT_EQ(manager->GetTemplateFileInfoList().size(), 1U);
  // The keys are stored descending, 7 then 3, so a sorted list would fail here.
  EXPECT_EQ(manager->GetTemplateFileInfoList()[0].KeyList, (std::vector<std::int32_t>{7, 3}));
  EXPECT_FLOAT_EQ(manager->GetHeaderVersion(), 4.5F);
  EXPECT_EQ(manager->GetHeaderData(), 11);
  EXPECT_EQ(FixtureManager::Instance(), manager);
  EXPECT_EQ(files_.Reads("res/Data/FixtureRecord.data"), 2);  // SetUp's manager and this one
}

TEST_F(BaseManagerTest, FileEndsDecideWhatIsKeptLoggedAndRecorded) {
  const std::string one = TemplateTestFiles::DataFile({{1, Encoded(1, "a")}});
  struct Case {
    const char* name;
    std::string bytes;
    bool appendsInfo;
    bool logs;
    bool raises;
    float version;
  };
  // A damaged file still appends its file info; only the missing one adds none. Cutting the header
  // to five bytes leaves the four of the version and one of the header data, so version 3.0 is
  // kept although the length error is logged.
  const std::vector<Case> cases = {
      {"missing file", "", false, false, false, 0.0F},
      {"exactly the header", TemplateTestFiles::DataFile({}, 2.0F), true, false, false, 2.0F},
      {"header version only", TemplateTestFiles::DataFile({}, 3.0F).substr(0, 5), true, true, false, 3.0F},
      {"stray bytes", one + "abc", true, true, false, 1.5F},
      {"length past the end", one + TemplateTestFiles::Int32(2) + TemplateTestFiles::Int32(9), true,
       true, false, 1.5F},
      {"negative length", one + TemplateTestFiles::Int32(2) + TemplateTestFiles::Int32(-1), true,
       true, false, 1.5F},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string file = "Case" + std::to_string(i) + ".data";
    // The row's name decides, since empty bytes would still make a file that exists.
    const bool present = std::string(c.name) != "missing file";
    if (present) {
      files_.Put("res/Data/" + file, c.bytes);
    }
    // The rows share one error list, so each is judged by how much the list grows.
    const std::size_t errorsBefore = files_.Errors().size();
    // A new manager starts again with no file infos and version 0, the value the missing file row
    // expects.
    FixtureManager::Instance()->Clear();
    const auto manager = FixtureManager::Instance();
    if (c.raises) {
      EXPECT_THROW(manager->LoadFromBin(file, true), DataException);
    } else {
      manager->LoadFromBin(file, true);
    }
    EXPECT_EQ(manager->GetTemplateFileInfoList().size(), c.appendsInfo ? 1U : 0U);
    EXPECT_EQ(files_.Errors().size() - errorsBefore, c.logs ? 1U : 0U);
    EXPECT_FLOAT_EQ(manager->GetHeaderVersion(), c.version);
    // The header takes 8 bytes, and each longer row begins with the file that holds tid 1.
    EXPECT_EQ(manager->GetTemplateData(1) != nullptr, present && c.bytes.size() > 8);
  }
}

TEST_F(BaseManagerTest, LoadWithoutClearingAddsAndDuplicateNamesTheRecordClass) {
  files_.PutData("A.data", {{1, Encoded(1, "a")}});
  // Tid 2 is stored, tid 1 clashes with A.data, and tid 3 is never reached.
  files_.PutData("B.data", {{2, Encoded(2, "b")}, {1, Encoded(1, "again")}, {3, ""}});
  const auto manager = FixtureManager::Instance();
  manager->LoadFromBin("A.data", true);
  try {
    manager->LoadFromBin("B.data", false);
    FAIL() << "no DataException";
  } catch (const DataException& error) {
    // The typed manager names the record class, where the raw store names the file path.
    EXPECT_EQ(error.DataMessage, "重复的 FixtureRecord ID(1)");
  }
  // The records before the duplicate stay; the failed file gets no file info.
  EXPECT_EQ(manager->GetTemplateDataMap().Keys(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(manager->GetTemplateFileInfoList().size(), 1U);
}

TEST_F(BaseManagerTest, LazyDecodingRemembersMissesUntilEverythingIsDecoded) {
  files_.PutData("A.data", {{1, Encoded(1, "one")}});
  files_.PutData("B.data", {{2, Encoded(2, "two")}});
  const auto manager = FixtureManager::Instance();
  manager->LoadFromBin("A.data", true);
  const auto first = manager->GetTemplate(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "one");
  EXPECT_EQ(manager->GetTemplate(1), first);  // decoded once
  EXPECT_EQ(manager->GetTemplate(2), nullptr);
  manager->LoadFromBin("B.data", false);
  EXPECT_EQ(manager->GetTemplate(2), nullptr);  // the miss is remembered
  // Decodes from the raw records and so replaces the remembered miss for 2. With false the raw
  // bytes stay, as checked below.
  manager->ParseTemplateAll(false);
  ASSERT_NE(manager->GetTemplate(2), nullptr);
  EXPECT_EQ(manager->GetTemplate(2)->name(), "two");
  EXPECT_NE(manager->GetTemplateData(2), nullptr);
  // A clearing load forgets the decoded records too.
  manager->LoadFromBin("A.data", true);
  EXPECT_EQ(manager->GetTemplateMap().Size(), 0U);
}

TEST_F(BaseManagerTest, ParseAllWithCleaningKeepsOnlyTheDecodedRecords) {
  files_.PutData("A.data", {{1, Encoded(1, "one")}, {2, ""}});
  const auto manager = FixtureManager::Instance();
  manager->LoadFromBin("A.data", true);
  // With true the raw bytes are dropped once everything is decoded, so from here on records come
  // only from the decoded map.
  manager->ParseTemplateAll(true);
  EXPECT_EQ(manager->GetTemplateData(1), nullptr);
  EXPECT_EQ(manager->GetTemplateData(2), nullptr);
  ASSERT_NE(manager->GetTemplate(1), nullptr);
  EXPECT_EQ(manager->GetTemplate(1)->name(), "one");
  // A zero-length record decodes to a record at its constructor values.
  ASSERT_NE(manager->GetTemplate(2), nullptr);
  EXPECT_EQ(manager->GetTemplate(2)->id(), 0);
  // The starting value of this field is not zero, which tells a newly constructed record from one
  // with zeroed fields.
  EXPECT_EQ(manager->GetTemplate(2)->level(), 5);
}

TEST_F(BaseManagerTest, EncodingBackStoresEditsAndEmptyBytesForMisses) {
  files_.PutData("A.data", {{1, Encoded(1, "one")}});
  const auto manager = FixtureManager::Instance();
  manager->LoadFromBin("A.data", true);
  // Edits the manager's own decoded record, so the change reaches the encoding step without being
  // set back.
  manager->GetTemplate(1)->set_name("edited");
  // Asked for on purpose: it leaves a remembered miss for 9, which the update below writes out as
  // empty bytes.
  EXPECT_EQ(manager->GetTemplate(9), nullptr);
  manager->UpdateTemplateDataFromTemplate();
  ASSERT_NE(manager->GetTemplateData(1), nullptr);
  EXPECT_EQ(*manager->GetTemplateData(1), Encoded(1, "edited"));
  ASSERT_NE(manager->GetTemplateData(9), nullptr);
  EXPECT_TRUE(manager->GetTemplateData(9)->empty());
}

TEST_F(BaseManagerTest, UndecodableRecordRaisesAndIsNotRemembered) {
  // The single byte is a protobuf field tag with no value after it, so decoding must fail.
  files_.PutData("A.data", {{1, "\x08"}, {2, Encoded(2, "two")}});
  const auto manager = FixtureManager::Instance();
  manager->LoadFromBin("A.data", true);
  EXPECT_THROW(manager->GetTemplate(1), DataException);
  // A failure is not kept the way a miss is, so asking again raises again instead of giving null.
  EXPECT_FALSE(manager->GetTemplateMap().Contains(1));
  EXPECT_THROW(manager->ParseTemplateAll(true), DataException);
  EXPECT_NE(manager->GetTemplateData(2), nullptr);  // not cleaned after a failure
}

TEST_F(BaseManagerTest, ClearForgetsTheInstanceAndTheNextOneReadsAgain) {
  files_.PutData("FixtureRecord.data", {{1, Encoded(1, "one")}});
  FixtureManager::Instance()->Clear();
  const auto old = FixtureManager::Instance();
  EXPECT_EQ(old->GetTemplateDataMap().Size(), 1U);
  // Taken after the earlier managers have read the file, so the last check counts only the read by
  // the new one.
  const int readsBefore = files_.Reads("res/Data/FixtureRecord.data");
  old->Clear();
  EXPECT_FALSE(FixtureManager::HasInstance());
  // The old manager is emptied as well as replaced, so code still holding it sees no records.
  EXPECT_TRUE(old->GetTemplateDataMap().Empty());
  const auto fresh = FixtureManager::Instance();
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->GetTemplateDataMap().Size(), 1U);
  EXPECT_EQ(files_.Reads("res/Data/FixtureRecord.data"), readsBefore + 1);
}

TEST_F(BaseManagerTest, SceneFilesHoldOneRecordWithoutHeader) {
  // A scene file is a four-byte tid followed by record bytes up to the end of the file, with no
  // length in between.
  files_.Put("res/Data/SceneData/3.data", TemplateTestFiles::Int32(3) + Encoded(3, "scene"));
  files_.Put("res/Data/SceneData/4.data", TemplateTestFiles::Int32(4));
  files_.Put("res/Data/SceneData/5.data", "");
  // Too short for a tid, so it logs one error. The empty file before it logs nothing.
  files_.Put("res/Data/SceneData/6.data", "\x06\x00");
  // Holds tid 3 under another file name. The tid counts, not the name, so it clashes with 3.data.
  files_.Put("res/Data/SceneData/7.data", TemplateTestFiles::Int32(3));
  const auto fresh = FixtureManager::Instance();
  fresh->LoadSceneFromBin("SceneData/3.data", true);
  fresh->LoadSceneFromBin("SceneData/4.data", false);
  fresh->LoadSceneFromBin("SceneData/5.data", false);
  EXPECT_TRUE(files_.Errors().empty());
  fresh->LoadSceneFromBin("SceneData/6.data", false);
  EXPECT_EQ(files_.Errors().size(), 1U);
  EXPECT_EQ(fresh->GetTemplateDataMap().Keys(), (std::vector<std::int32_t>{3, 4}));
  // One info for each of 3, 4, 5 and 6, even where no record was stored; index 2 belongs to the
  // empty file.
  ASSERT_EQ(fresh->GetTemplateFileInfoList().size(), 4U);
  EXPECT_TRUE(fresh->GetTemplateFileInfoList()[2].KeyList.empty());
  EXPECT_TRUE(fresh->GetTemplateData(4)->empty());
  EXPECT_EQ(fresh->GetTemplate(3)->name(), "scene");
  EXPECT_THROW(fresh->LoadSceneFromBin("SceneData/7.data", false), DataException);
}

}  // namespace
}  // namespace client
