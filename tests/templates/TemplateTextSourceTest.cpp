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
  EXPECT_EQ(contents.records[1].tid, -1);
  records::Item item;
  ASSERT_TRUE(RecordCodec::Decode(contents.records[1].bytes, item));
  EXPECT_EQ(item.id(), -1);
  EXPECT_EQ(item.name(), "Shield");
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
    EXPECT_EQ(error.rfind(expected, 0), 0U) << error;
  }
}

}  // namespace
}  // namespace client
