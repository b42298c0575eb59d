// The data tool's text sources: directives, one record per paragraph, and the errors that point
// at the source line.
#include <gtest/gtest.h>

#include <string>

#include "TemplateTextSource.h"
#include "templates/RecordCodec.h"
#include "templates/TemplateFileParser.h"
#include "templates/TemplateManagers.h"

namespace client {
namespace {

// Turns short text sources into data files with TemplateTextSource, then reads the bytes back
// through TemplateFileParser and RecordCodec. Lines starting with @ set the kind and the header
// values, and a blank line ends a record. A refused source gives an empty result and leaves its
// reason in the error string passed in.
TEST(TemplateTextSourceTest, SceneFilesHoldOneRecordBehindItsTid) {
  const std::string source =
      "@kind Scene\n"
      "Id: 101 NavMeshName: \"Field.navmesh\"\n"
      "\n"
      "Id: 70000 Name: \"Far\"\n";
  std::string error;
  const auto files = TemplateTextSource::BuildSceneFiles(source, error);
  ASSERT_TRUE(files) << error;
  ASSERT_EQ(files->size(), 2U);
  // Each entry pairs the tid with the bytes of its own file, and the entries keep the order of the
  // source.
  EXPECT_EQ((*files)[1].first, 70000);
  const TemplateFileContents contents = TemplateFileParser::ParseSceneFile((*files)[1].second);
  ASSERT_EQ(contents.records.size(), 1U);
  EXPECT_EQ(contents.records[0].tid, 70000);
  records::Scene scene;
  ASSERT_TRUE(RecordCodec::Decode(contents.records[0].bytes, scene));
  EXPECT_EQ(scene.name(), "Far");
  // Scene files are told apart by tid, so a repeated Id is refused here as well.
  EXPECT_FALSE(TemplateTextSource::BuildSceneFiles("@kind Scene\nId: 1\n\nId: 1\n", error));
}

TEST(TemplateTextSourceTest, BuildsTheDataFileTheStoresRead) {
  const std::string source =
      "# two items\n"
      "@kind Item\n"
      "@version 2.5\n"
      "@data -3\n"
      "\n"
      "Id: 7 Name: \"Sword\"\n"
      "\n"
      "Id: -1\n"
      "Name: \"Shield\"\n";
  std::string error;
  const auto file = TemplateTextSource::BuildDataFile(source, error);
  ASSERT_TRUE(file) << error;
  const TemplateFileContents contents = TemplateFileParser::ParseDataFile(*file);
  EXPECT_EQ(contents.end, TemplateFileEnd::Complete);
  EXPECT_FLOAT_EQ(contents.headerVersion, 2.5F);
  EXPECT_EQ(contents.headerData, -3);
  ASSERT_EQ(contents.records.size(), 2U);
  // This record spans two source lines, so a line break alone does not end a record.
  EXPECT_EQ(contents.records[1].tid, -1);
  records::Item item;
  ASSERT_TRUE(RecordCodec::Decode(contents.records[1].bytes, item));
  EXPECT_EQ(item.id(), -1);
  EXPECT_EQ(item.name(), "Shield");
  // The stored bytes must equal the codec's own output, including the required fields that the
  // text leaves out.
  EXPECT_EQ(contents.records[1].bytes, RecordCodec::Encode(item));
}

TEST(TemplateTextSourceTest, ErrorsNameTheProblemAndItsLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"@kind NoSuchKind\nId: 1\n", "no record layout for @kind 'NoSuchKind'"},
      {"@kind Item\n\nId: 1\nNmae: \"x\"\n", "line 4:"},
      {"@kind Item\nId: 1\n\nId: 1\n", "line 4: Id 1 appears twice"},
      {"@kind Item\n@version fast\n", "line 2: bad @version"},
      {"@kind Item\n@colour red\n", "line 2: unknown directive @colour"},
  };
  for (const auto& [source, expected] : cases) {
    std::string error;
    EXPECT_FALSE(TemplateTextSource::BuildDataFile(source, error)) << source;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message stays free.
    EXPECT_EQ(error.rfind(expected, 0), 0U) << error;
  }
}

}  // namespace
}  // namespace client
