// The one reader of configuration values: every kind read from the same texts, so a rule that
// differs between kinds shows in one row.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/scene/ConfigValueParse.h"
#include "core/scene/Main.h"

namespace client::test {
namespace {

// Stands for a refused text in the table below: that reader must return an empty optional, not
// zero or false.
constexpr std::nullopt_t no = std::nullopt;

// One text with the result each of the five readers must give. Optionals are compared whole, so an
// empty one matches only an empty one.
struct ValueCase {
  std::string text;
  std::optional<std::int32_t> int32;
  std::optional<std::uint32_t> uint32;
  std::optional<std::int64_t> int64;
  std::optional<float> real;
  std::optional<bool> boolean;
};

TEST(ConfigValueParseTest, EveryKindReadsTheSameTextsByOneRule) {
  // Values sit on both sides of each limit: 2147483648 is one past the int32 maximum, so Int32
  // refuses it while UInt32 and Int64 read it, and 4294967296 does the same to UInt32. 1e39 is
  // beyond the float range and must be refused, not turned into infinity. The last row gives its
  // length explicitly, because a plain literal would end at the zero byte and read as a valid "1".
  const ValueCase cases[] = {
      {"12", 12, 12u, 12, 12.0f, no},
      {" +12 ", 12, 12u, 12, 12.0f, no},
      {"\t7\r\n", 7, 7u, 7, 7.0f, no},
      {"\v5\f", 5, 5u, 5, 5.0f, no},
      {"-3", -3, no, -3, -3.0f, no},
      // Zero has no sign to refuse, also for the unsigned kinds.
      {"-0", 0, 0u, 0, -0.0f, no},
      {"+-1", no, no, no, no, no},
      {"++1", no, no, no, no, no},
      {"-+1", no, no, no, no, no},
      {"", no, no, no, no, no},
      {" ", no, no, no, no, no},
      {"+", no, no, no, no, no},
      {"12a", no, no, no, no, no},
      {"1 2", no, no, no, no, no},
      {"1.5", no, no, no, 1.5f, no},
      {"-0.25", no, no, no, -0.25f, no},
      {"1e2", no, no, no, 100.0f, no},
      {"1,5", no, no, no, no, no},
      {"0x10", no, no, no, no, no},
      {"2147483647", 2147483647, 2147483647u, 2147483647, 2147483647.0f, no},
      {"2147483648", no, 2147483648u, 2147483648LL, 2147483648.0f, no},
      {"4294967296", no, no, 4294967296LL, 4294967296.0f, no},
      {"9000000000", no, no, 9000000000LL, 9000000000.0f, no},
      {"-2147483649", no, no, -2147483649LL, -2147483649.0f, no},
      {"99999999999999999999", no, no, no, 99999999999999999999.0f, no},
      {"1e39", no, no, no, no, no},
      {"nan", no, no, no, no, no},
      {"inf", no, no, no, no, no},
      {"-inf", no, no, no, no, no},
      {"true", no, no, no, no, true},
      {" TRUE ", no, no, no, no, true},
      {"False", no, no, no, no, false},
      {"yes", no, no, no, no, no},
      {"1", 1, 1u, 1, 1.0f, no},
      {"truex", no, no, no, no, no},
      {"tru", no, no, no, no, no},
      {std::string("1\0", 2), no, no, no, no, no},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(ConfigValueParse::Int32(c.text), c.int32);
    EXPECT_EQ(ConfigValueParse::UInt32(c.text), c.uint32);
    EXPECT_EQ(ConfigValueParse::Int64(c.text), c.int64);
    // The comparison is exact, but 0.0f equals -0.0f, so the "-0" row passes with either sign.
    EXPECT_EQ(ConfigValueParse::Float(c.text), c.real);
    EXPECT_EQ(ConfigValueParse::Bool(c.text), c.boolean);
  }
}

TEST(ConfigValueParseTest, TrimCutsOnlyTheEnds) {
  EXPECT_EQ(ConfigValueParse::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(ConfigValueParse::Trim(" \v\f "), "");
  EXPECT_EQ(ConfigValueParse::Trim(""), "");
}

// A reader that leaves early must not hand its text to the next one.
TEST(ConfigValueParseTest, TheParserGuardEmptiesTheSharedParserOnEveryWayOut) {
  std::string error;
  {
    // The guard is declared before the load because a failing ASSERT returns from the function,
    // and the parser must be emptied on that path too.
    const XmlParserClearGuard guard;
    ASSERT_TRUE(Main::XMLParser.LoadXml("<Root><Child/></Root>", error)) << error;
    ASSERT_FALSE(Main::XMLParser.ToXml().empty());
  }
  EXPECT_TRUE(Main::XMLParser.ToXml().empty());
  try {
    const XmlParserClearGuard guard;
    ASSERT_TRUE(Main::XMLParser.LoadXml("<Root/>", error)) << error;
    // Unwinding destroys the guard before the handler is entered, so the parser is already empty
    // when the check after the catch runs.
    throw std::runtime_error("reader failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(Main::XMLParser.ToXml().empty());
}

}  // namespace
}  // namespace client::test
