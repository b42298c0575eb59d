// The raw stores and their registry: the data file layout, damaged files, duplicate tids, split
// kinds, the file-list and preload registrations and the template folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateTestFiles.h"
#include "templates/BaseDataManager.h"
#include "core/DataException.h"
#include "templates/TemplateDataManagerCollection.h"

namespace client {
namespace {

using testing::TemplateTestFiles;

// Loads hand-built data files and checks what is kept, logged or raised. The tests put bytes under
// res/Data/ through TemplateTestFiles, load them, then look at the keys, the error list and the
// read counts. The first tests drive one BaseDataManager by file name; the later ones ask
// TemplateDataManagerCollection for a kind, which reads the kind's own file or the list registered
// for it. Damage in a file is logged and loading ends there, while a repeated tid raises a
// DataException. This constant is the shared good file, with a zero byte and an empty record among
// its contents.
const std::string kThreeRecords =
    TemplateTestFiles::DataFile({{10, "ab"}, {11, std::string("\0x\0", 3)}, {12, ""}});

struct DamagedFile {
  const char* name;
  std::string bytes;
  std::vector<std::int32_t> kept;  // tids stored, in order
  // False only where the bytes end exactly after the header or after a whole record.
  bool logsLengthError;
};

// Every way a file can end badly: the records before the damage stay, the store says so once,
// and nothing outside the file is read (the sanitizer build checks the last part).
std::vector<DamagedFile> DamagedFiles() {
  // Layout: a four-byte version, four bytes of header data, then for each record a tid, a length
  // and the bytes. This file is 8 + 4 + 4 + 3 = 19 bytes, and the damaged rows append to it.
  const std::string one = TemplateTestFiles::DataFile({{1, "xyz"}});
  const std::string header = TemplateTestFiles::DataFile({});
  // The lengths probe different checks. Seven stray bytes hold a whole tid but only three bytes of
  // a length. 0x7fffffff would overflow a 32-bit sum of offset and length. The -8 is followed by
  // eight real bytes, so a test that only compares the end with the file size would let it
  // through.
  return {
      {"exactly the header", header, {}, false},
      {"zero-length record", TemplateTestFiles::DataFile({{4, ""}}), {4}, false},
      {"empty file", "", {}, true},
      {"cut inside the header version", header.substr(0, 3), {}, true},
      {"cut inside the header data", header.substr(0, 6), {}, true},
      {"cut inside a tid", one + TemplateTestFiles::Int32(2).substr(0, 2), {1}, true},
      {"cut inside a length", one + TemplateTestFiles::Int32(2) + "\x01", {1}, true},
      {"one stray byte", one + "\x7f", {1}, true},
      {"seven stray bytes", one + std::string(7, '\x01'), {1}, true},
      {"length past the end", one + TemplateTestFiles::Int32(2) + TemplateTestFiles::Int32(50) + "abc",
       {1}, true},
      {"length far past the end", one + TemplateTestFiles::Int32(2) + TemplateTestFiles::Int32(0x7fffffff),
       {1}, true},
      {"negative length", one + TemplateTestFiles::Int32(2) + TemplateTestFiles::Int32(-8) + "abcdefgh",
       {1}, true},
  };
}

TEST(BaseDataManagerTest, DamagedFilesKeepEarlierRecordsAndLogTheLengthError) {
  for (const DamagedFile& file : DamagedFiles()) {
    SCOPED_TRACE(file.name);
    // Made anew for each row, so errors and records of one row can't count in the next.
    TemplateTestFiles files;
    files.Put("res/Data/Kind.data", file.bytes);
    BaseDataManager store;
    store.LoadFromBin("Kind.data");
    EXPECT_EQ(store.GetTemplateDataMap().Keys(), file.kept);
    if (file.logsLengthError) {
      // Must be an ASSERT, since the next lines index the list. It ends the whole test, so later
      // rows don't run after a miss here.
      ASSERT_EQ(files.Errors().size(), 1U);
      // rfind with position 0 only tries the start of the string, which makes this a prefix check.
      EXPECT_EQ(files.Errors()[0].rfind("The length of data file res/Data/Kind.data is error, ", 0), 0U)
          << files.Errors()[0];
      EXPECT_NE(files.Errors()[0].find("offset"), std::string::npos) << files.Errors()[0];
    } else {
      EXPECT_TRUE(files.Errors().empty());
    }
  }
}

TEST(BaseDataManagerTest, ReadsHeaderAndRecordsInFileOrderWithTheirExactBytes) {
  TemplateTestFiles files;
  files.Put("res/Data/Item.data", kThreeRecords);
  BaseDataManager store;
  store.LoadFromBin("Item.data");
  EXPECT_FLOAT_EQ(store.GetHeaderVersion(), 1.5F);
  EXPECT_EQ(store.GetHeaderData(), 7);
  EXPECT_EQ(store.GetTemplateDataMap().Keys(), (std::vector<std::int32_t>{10, 11, 12}));
  ASSERT_NE(store.GetTemplateData(11), nullptr);
  // The length is given because a plain literal would end at its first zero byte.
  EXPECT_EQ(*store.GetTemplateData(11), std::string("\0x\0", 3));
  ASSERT_NE(store.GetTemplateData(12), nullptr);
  // A stored empty record gives a pointer to an empty string; only an unknown tid such as 13 gives
  // null.
  EXPECT_TRUE(store.GetTemplateData(12)->empty());
  EXPECT_EQ(store.GetTemplateData(13), nullptr);
  // Counts record bytes alone: 2 + 3 + 0 = 5, without tids, lengths or header.
  EXPECT_EQ(store.GetTotalDataMemory(), 5U);
  EXPECT_TRUE(files.Errors().empty());
}

TEST(BaseDataManagerTest, MissingFileKeepsWhatTheStoreHadAndLogsNothing) {
  TemplateTestFiles files;
  files.Put("res/Data/Item.data", kThreeRecords);
  BaseDataManager store;
  store.LoadFromBin("Item.data");
  // A file that is absent is no error, unlike one that exists with zero bytes, which logs a length
  // error.
  store.LoadFromBin("Missing.data");
  EXPECT_EQ(store.GetTemplateDataMap().Size(), 3U);
  EXPECT_TRUE(files.Errors().empty());
}

TEST(BaseDataManagerTest, DuplicateTidRaisesWithThePathAndTheTid) {
  TemplateTestFiles files;
  files.PutData("Item.data", {{5, "a"}, {6, "b"}, {5, "c"}});
  BaseDataManager store;
  try {
    store.LoadFromBin("Item.data");
    // The only check sits in the catch block, so without this line a load that raised nothing
    // would pass.
    FAIL() << "no DataException";
  } catch (const DataException& error) {
    EXPECT_EQ(error.DataMessage, "重复的 res/Data/Item.data ID(5)");
  }
}

TEST(TemplateDataManagerCollectionTest, MakesEachStoreOnceFromItsFile) {
  TemplateTestFiles files;
  files.Put("res/Data/Item.data", kThreeRecords);
  TemplateDataManagerCollection collection;
  BaseDataManager& first = collection.GetTemplateDataManager("Item");
  BaseDataManager& second = collection.GetTemplateDataManager("Item");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(files.Reads("res/Data/Item.data"), 1);
  EXPECT_EQ(first.GetTemplateDataMap().Size(), 3U);
  // Names are exact: another case is another kind with its own (here missing) file.
  EXPECT_TRUE(collection.GetTemplateDataManager("item").GetTemplateDataMap().Empty());
  // The attempt to read a missing file is counted too, and the kind still gets a store, an empty
  // one.
  EXPECT_EQ(files.Reads("res/Data/item.data"), 1);
  EXPECT_TRUE(collection.HasTemplateDataManager("item"));
  EXPECT_EQ(collection.GetTotalMemory(), 5U);
}

TEST(TemplateDataManagerCollectionTest, SplitKindReadsItsFilesInOrderAndFirstListWins) {
  TemplateTestFiles files;
  files.PutData("Actor0.data", {{3, "a"}, {1, "b"}});
  files.PutData("Actor1.data", {{2, "c"}}, 2.5F, 9);
  TemplateDataManagerCollection collection;
  collection.AddSpecialTemplateDataPath("Actor", {"Actor0.data", "Actor1.data"});
  // Ignored, because the kind already has a list. If it replaced the first one, the keys would be
  // just 2.
  collection.AddSpecialTemplateDataPath("Actor", {"Actor1.data"});
  const BaseDataManager& store = collection.GetTemplateDataManager("Actor");
  EXPECT_EQ(store.GetTemplateDataMap().Keys(), (std::vector<std::int32_t>{3, 1, 2}));
  // Each file of the list brings its own header and the last one read stays, here that of
  // Actor1.data.
  EXPECT_FLOAT_EQ(store.GetHeaderVersion(), 2.5F);
  EXPECT_EQ(store.GetHeaderData(), 9);
  EXPECT_EQ(files.Reads("res/Data/Actor.data"), 0);
}

TEST(TemplateDataManagerCollectionTest, ListRegisteredAfterTheStoreExistsChangesNothing) {
  TemplateTestFiles files;
  files.PutData("Item.data", {{1, "a"}});
  files.PutData("Item2.data", {{2, "b"}});
  TemplateDataManagerCollection collection;
  collection.GetTemplateDataManager("Item");
  // Item2.data exists, so tid 2 would show up below if the late list were used.
  collection.AddSpecialTemplateDataPath("Item", {"Item2.data"});
  EXPECT_EQ(collection.GetTemplateDataManager("Item").GetTemplateDataMap().Keys(),
            (std::vector<std::int32_t>{1}));
}

// A tid twice, in one file or across the files of a split kind: the error reaches the caller,
// no store is registered, and later requests get the same error without reading the files again
// until the data is cleared; then a mended file loads.
TEST(TemplateDataManagerCollectionTest, DuplicateTidLeavesTheKindUnregistered) {
  struct Case {
    const char* name;
    std::vector<std::string> fileList;  // empty: the kind's own file
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"one file", {}, "重复的 res/Data/Quest.data ID(8)"},
      {"split kind", {"Quest0.data", "Quest1.data"}, "重复的 res/Data/Quest1.data ID(8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateTestFiles files;
    files.PutData("Quest.data", {{8, "a"}, {8, "b"}});
    // In the split case 7, 8 and 9 are stored before the second 8 clashes, so the error names
    // Quest1.data, where the repeat was found.
    files.PutData("Quest0.data", {{7, "a"}, {8, "b"}});
    files.PutData("Quest1.data", {{9, "c"}, {8, "d"}});
    TemplateDataManagerCollection collection;
    if (!c.fileList.empty()) {
      collection.AddSpecialTemplateDataPath("Quest", c.fileList);
    }
    EXPECT_EQ(collection.FailureOf("Quest"), nullptr);
    // The first attempt reads and fails; the other two must answer from the remembered failure.
    for (int attempt = 0; attempt < 3; ++attempt) {
      try {
        collection.GetTemplateDataManager("Quest");
        ADD_FAILURE() << "no DataException";
      } catch (const DataException& error) {
        EXPECT_EQ(error.DataMessage, c.expected);
      }
      EXPECT_FALSE(collection.HasTemplateDataManager("Quest"));
      ASSERT_NE(collection.FailureOf("Quest"), nullptr);
      EXPECT_EQ(*collection.FailureOf("Quest"), c.expected);
    }
    // The file in which the clash is found. One read after three attempts shows that the failure
    // was remembered.
    const std::string lastFile = c.fileList.empty() ? "res/Data/Quest.data" : "res/Data/Quest1.data";
    EXPECT_EQ(files.Reads(lastFile), 1);

    files.PutData("Quest.data", {{8, "a"}});
    files.PutData("Quest1.data", {{9, "c"}});
    collection.ClearAll();
    EXPECT_EQ(collection.FailureOf("Quest"), nullptr);
    // Tid 8 is in the mended Quest.data and also in Quest0.data, so both cases can find it.
    EXPECT_TRUE(collection.GetTemplateDataManager("Quest").GetTemplateData(8) != nullptr);
  }
}

TEST(TemplateDataManagerCollectionTest, PreloadListKeepsOrderWithoutRepeats) {
  TemplateDataManagerCollection collection;
  for (const char* name : {"Item", "Npc", "Item", "Map", "Npc"}) {
    collection.AddPreloadTemplateDataPath(name);
  }
  EXPECT_EQ(collection.PrelaodDataPaths(), (std::vector<std::string>{"Item", "Npc", "Map"}));
}

TEST(TemplateDataManagerCollectionTest, ClearAllMakesEveryKindReadItsFileAgain) {
  TemplateTestFiles files;
  files.PutData("Item.data", {{1, "a"}});
  TemplateDataManagerCollection collection;
  collection.GetTemplateDataManager("Item");
  // Changed behind the loaded store: the second record can only appear if the file is read again.
  files.PutData("Item.data", {{1, "a"}, {2, "b"}});
  collection.ClearAll();
  EXPECT_FALSE(collection.HasTemplateDataManager("Item"));
  EXPECT_EQ(collection.GetTemplateDataManager("Item").GetTemplateDataMap().Size(), 2U);
  EXPECT_EQ(files.Reads("res/Data/Item.data"), 2);
}

}  // namespace
}  // namespace client
