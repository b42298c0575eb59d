/*
 * Tests the reader of path map text, which finds damage, cuts the text into lines and splits a
 * line into bundle name and asset path. NextLine moves through the content and gives no value at
 * the end, while SplitLine and FindDamage are static and keep no position. Empty lines come out of
 * NextLine like others, and it is SplitLine that refuses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/PathIdReader.h"

namespace client {
namespace {

std::vector<std::string> Lines(std::string_view content) {
  PathIdReader reader(content);
  std::vector<std::string> lines;
  // The loop ends at a missing value, not at an empty line, so blank lines stay in the result.
  while (const auto line = reader.NextLine()) {
    lines.emplace_back(*line);
  }
  return lines;
}

TEST(PathIdReaderTest, LinesEndAtLfCrOrCrLfAndTheMarkIsSkipped) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another, so a final one adds no empty entry. In the
  // mixed case the LF after CRLF and the second CR each yield an empty line. The mark is a
  // separate literal because an "a" right after \xBF would be read as part of the hex escape.
  const std::vector<Case> cases = {
      {"lf", "a,x\nb,y\n", {"a,x", "b,y"}},
      {"crlf", "a,x\r\nb,y\r\n", {"a,x", "b,y"}},
      {"cr", "a,x\rb,y", {"a,x", "b,y"}},
      {"mixed, empty lines kept", "a,x\r\n\nb,y\r\rc,z", {"a,x", "", "b,y", "", "c,z"}},
      {"byte-order mark", "\xEF\xBB\xBF" "a,x\n", {"a,x"}},
      {"mark only", "\xEF\xBB\xBF", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.content), c.lines) << c.name;
  }
}

TEST(PathIdReaderTest, FieldsSplitAtEveryCommaWithoutTrimming) {
  struct Case {
    const char* line;
    bool valid;
    const char* bundle;
    const char* asset;
  };
  // Only a missing comma makes a line invalid. Either field may be empty, spaces are kept, and
  // fields after the second are dropped.
  const std::vector<Case> cases = {
      {"ui,Assets/UI/Panel", true, "ui", "Assets/UI/Panel"},
      {"ui,Assets/UI/Panel,extra,more", true, "ui", "Assets/UI/Panel"},
      {" ui , Assets/A ", true, " ui ", " Assets/A "},
      {"ui,", true, "ui", ""},
      {",Assets/A", true, "", "Assets/A"},
      {"no comma here", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    const auto fields = PathIdReader::SplitLine(c.line);
    ASSERT_EQ(fields.has_value(), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(fields->first, c.bundle) << c.line;
      EXPECT_EQ(fields->second, c.asset) << c.line;
    }
  }
}

TEST(PathIdReaderTest, DamageIsAnythingButUtf8TextWithTabsAndLineEnds) {
  struct Case {
    const char* name;
    std::string content;
    bool damaged;
  };
  // The two overlong cases spell a slash in more bytes than it needs. The surrogate bytes encode
  // U+D800, and the next case encodes U+110000, one past the last code point.
  const std::vector<Case> cases = {
      {"plain lines", "ui,Assets/A\r\nui,Assets/B\rx,y\n", false},
      {"tab and byte-order mark", "\xEF\xBB\xBF" "ui,Assets/A\tB\n", false},
      {"two, three and four byte characters", "ui,Assets/\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\n", false},
      {"empty", "", false},
      {"NUL", std::string("ui,A\0", 5), true},
      {"escape", "ui,\x1B[0m", true},
      {"delete", "ui,A\x7F", true},
      {"stray continuation byte", "ui,\x80", true},
      {"overlong slash", "ui,\xC0\xAF", true},
      {"three-byte overlong", "ui,\xE0\x80\xAF", true},
      {"surrogate", "ui,\xED\xA0\x80", true},
      {"past U+10FFFF", "ui,\xF4\x90\x80\x80", true},
      {"cut at the end", "ui,\xE4\xB8", true},
      {"lead byte F5", "ui,\xF5\x80\x80\x80", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathIdReader::FindDamage(c.content).has_value(), c.damaged) << c.name;
  }
  // Positions count bytes from 0: the control character follows four bytes, the 0xFF three.
  EXPECT_EQ(PathIdReader::FindDamage("ui,A\x01"), "byte 4 is the control character 1, not text");
  EXPECT_EQ(PathIdReader::FindDamage("ui,\xFF"), "byte 3 is not valid UTF-8");
}

}  // namespace
}  // namespace client
