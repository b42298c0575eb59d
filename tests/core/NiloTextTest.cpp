/*
 * Pins down the text that composite formatting produces for strings, numbers and booleans,
 * including alignment, number specifiers and items without an argument. It also checks that
 * formatted results do not depend on the shared builder, and how a time of day is written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/NiloText.h"
#include "core/TimeText.h"

namespace client {
namespace {

struct FormatCase {
  std::string format;
  std::string expected;
};

TEST(NiloTextFormat, CompositeItemsAsTheScriptsExpectThem) {
  // A 32-bit -1 prints as eight hex digits; a wider type would give more.
  const std::int32_t minusOne = -1;
  const FormatCase cases[] = {
      {"{0} at {1} Timer Id:{2}", "boom at Global Timer Id:7"},
      {"{3}|{4}|{5}", "True|False|1.5"},
      {"[{2,5}]", "[    7]"},
      {"[{2,-5}]", "[7    ]"},
      {"{5:F2}", "1.50"},
      {"{6}", "0.1"},
      {"{7}", "1E+15"},
      {"{8}", "123456"},
      {"{9:X}", "FFFFFFFF"},
      {"{2:D3}", "007"},
      {"{10:N0}", "1,234,567"},
      {"{{literal}} {0}", "{literal} boom"},
      {"{11} stays", "{11} stays"},
      {"{12}", "{12}"},
  };
  for (const FormatCase& c : cases) {
    // Each row gets the same eleven arguments, numbered 0 to 10. Items 11 and 12 therefore have no
    // argument and stay in the text as written. A positive width pads on the left and a negative
    // one on the right.
    EXPECT_EQ(NiloText::Format(c.format, "boom", "Global", 7, true, false, 1.5f, 0.1, 1e15, 123456.0f,
                               minusOne, 1234567),
              c.expected)
        << c.format;
  }
  // Small values switch to exponent form between 0.0001 and 0.00001, and the exponent has at least
  // two digits.
  EXPECT_EQ(NiloText::Format("{0}", 0.00001), "1E-05");
  EXPECT_EQ(NiloText::Format("{0}", 0.0001), "0.0001");
  EXPECT_EQ(NiloText::Format("{0}", -2.25f), "-2.25");
  EXPECT_EQ(NiloText::Format("{0,3}|", "\xE4\xB8\xAD"), "  \xE4\xB8\xAD|");  // width counts characters
}

// Format returns its own string, so neither a second call nor an append to the shared builder may
// change an earlier result.
TEST(NiloTextFormat, SharedBuildersStayIndependentOfFormat) {
  std::string& builder = NiloText::GetStringBuilder("kept");
  const std::string first = NiloText::Format("{0}-{1}", 1, 2);
  const std::string second = NiloText::Format("{0}", "other");
  builder += "+more";
  EXPECT_EQ(first, "1-2");
  EXPECT_EQ(second, "other");
  EXPECT_EQ(NiloText::GetStringBuilder().size(), 0u);  // asking again empties it
  std::vector<std::string>& list = NiloText::GetStringList();
  list.push_back("a");
  EXPECT_TRUE(NiloText::GetStringList().empty());
}

// The last argument counts ten-millionths of a second and is padded to seven digits: 1250000 is an
// eighth of a second, and 1 becomes .0000001. Zero drops the point as well.
TEST(TimeTextTest, TimeOfDayShowsAFractionOnlyWhenThereIsOne) {
  EXPECT_EQ(TimeText::TimeOfDay(8, 5, 3, 0), "08:05:03");
  EXPECT_EQ(TimeText::TimeOfDay(23, 59, 59, 1250000), "23:59:59.1250000");
  EXPECT_EQ(TimeText::TimeOfDay(0, 0, 0, 1), "00:00:00.0000001");
}

}  // namespace
}  // namespace client

namespace client {
namespace {

TEST(NiloTextFormat, IntegerSpecifiersAtTheLimits) {
  // Its magnitude does not fit in a signed 64-bit integer, so formatting cannot simply negate the
  // value.
  const std::int64_t lowest = INT64_MIN;
  EXPECT_EQ(NiloText::Format("{0:D}", lowest), "-9223372036854775808");
  // The precision counts digits only, so the sign comes on top of the five.
  EXPECT_EQ(NiloText::Format("{0:D5}", -42), "-00042");
  EXPECT_EQ(NiloText::Format("{0:x4}", 255), "00ff");
  EXPECT_EQ(NiloText::Format("{0:X}", std::uint64_t{0xFFFFFFFFFFFFFFFFULL}), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(NiloText::Format("{0:F1}", 7), "7.0");
}

}  // namespace
}  // namespace client
