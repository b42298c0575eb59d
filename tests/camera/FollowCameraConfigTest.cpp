/*
 * Checks how the follow camera's settings get their defaults and how XML text overrides them. A
 * fixture resets one config before each test, feeds it text and then looks at three things: the
 * returned answer, the values kept and the lines logged. The shared XML parser is a static on
 * Main, so the parsing tests also check that it is left empty for its next user. The last test
 * reads the sample game file from disk through the same route.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "camera/PlayerFollowCameraConfig.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "support/FrameHarness.h"

using client::PlayerFollowCameraConfig;

namespace {

class FollowCameraConfigTest : public ::testing::Test {
 protected:
  // The log level is global state. It is opened here so that parse messages reach the harness, and
  // closed again in TearDown so that later tests do not inherit it.
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    config.DefaultValue();
  }
  void TearDown() override { client::NiloDebuger::SetGameLogLevel(client::LogLevel::None); }

  // Whether the shared parser was left with nothing loaded.
  static bool ParserCleared() { return !client::Main::XMLParser.ToXml(); }

  support::FrameHarness harness;
  PlayerFollowCameraConfig config;
};

TEST_F(FollowCameraConfigTest, DefaultsMatchTheFieldTableAndDerivedPitchLimits) {
  PlayerFollowCameraConfig changed;
  // A marker no default uses: a field that DefaultValue forgets stays at 12345 and differs from
  // the fixture's config below. The size check catches a field added to or dropped from the table.
  for (const auto& field : PlayerFollowCameraConfig::Fields()) changed.*field.member = 12345.0f;
  changed.DefaultValue();
  ASSERT_EQ(PlayerFollowCameraConfig::Fields().size(), 24u);
  for (const auto& field : PlayerFollowCameraConfig::Fields()) {
    EXPECT_EQ(changed.*field.member, config.*field.member) << field.name;
  }
  EXPECT_FLOAT_EQ(config.GetMaxPitch(), 0.75f);
  EXPECT_FLOAT_EQ(config.GetMinPitch(), -29.25f);
  EXPECT_NEAR(config.GetCamToPlayerMinDist(), 3.0f, 0.001f);
}

// Two fields stand for the rest, with defaults 20 and 2, so a row shows both what was applied and
// what was left alone.
struct ParseCase {
  const char* name;
  std::string xml;
  bool answer;
  float camMax;
  float unlockRate;
  const char* logged;  // "" when nothing should be logged
};

// The answer is false for an unknown field name or unreadable XML. A bad number is logged and its
// old value kept, yet the answer stays true.
TEST_F(FollowCameraConfigTest, ParseTable) {
  const ParseCase cases[] = {
      {"empty root", "<Root/>", true, 20.0f, 2.0f, ""},
      {"every child applied, root tag free", "<Any><CamMaxOffsetDist value=\"25\"/><UnLockDistRate value=\" 3.5 \"/></Any>",
       true, 25.0f, 3.5f, ""},
      {"lower-case name is unknown, others still applied",
       "<R><camMaxOffsetDist value=\"30\"/><UnLockDistRate value=\"4\"/></R>", false, 20.0f, 4.0f,
       "PlayerFollowCameraConfig Unknow Field: camMaxOffsetDist"},
      {"bad number keeps the value", "<R><UnLockDistRate value=\"fast\"/></R>", true, 20.0f, 2.0f,
       "PlayerFollowCameraConfig Parse Exception: UnLockDistRate"},
      {"missing value is a bad number", "<R><UnLockDistRate/></R>", true, 20.0f, 2.0f,
       "PlayerFollowCameraConfig Parse Exception: UnLockDistRate"},
      {"a key twice takes its last valid value",
       "<R><CamMaxOffsetDist value=\"21\"/><CamMaxOffsetDist value=\"22\"/><CamMaxOffsetDist value=\"x\"/></R>", true,
       22.0f, 2.0f, "PlayerFollowCameraConfig Parse Exception: CamMaxOffsetDist"},
      {"unread field accepted", "<R><CamDefOffsetDist25D value=\"9\"/></R>", true, 20.0f, 2.0f, ""},
      {"malformed XML", "<R><CamMaxOffsetDist value=\"25\"/>", false, 20.0f, 2.0f,
       "PlayerFollowCameraConfig Read Exception"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Values persist between parses, so both config and log are reset or one row would colour the
    // next.
    config.DefaultValue();
    harness.ClearLog();
    EXPECT_EQ(config.ParseFromXmlString(c.xml), c.answer);
    EXPECT_FLOAT_EQ(config.CamMaxOffsetDist, c.camMax);
    EXPECT_FLOAT_EQ(config.UnLockDistRate, c.unlockRate);
    if (*c.logged != '\0') {
      EXPECT_TRUE(harness.LogContains(c.logged));
    } else {
      EXPECT_TRUE(harness.LogLines().empty()) << harness.LogLines().front();
    }
    EXPECT_TRUE(ParserCleared());
  }
}

TEST_F(FollowCameraConfigTest, MalformedTextKeepsValuesParsedBefore) {
  ASSERT_TRUE(config.ParseFromXmlString("<R><CamMinOffsetDist value=\"2\"/></R>"));
  // The 5 comes before the broken tag and is still not applied: the whole text must be well formed
  // before any field is written.
  EXPECT_FALSE(config.ParseFromXmlString("<R><CamMinOffsetDist value=\"5\"/><Broken</R>"));
  EXPECT_FLOAT_EQ(config.CamMinOffsetDist, 2.0f);
  EXPECT_TRUE(ParserCleared());
}

}  // namespace

namespace {

TEST_F(FollowCameraConfigTest, SampleGameFileUsesOnlyKnownFields) {
  // The path is joined at compile time from the source directory macro, so the working directory
  // does not matter.
  std::ifstream file(CLIENT_SOURCE_DIR "/sample/res_base/Configs/PlayerFollowCameraConfig.xml");
  ASSERT_TRUE(file.is_open());
  // The extra parentheses keep this from being read as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(config.ParseFromXmlString(text));
  EXPECT_TRUE(harness.LogLines().empty());
  EXPECT_FLOAT_EQ(config.CamDefaultOffsetDist, 8.0f);
}

}  // namespace
