/*
 * Checks the static helpers of Utilities against tables and hand-computed values, from property
 * lookup and name rules to vectors, random positions, file listing and date conversion. Randomness
 * comes in through a scripted source, so each expected position can be worked out by hand. Two
 * tests touch state outside their own variables: one builds a folder tree under the temp directory
 * and removes it, the other changes the TZ variable and puts it back, because the time zone
 * belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/Utilities.h"

namespace client {
namespace {

TEST(UtilitiesTest, ModulePropertyTable) {
  const int pairs[][2] = {{1, 144}, {11, 149}, {19, 150}, {45, 163}, {111, 165}, {125, 171},
                          {59, 172}, {63, 174}, {101, 175}, {109, 178}, {113, 0}, {2, 0}, {0, 0}};
  for (const auto& [property, module] : pairs) {
    EXPECT_EQ(Utilities::getModulePropertyId(property), module) << property;
  }
}

TEST(UtilitiesTest, NameChecks) {
  struct Case {
    std::string name;
    bool mainWord;
    bool valid;
    bool validKr;
  };
  // A name can pass one check and fail another: "1234" is valid but has no main word, while kana
  // is a main word but not valid. The Hangul literal is split before the 7 because a hex escape
  // swallows every hex digit that follows it.
  const Case cases[] = {
      {"", false, false, false},
      {"ab 12", true, true, false},               // space is U+0020
      {"\xE5\x8B\x87\xE8\x80\x85", true, true, false},  // CJK
      {"\xED\x95\x9C\xEA\xB8\x80" "7", true, true, true},  // Hangul and a digit
      {"\xE3\x81\x82", true, false, false},           // kana counts as a main word only
      {"ab\xF0\x9F\x98\x80", true, false, false},     // emoji
      {"1234", false, true, true},
      {"!!", false, true, false},
      // The patterns' end also matches before one final line end, and only there.
      {"ab\n", true, true, true},
      {"\n", false, false, false},
      {"ab\n\n", true, false, false},
      {"a\nb", true, false, false},
      {"ab\r\n", true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utilities::ContainMainWord(c.name), c.mainWord) << c.name;
    EXPECT_EQ(Utilities::IsValidWord(c.name), c.valid) << c.name;
    EXPECT_EQ(Utilities::IsValidWord_KR(c.name), c.validKr) << c.name;
  }
}

TEST(UtilitiesTest, NumberListsAndCappedSums) {
  EXPECT_EQ(Utilities::Split("3*-7*12"), (std::vector<int>{3, -7, 12}));
  EXPECT_TRUE(Utilities::Split("").empty());
  EXPECT_EQ(Utilities::SplitHashSet("5*5*1"), (std::set<int>{1, 5}));
  // An empty item, a non-number, a trailing separator and a value one above the int maximum must
  // all throw, although a wholly empty text gives an empty list.
  for (const char* bad : {"1**2", "x", "1*", "2147483648"}) {
    EXPECT_THROW(Utilities::Split(bad), std::invalid_argument) << bad;
  }
  // The sum 2147484000 is capped at the int maximum, but the next sum, below the int minimum,
  // comes back whole in a wider type.
  EXPECT_EQ(Utilities::FixIntValueAdd(2147483000, 1000), 2147483647);
  EXPECT_EQ(Utilities::FixIntValueAdd(-2147483647, -100), -2147483747LL);
  EXPECT_EQ(Utilities::GetHigh(-1), -1);
  // 0x123456789A splits into the high part 0x12 and the low 32 bits 0x3456789A; the high part is
  // signed, so -1 stays -1.
  EXPECT_EQ(Utilities::GetLow(0x123456789ALL), 0x3456789Au);
  EXPECT_EQ(Utilities::GetHigh(0x123456789ALL), 0x12);
}

TEST(UtilitiesTest, FloatsVectorsAndDirections) {
  EXPECT_FALSE(Utilities::ValidParamFloat(std::nanf("")));
  EXPECT_FALSE(Utilities::ValidParamVector3(glm::vec3(0, INFINITY, 0)));
  EXPECT_TRUE(Utilities::ValidParamVector3(glm::vec3(1, 2, 3)));
  EXPECT_TRUE(Utilities::FloatEqual(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Utilities::FloatEqual(1.0f, 1.00001f));
  // The last argument is the number of decimals. 1.25 is stored exactly, so it is a true tie;
  // 2.375 is not a tie at one decimal.
  const glm::vec3 cast = Utilities::CastVector3(glm::vec3(1.25f, 2.375f, -0.35f), 1);
  EXPECT_FLOAT_EQ(cast.x, 1.2f);  // halves to even
  EXPECT_FLOAT_EQ(cast.y, 2.4f);
  EXPECT_FLOAT_EQ(cast.z, -0.3f);  // -0.35f is stored as -0.34999999: rounded in double precision
  // Zero decimals returns the vector unchanged instead of rounding to whole numbers.
  EXPECT_EQ(Utilities::CastVector3(glm::vec3(1.234f), 0), glm::vec3(1.234f));

  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}},  // a positive pitch looks down
      {{0, 0, 45}, {0, 0, 1}},   // roll leaves the forward axis alone
  };
  for (const Case& c : cases) {
    const glm::vec3 forward = Utilities::RotationToOrientation(c.euler);
    EXPECT_NEAR(forward.x, c.forward.x, 1e-5f);
    EXPECT_NEAR(forward.y, c.forward.y, 1e-5f);
    EXPECT_NEAR(forward.z, c.forward.z, 1e-5f);
  }
  // Round trip from direction to angles and back, which also pins each angle to the range from 0
  // up to but not including 360.
  for (const glm::vec3 direction : {glm::vec3(1, 0, 0), glm::vec3(-1, 0.5f, 2), glm::vec3(0, 0, -1), glm::vec3(0.3f, -0.8f, -0.2f)}) {
    const glm::vec3 euler = Utilities::OrientationToRotation(direction);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_TRUE(euler[axis] >= 0.0f && euler[axis] < 360.0f);
    }
    const glm::vec3 back = Utilities::RotationToOrientation(euler);
    // Angles carry no length, so the result is the unit vector: (-1, 0.5, 2) has squared length
    // 5.25 and comes back divided by about 2.291.
    const glm::vec3 expected = direction / std::sqrt(glm::dot(direction, direction));
    EXPECT_NEAR(back.x, expected.x, 1e-4f);
    EXPECT_NEAR(back.y, expected.y, 1e-4f);
    EXPECT_NEAR(back.z, expected.z, 1e-4f);
  }
  const glm::vec3 yawOnly = Utilities::OrientationToRotation(glm::vec3(1, 0, 0));
  EXPECT_NEAR(yawOnly.y, 90.0f, 1e-3f);
}

TEST(UtilitiesTest, RandomPositions) {
  std::vector<double> draws;
  std::size_t next = 0;
  // Replays draws in order and wraps around. It reads both variables by reference, so each case
  // must refill draws and set next to 0 before its call.
  const Utilities::RandomSource random = [&] { return draws[next++ % draws.size()]; };
  const glm::vec3 origin(10, 3, -4);
  for (const double r : {0.0, 0.37, 0.99}) {
    draws = {r, 0.3};
    next = 0;
    const glm::vec3 p = Utilities::GetRandomPostionRingRadius(random, origin, 6.0f, 0.0f);
    EXPECT_NEAR(Utilities::DistanceH(p, origin), 6.0f, 1e-4f);  // ring 0: always the full radius
    EXPECT_EQ(p.y, origin.y);
  }
  draws = {0.0, 0.0};
  next = 0;
  // With both draws at 0 the point lies 3 away, half the radius of 6, not at the centre.
  EXPECT_NEAR(Utilities::DistanceH(Utilities::GetRandomPostion(random, origin, 6.0f), origin), 3.0f, 1e-4f);
  draws = {0.25, 1.0};
  next = 0;
  // The first draw runs along x: 10 + 0.25 * 4 - 4 / 2 = 9.
  const glm::vec3 box = Utilities::GetRandomPostion(random, origin, 4.0f, -2.0f);
  EXPECT_FLOAT_EQ(box.x, 10.0f + 1.0f - 2.0f);
  EXPECT_FLOAT_EQ(box.z, -4.0f);  // negative width counts as 0
  // One corner subtracts the x extent and adds the z extent, the other does the opposite; y is 0
  // in both.
  EXPECT_EQ(Utilities::GetAOISightLt(glm::vec3(1, 9, 1), glm::vec3(2, 0, 3)), glm::vec3(-1, 0, 4));
  EXPECT_EQ(Utilities::GetAOISightRb(glm::vec3(1, 9, 1), glm::vec3(2, 0, 3)), glm::vec3(3, 0, -2));
  EXPECT_EQ(Utilities::ChangeVector2ListToVector3List({{1, 2}}), (std::vector<glm::vec3>{{1, 0, 2}}));
  EXPECT_FALSE(Utilities::IsLengthNotZero(glm::vec3(0, 5, 0)));
}

TEST(UtilitiesTest, DeviceIdIsTheFirstRealHardwareAddress) {
  using Address = std::vector<std::uint8_t>;
  // The all-zero and the empty entries are skipped, and of the two that remain the earlier one
  // wins.
  EXPECT_EQ(Utilities::FirstHardwareAddress({Address(6, 0), {}, {0x02, 0x42, 0xAC, 0x11, 0x00, 0x02}, {0x9E, 1, 2, 3, 4, 5}}),
            (Address{0x02, 0x42, 0xAC, 0x11, 0x00, 0x02}));
  EXPECT_FALSE(Utilities::FirstHardwareAddress({Address(6, 0), {}}).has_value());
  EXPECT_FALSE(Utilities::FirstHardwareAddress({}).has_value());
}

TEST(UtilitiesTest, ListFilesRecursivelyByExtension) {
  // The process id keeps test runs in parallel processes out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("core_list_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Lua" / "ui");
  for (const char* name : {"Lua/init.lua", "Lua/ui/panel.lua", "Lua/readme.txt"}) {
    std::ofstream(root / name) << "x";
  }
  std::vector<std::string> all;
  Utilities::ListFiles(root, all);
  EXPECT_EQ(all.size(), 3u);
  std::vector<std::string> lua;
  Utilities::ListFiles(root, ".lua", lua);
  ASSERT_EQ(lua.size(), 2u);
  // Directory iterators promise no order, so ListFiles itself has to put init.lua before the file
  // in the subfolder.
  EXPECT_EQ(lua[0], (root / "Lua" / "init.lua").string());
  std::vector<std::string> none;
  // A missing root and a root that is a plain file both add nothing and must not throw.
  Utilities::ListFiles(root / "missing", none);
  Utilities::ListFiles(root / "Lua" / "init.lua", none);
  EXPECT_TRUE(none.empty());
  std::filesystem::remove_all(root);
}

// In a zone eight hours east of UTC (a POSIX zone text, so no zone database is needed).
TEST(UtilitiesTest, DateTimesAgainstTheLocalOrigin) {
  const char* const previous = std::getenv("TZ");
  // Copied because setenv may invalidate the text that getenv points to; afterwards the pointer is
  // only tested for null.
  const std::string kept = previous != nullptr ? previous : "";
  ::setenv("TZ", "CST-8", 1);
  ::tzset();
  using Ms = std::chrono::milliseconds;
  // POSIX zone texts count the offset westwards, so the -8 set above means eight hours ahead of
  // UTC.
  const std::int64_t eightHours = 8LL * 3600 * 1000;
  EXPECT_EQ(Utilities::ConvertIntDateTime(0).time_since_epoch().count(), eightHours);
  EXPECT_EQ(Utilities::ConvertIntDateTime(1.25).time_since_epoch().count(), eightHours + 1250);
  EXPECT_EQ(Utilities::ConvertDateTimeInt(Utilities::ConvertIntDateTime(86400)), 86400);
  EXPECT_EQ(Utilities::ConvertDateTimeInt(Utilities::DateTime{Ms{eightHours + 1900}}), 1);  // fraction dropped
  // Truncation goes towards zero: -1.9 seconds gives -1, not -2.
  EXPECT_EQ(Utilities::ConvertDateTimeInt(Utilities::DateTime{Ms{eightHours - 1900}}), -1);
  const Utilities::DateTime reading{Ms{eightHours + 5}};
  EXPECT_EQ(Utilities::UtcMillisecond(reading, Utilities::DateTimeKind::Utc), eightHours + 5);
  // Local and Unspecified readings lose the zone offset, 28800005 - 28800000 = 5, while a Utc
  // reading is kept as it is.
  EXPECT_EQ(Utilities::UtcMillisecond(reading, Utilities::DateTimeKind::Local), 5);
  EXPECT_EQ(Utilities::UtcMillisecond(reading, Utilities::DateTimeKind::Unspecified), 5);
  if (previous != nullptr) {
    ::setenv("TZ", kept.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace client
