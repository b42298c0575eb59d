// The cut-scene configuration sections: which section and lines count, how a fault ends the
// reading, and where the file is looked for.
#include <gtest/gtest.h>

#include <string>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "cutscene/CommonCgConfig.h"
#include "engine/Log.h"

namespace client::test {
namespace {

// Feeds XML text to CommonCgConfig and checks both the values it keeps and the messages it logs.
// Read is the common entry: it parses one named section into a fresh config and confirms that the
// parser shared through Main is left empty, also after a fault. Log level and log handler are
// global, so SetUp installs them and TearDown takes them back.
class CgConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be raised or the messages under test could be filtered out before they reach the
    // handler.
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
  }
  void TearDown() override {
    // The handler captures this fixture and would write into a destroyed string if it stayed
    // registered.
    engine::Log::RemoveHandler(logs);
    NiloDebuger::SetGameLogLevel(LogLevel::None);
  }
  CG::CommonCgConfig Read(const std::string& xml, const char* name = "CG_A") {
    CG::CommonCgConfig config;
    config.ParseSection(name, xml);
    EXPECT_TRUE(Main::XMLParser.ToXml().empty()) << "the shared parser is cleared";
    return config;
  }
  engine::Log::HandlerId logs = 0;
  std::string logged;
};

TEST_F(CgConfigTest, OnlyTheFirstSectionAndTheFirstLineOfAnIdCount) {
  const CG::CommonCgConfig config = Read(
      "<Cfg><CG_B><Dialogue><x name=\"B\"/></Dialogue></CG_B>"
      "<CG_A><Dialogue><l1 name=\"Ann\" content=\"Hi\" show=\"1.5\" close=\" 3 \"/><l1 name=\"Dup\"/><l2/></Dialogue>"
      "<Name><k name=\"first\"/><k name=\"second\"/></Name><Other/><CGMask mask=\"FALSE\"/></CG_A>"
      "<CG_A><Dialogue><l3 name=\"late\"/></Dialogue><CGMask mask=\"true\"/></CG_A></Cfg>");
  // Two lines remain, l1 and l2: the second l1 is dropped, and l3 is lost with the whole repeated
  // CG_A section. That section's mask="true" does not replace the earlier "FALSE" either.
  ASSERT_EQ(config.Dialogues.size(), 2u);
  const CG::Dialogue& first = config.Dialogues.at("l1");
  EXPECT_EQ(first.Name, "Ann");
  EXPECT_EQ(first.Content, "Hi");
  EXPECT_FLOAT_EQ(first.ShowTime, 1.5f);
  // Blanks around the number are accepted: " 3 " reads as 3.
  EXPECT_FLOAT_EQ(first.HideTime, 3.0f);
  EXPECT_FLOAT_EQ(config.Dialogues.at("l2").ShowTime, 0.0f) << "an absent time is 0";
  EXPECT_EQ(config.Names.at("k"), "first");
  EXPECT_FALSE(config.IsMaskShown);
  EXPECT_TRUE(logged.empty()) << logged;
}

TEST_F(CgConfigTest, AFaultEndsTheReadingAndKeepsWhatCameBefore) {
  struct Case {
    const char* xml;
    size_t lines;
    bool mask;
    const char* message;
  };
  // Reading runs in document order and stops at the first bad value. In the first case the mask
  // and line a are kept, the repeated a with "soon" is the fault, and b is not reached, leaving
  // one line. In the second the fault comes before the mask, so the mask stays false. Text that is
  // cut off keeps nothing, not even its complete line.
  const Case cases[] = {
      {"<R><CG_A><CGMask mask=\"TrUe\"/><Dialogue><a/><a show=\"soon\"/><b/></Dialogue></CG_A></R>", 1, true,
       "\"show\" value \"soon\" of line a is not a number"},
      {"<R><CG_A><Dialogue><a close=\"2x\"/></Dialogue><CGMask mask=\"true\"/></CG_A></R>", 0, false, "\"close\" value \"2x\""},
      // A line that never shows or never closes is no timing, nor are two signs one number.
      {"<R><CG_A><Dialogue><a show=\"inf\"/></Dialogue></CG_A></R>", 0, false, "\"show\" value \"inf\" of line a is not a number"},
      {"<R><CG_A><Dialogue><a close=\"nan\"/></Dialogue></CG_A></R>", 0, false, "\"close\" value \"nan\""},
      {"<R><CG_A><Dialogue><a show=\"+-2\"/></Dialogue></CG_A></R>", 0, false, "\"show\" value \"+-2\""},
      {"<R><CG_A><Dialogue><a/></Dialogue><CGMask mask=\"yes\"/><Dialogue><b/></Dialogue></CG_A></R>", 1, false,
       "the CGMask value \"yes\" is not a boolean"},
      {"<R><CG_A><Dialogue><a/>", 0, false, ""},
      {"<R><cg_a><CGMask mask=\"true\"/></cg_a><CG_A><cgmask mask=\"true\"/></CG_A></R>", 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    logged.clear();
    const CG::CommonCgConfig config = Read(c.xml);
    EXPECT_EQ(config.Dialogues.size(), c.lines);
    EXPECT_EQ(config.IsMaskShown, c.mask);
    // A null message marks input that is no fault at all: it must leave the log empty and yield
    // nothing.
    if (c.message == nullptr) {
      EXPECT_TRUE(logged.empty()) << "tags are case-sensitive, nothing is wrong: " << logged;
    } else {
      EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
      EXPECT_FALSE(logged.empty());
    }
  }
}

TEST_F(CgConfigTest, FileIsChosenByLanguageAndKind) {
  EXPECT_EQ(CG::CgConfigRelativePath("CN", false), "Configs/CgConfig.xml");
  EXPECT_EQ(CG::CgConfigRelativePath("CN", true), "Configs/VideoConfig.xml");
  EXPECT_EQ(CG::CgConfigRelativePath("TW", false), "Configs/TW/CgConfig.xml");
  EXPECT_EQ(CG::CgConfigRelativePath("EN", true), "Configs/TW/VideoConfig.xml");
  // Only the exact code "CN" selects the base folder. Lower case "cn" goes to the TW folder like
  // the other languages.
  EXPECT_EQ(CG::CgConfigRelativePath("cn", false), "Configs/TW/CgConfig.xml");
}

TEST_F(CgConfigTest, ResetForgetsTheRequestButNotItsKind) {
  CG::CommonCgConfig config = Read("<R><CG_A><Dialogue><a/></Dialogue><Name><n name=\"v\"/></Name><CGMask mask=\"true\"/></CG_A></R>");
  config.Path = "x.mp4";
  config.Priority = 4;
  config.IsVideo = true;
  config.DontSkip = true;
  bool called = false;
  config.StartCallback = [&] { called = true; };
  // The kind and the no-skip setting stay, so the manager can still answer CanSkip after a
  // cut-scene has ended. The callback is discarded without being called.
  config.Reset();
  EXPECT_FALSE(config.Path.has_value());
  EXPECT_EQ(config.Priority, 0);
  EXPECT_TRUE(config.Dialogues.empty());
  EXPECT_TRUE(config.Names.empty());
  EXPECT_FALSE(config.IsMaskShown);
  EXPECT_FALSE(config.StartCallback);
  EXPECT_TRUE(config.IsVideo);
  EXPECT_TRUE(config.DontSkip);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace client::test
