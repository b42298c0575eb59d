/*
 * Checks the framing values behind the close-up camera: the defaults of a profession, the
 * replacing of stage entries, and the reading of XML over both. The fixture fills one config with
 * the defaults of profession 2 and turns logging fully on, because parse errors are judged by the
 * harness log. The parse table runs its XML snippets against restored defaults and an emptied log,
 * then compares the answer, the sets and the logged text. The last test reads the sample game file
 * for two professions.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "camera/PlayerNearCameraConfig.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "support/FrameHarness.h"

using client::NearCamStage;
using client::PlayerNearCameraConfig;
using ProfCfg = PlayerNearCameraConfig::NearCamProfCfg;
using StageCfg = PlayerNearCameraConfig::NearCamStageCfg;

namespace {

constexpr int kProf = 2;

class NearCameraConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    config.DefaultValue(kProf);
  }
  void TearDown() override { client::NiloDebuger::SetGameLogLevel(client::LogLevel::None); }

  // Dereferences without checks: DefaultValue must have run, since a config has no sets before
  // that, and the stage must be Body, HalfBody or Chest, since a value outside them gives null.
  const StageCfg& Stage(bool onRide, NearCamStage stage) const {
    return *config.GetProfCfg(onRide)->GetCurStageData(stage);
  }

  support::FrameHarness harness;
  PlayerNearCameraConfig config;
};

void ExpectPair(const glm::vec2& actual, float x, float y) {
  EXPECT_FLOAT_EQ(actual.x, x);
  EXPECT_FLOAT_EQ(actual.y, y);
}

TEST_F(NearCameraConfigTest, DefaultsAreFreshSetsPerProfession) {
  EXPECT_EQ(PlayerNearCameraConfig().GetProfCfg(true), nullptr);

  struct Row {
    NearCamStage stage;
    float fov, distMin, distMax, height;
  };
  // The distance ranges touch: Chest ends at 1.2 where HalfBody begins, and HalfBody ends at 1.6
  // where Body begins, so zooming can pass from stage to stage without a gap.
  const Row rows[] = {{NearCamStage::Body, 60, 1.6f, 2, 1.25f},
                      {NearCamStage::HalfBody, 50, 1.2f, 1.6f, 1.3f},
                      {NearCamStage::Chest, 38, 0.8f, 1.2f, 1.66f}};
  for (const bool onRide : {true, false}) {
    const auto set = config.GetProfCfg(onRide);
    EXPECT_EQ(set->Prof(), kProf);
    EXPECT_EQ(set->IsOnRide(), onRide);
    EXPECT_EQ(set->DefaultParams(), glm::vec3(0, 30, 2));
    for (const Row& row : rows) {
      const StageCfg& stage = Stage(onRide, row.stage);
      EXPECT_EQ(stage._Stage, row.stage);
      EXPECT_FLOAT_EQ(stage._FOV, row.fov);
      ExpectPair(stage._DistanceLimit, row.distMin, row.distMax);
      // x is the pivot height, y the pivot pitch. Both height limits equal the pivot height here,
      // so by default the height is the same at every pitch.
      ExpectPair(stage._HPDivide, row.height, 0);
      ExpectPair(stage._HeightOffsetLimit, row.height, row.height);
      ExpectPair(stage._PitchLimit, -89, 89);
    }
  }

  // A camera holding the old set keeps its values when the scripts switch profession.
  const auto held = config.GetProfCfg(false);
  held->SetDefaultParams(1, 2, 3);
  // Builds new sets and leaves the old objects alone; filling them in place would change the
  // framing under whoever still holds one.
  config.DefaultValue(5);
  EXPECT_EQ(held->Prof(), kProf);
  EXPECT_EQ(held->DefaultParams(), glm::vec3(1, 2, 3));
  EXPECT_EQ(config.GetProfCfg(false)->Prof(), 5);
  EXPECT_EQ(config.GetProfCfg(false)->DefaultParams(), glm::vec3(0, 30, 2));
}

TEST_F(NearCameraConfigTest, StageEntriesAreReplacedNeverAdded) {
  ProfCfg set(3, true);
  // A new set already has an entry for each stage, but with FOV 0 instead of the default 38.
  EXPECT_FLOAT_EQ(set.GetCurStageData(NearCamStage::Chest)->_FOV, 0);
  EXPECT_EQ(set.GetCurStageData(static_cast<NearCamStage>(3)), nullptr);
  EXPECT_FALSE(set.SetStageData(nullptr));

  auto outside = std::make_shared<StageCfg>();
  outside->_Stage = static_cast<NearCamStage>(-1);
  EXPECT_FALSE(set.SetStageData(outside));

  auto chest = std::make_shared<StageCfg>();
  chest->_Stage = NearCamStage::Chest;
  chest->_FOV = 33;
  EXPECT_TRUE(set.SetStageData(chest));
  // Compares pointers: the set keeps the given object itself, so editing it afterwards also edits
  // the set.
  EXPECT_EQ(set.GetCurStageData(NearCamStage::Chest), chest);
  EXPECT_EQ(set.StageDatas().size(), 3u);
  EXPECT_FLOAT_EQ(set.GetCurStageData(NearCamStage::Body)->_FOV, 0);
}

// One XML snippet with its expected outcome. An answer of false does not mean that nothing was
// applied, as the row with the unreadable attributes shows. All texts in logged must occur, but
// further lines do not fail the row unless the list is empty.
struct ParseCase {
  const char* name;
  std::string xml;
  bool answer;
  std::function<void(const PlayerNearCameraConfig&)> check;
  std::vector<std::string> logged;  // empty when nothing should be logged
};

TEST_F(NearCameraConfigTest, ParseTable) {
  const auto standing = [](const PlayerNearCameraConfig& c) { return c.GetProfCfg(false); };
  const auto riding = [](const PlayerNearCameraConfig& c) { return c.GetProfCfg(true); };
  const auto untouched = [&](const PlayerNearCameraConfig& c) {
    for (const auto& set : {standing(c), riding(c)}) {
      EXPECT_EQ(set->DefaultParams(), glm::vec3(0, 30, 2));
      EXPECT_FLOAT_EQ(set->GetCurStageData(NearCamStage::Body)->_FOV, 60);
    }
  };
  const ParseCase cases[] = {
      {"every field applied to the standing set",
       R"(<R><P Prof="2" IsOnRide="false"><DefaultParams Yaw="10" Pitch="20" Distance="3.5"/>
          <StageData Stage="1" FOV="45"><HPDivide HeightOffset="1.4" Pitch="10"/>
            <PitchLimit Min="-30" Max="60"/><DistanceLimit Min="1" Max="1.5"/>
            <HeightOffsetLimit Min="1.2" Max="1.5"/></StageData></P></R>)",
       true,
       [&](const PlayerNearCameraConfig& c) {
         EXPECT_EQ(standing(c)->DefaultParams(), glm::vec3(10, 20, 3.5f));
         const StageCfg& half = *standing(c)->GetCurStageData(NearCamStage::HalfBody);
         EXPECT_FLOAT_EQ(half._FOV, 45);
         ExpectPair(half._HPDivide, 1.4f, 10);
         ExpectPair(half._PitchLimit, -30, 60);
         ExpectPair(half._DistanceLimit, 1, 1.5f);
         ExpectPair(half._HeightOffsetLimit, 1.2f, 1.5f);
         EXPECT_EQ(riding(c)->DefaultParams(), glm::vec3(0, 30, 2));
       },
       {}},
      {"another profession is skipped unread",
       R"(<R><P Prof="3" IsOnRide="maybe"><Junk/><DefaultParams Yaw="9" Pitch="9" Distance="9"/></P></R>)", true,
       untouched, {}},
      {"IsOnRide in capitals picks the riding set",
       R"(<R><P Prof="2" IsOnRide="TRUE"><DefaultParams Yaw="1" Pitch="2" Distance="3"/></P></R>)", true,
       [&](const PlayerNearCameraConfig& c) {
         EXPECT_EQ(riding(c)->DefaultParams(), glm::vec3(1, 2, 3));
         EXPECT_EQ(standing(c)->DefaultParams(), glm::vec3(0, 30, 2));
       },
       {}},
      {"a later entry wins where it overlaps",
       R"(<R><P Prof="2" IsOnRide="false"><DefaultParams Yaw="1" Pitch="2" Distance="3"/><StageData Stage="2" FOV="30"/></P>
          <P Prof="2" IsOnRide="false"><DefaultParams Yaw="4" Pitch="5" Distance="6"/></P></R>)",
       true,
       [&](const PlayerNearCameraConfig& c) {
         // Entries merge element by element: the second P replaces 1, 2, 3 with 4, 5, 6 but has no
         // StageData, so the Chest FOV of 30 from the first P stays.
         EXPECT_EQ(standing(c)->DefaultParams(), glm::vec3(4, 5, 6));
         EXPECT_FLOAT_EQ(standing(c)->GetCurStageData(NearCamStage::Chest)->_FOV, 30);
       },
       {}},
      {"StageData with only FOV zeroes the rest",
       R"(<R><P Prof="2" IsOnRide="false"><StageData Stage="0" FOV="55"/></P></R>)", true,
       [&](const PlayerNearCameraConfig& c) {
         // The entry is built from zeros and replaces the default one instead of being laid over
         // it: the distance limits go from 1.6 and 2 to 0 and 0. Missing child elements are not
         // errors, so nothing is logged.
         const StageCfg& body = *standing(c)->GetCurStageData(NearCamStage::Body);
         EXPECT_FLOAT_EQ(body._FOV, 55);
         ExpectPair(body._DistanceLimit, 0, 0);
         ExpectPair(body._PitchLimit, 0, 0);
         ExpectPair(body._HPDivide, 0, 0);
         ExpectPair(body._HeightOffsetLimit, 0, 0);
       },
       {}},
      {"Stage 3 logs and changes nothing",
       R"(<R><P Prof="2" IsOnRide="false"><StageData Stage="3" FOV="10"/><StageData FOV="10"/></P></R>)", true,
       untouched, {"PlayerNearCameraConfig StageData Parse Attribute Exception: Stage"}},
      {"DefaultParams fallbacks are 0, 0 and 1.8",
       R"(<R><P Prof="2" IsOnRide="false"><DefaultParams Yaw="left" Distance="far"/></P></R>)", true,
       [&](const PlayerNearCameraConfig& c) { EXPECT_EQ(standing(c)->DefaultParams(), glm::vec3(0, 0, 1.8f)); },
       {"PlayerNearCameraConfig DefaultParams Parse Attribute Exception: Yaw",
        "PlayerNearCameraConfig DefaultParams Parse Attribute Exception: Pitch",
        "PlayerNearCameraConfig DefaultParams Parse Attribute Exception: Distance"}},
      {"a bad stage value is logged under its element and left 0",
       R"(<R><P Prof="2" IsOnRide="false"><StageData Stage="1" FOV="wide"><PitchLimit Min="-10" Max="x"/></StageData></P></R>)",
       true,
       [&](const PlayerNearCameraConfig& c) {
         // Attributes are read one by one: the unreadable Max becomes 0 while the Min beside it
         // still gives -10.
         const StageCfg& half = *standing(c)->GetCurStageData(NearCamStage::HalfBody);
         EXPECT_FLOAT_EQ(half._FOV, 0);
         ExpectPair(half._PitchLimit, -10, 0);
       },
       {"PlayerNearCameraConfig StageData Parse Attribute Exception: FOV",
        "PlayerNearCameraConfig PitchLimit Parse Attribute Exception: Max"}},
      {"unknown elements are logged and skipped",
       R"(<R><P Prof="2" IsOnRide="false"><Fov/><StageData Stage="0" FOV="58"><Extra/></StageData></P></R>)", true,
       [&](const PlayerNearCameraConfig& c) {
         EXPECT_FLOAT_EQ(standing(c)->GetCurStageData(NearCamStage::Body)->_FOV, 58);
       },
       {"PlayerNearCameraConfig Fov got unknow field: P ", "PlayerNearCameraConfig Extra got unknow field: StageData "}},
      {"unreadable Prof or IsOnRide answer false, later entries still apply",
       R"(<R><A Prof="two" IsOnRide="true"/><B Prof="2" IsOnRide="yes"/><C Prof="2" IsOnRide="true">
          <DefaultParams Yaw="7" Pitch="8" Distance="9"/></C></R>)",
       false, [&](const PlayerNearCameraConfig& c) { EXPECT_EQ(riding(c)->DefaultParams(), glm::vec3(7, 8, 9)); },
       {"PlayerNearCameraConfig A Parse Attribute Exception: Prof",
        "PlayerNearCameraConfig B Parse Attribute Exception: IsOnRide"}},
      {"malformed XML", R"(<R><P Prof="2" IsOnRide="false">)", false, untouched,
       {"PlayerNearCameraConfig Read Exception: "}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one config, so each starts from new defaults; otherwise rows expecting
    // untouched sets would see values from earlier rows. The log is emptied last, so that it holds
    // only what the parse wrote.
    config.DefaultValue(kProf);
    harness.ClearLog();
    EXPECT_EQ(config.ParseFromXmlString(c.xml, kProf), c.answer);
    c.check(config);
    for (const std::string& line : c.logged) EXPECT_TRUE(harness.LogContains(line)) << line;
    if (c.logged.empty()) {
      // The streamed front() is evaluated only when the check fails, so it is not called on an
      // empty log.
      EXPECT_TRUE(harness.LogLines().empty()) << harness.LogLines().front();
    }
    // The parser is a shared static, so a parse, even a failing one, has to leave it without a
    // document.
    EXPECT_FALSE(client::Main::XMLParser.ToXml());
  }
}

TEST_F(NearCameraConfigTest, SampleGameFileReadsCleanlyForBothProfessions) {
  std::ifstream file(CLIENT_SOURCE_DIR "/sample/res_base/Configs/PlayerNearCameraConfig.xml");
  ASSERT_TRUE(file.is_open());
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const int prof : {1, 2}) {
    config.DefaultValue(prof);
    EXPECT_TRUE(config.ParseFromXmlString(text, prof));
    // Entries for other professions are skipped silently and still answer true, so only changed
    // params prove that the file has an entry for this one.
    EXPECT_NE(config.GetProfCfg(false)->DefaultParams(), glm::vec3(0, 30, 2)) << prof;
  }
  EXPECT_TRUE(harness.LogLines().empty());
}

}  // namespace
