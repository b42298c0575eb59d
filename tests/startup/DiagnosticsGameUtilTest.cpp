// The scripts' diagnostics functions as they call them: the labels' switch and ping, and the
// census files written into the document folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "StartupFixture.h"
#include "core/NiloDebuger.h"
#include "diagnostics/CDebugUIMan.h"

namespace client::test {
namespace {

// Starts the client to the end of its start-up, then calls the scripts' diagnostics rows through
// Run and checks what they leave behind: files in DocPath, log lines and the state of CDebugUIMan.
// The log level belongs to NiloDebuger and not to the fixture, so SetUp saves it before changing
// it and TearDown puts it back. Tests clear old files or log lines first, so that a later check
// sees only their own calls.
class DiagnosticsGameUtilTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    AddEntryPoint();
    RunUntilStarted();
    ASSERT_TRUE(entry->IsInited);
    level_ = NiloDebuger::GameLogLevel();
    NiloDebuger::SetGameLogLevel(LogLevel::Log);
  }
  void TearDown() override {
    NiloDebuger::SetGameLogLevel(level_);
    StartupTest::TearDown();
  }

  void Run(const std::string& chunk) { LuaScriptMgr::Instance().DoString(chunk); }

  // No name can begin with two of these prefixes, so a file is listed at most once. The order is
  // the directory iterator's, which is unspecified; callers tell the kinds apart by name.
  std::vector<std::filesystem::path> Census() const {
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(entry->DocPath)) {
      const std::string name = item.path().filename().string();
      for (const char* prefix : {"GAMEOBJ-", "COMPONENT-", "TEX-", "MAT-"}) {
        if (name.starts_with(prefix)) files.push_back(item.path());
      }
    }
    return files;
  }

  LogLevel level_ = LogLevel::None;
};

TEST_F(DiagnosticsGameUtilTest, EachKindWritesItsFileAndOthersWriteNothing) {
  for (const auto& file : Census()) std::filesystem::remove(file);
  harness->ClearLog();
  Run("GameUtil.DumpCSharpMemory(5)");
  Run("GameUtil.DumpCSharpMemory(-1)");
  EXPECT_TRUE(Census().empty());
  EXPECT_FALSE(harness->LogContains("Num")) << "a kind that is none logs nothing";

  Run("GameUtil.DumpCSharpMemory(0)");
  Run("GameUtil.DumpCSharpMemory(1)");
  const auto files = Census();
  // Fatal, because the loop below would check too little if a file were missing.
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.filename().string().starts_with("GAMEOBJ-")) {
      // The expected count is read now, not at the dump, so no frame may be stepped between the
      // two.
      EXPECT_TRUE(text.starts_with("EntryPoint.Instance._TimerList:\t\t" + std::to_string(entry->TimerList.GetTimerCount())))
          << text.substr(0, 80);
      EXPECT_NE(text.find("\tEntryPoint\t\tEntryPoint\n"), std::string::npos);
    } else {
      EXPECT_TRUE(text.starts_with("\nNum Component: ")) << text.substr(0, 80);
      EXPECT_NE(text.find("] EntryPoint\t\tEntryPoint\n"), std::string::npos);
    }
  }
  for (const auto& file : files) std::filesystem::remove(file);
}

TEST_F(DiagnosticsGameUtilTest, LabelSwitchAndPingCheckTheirOwnCalls) {
  Run("GameUtil.EnableFpsPingDisplay(false)");
  ASSERT_TRUE(CDebugUIMan::HasInstance());
  EXPECT_FALSE(CDebugUIMan::Instance()->IsDebugInfoDisplay);
  Run("GameUtil.EnableFpsPingDisplay(true)");
  EXPECT_TRUE(CDebugUIMan::Instance()->IsDebugInfoDisplay);

  harness->ClearLog();
  Run("GameUtil.EnableFpsPingDisplay()");
  EXPECT_TRUE(harness->LogContains("EnableFPSDisplay: must have 1 params"));
  // The flag was set to true just before, so a refused call that still switched it would show
  // here.
  EXPECT_TRUE(CDebugUIMan::Instance()->IsDebugInfoDisplay);
  // One argument, but a string: the type is refused with the same message as a wrong count.
  Run("GameUtil.UpdatePingDisplay('fast')");
  EXPECT_TRUE(harness->LogContains("UpdatePing: must have 1 params"));
  harness->ClearLog();
  Run("GameUtil.UpdatePingDisplay(35)");
  EXPECT_FALSE(harness->LogContains("must have"));
}

}  // namespace
}  // namespace client::test
