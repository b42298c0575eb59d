// The GameUtil debug, memory and logging functions on a real Lua state, called as the scripts and
// the developers' console call them.
#include "../scripting/gameutil/ModuleFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "camera/input/InputManager.h"
#include "core/CLogFile.h"
#include "diagnostics/Algorithms.h"
#include "diagnostics/GCMonitor.h"
#include "diagnostics/GameUtilDiagnostics.h"
#include "engine/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/ScenesManager.h"
#include "entity/Behaviors.h"

namespace client::test {
namespace {

// The part shared by the errors of the three tuning switches; the tests search for it inside the
// whole message.
constexpr const char* kNiloDebugerError = "invalid arguments to method: Common.NiloDebuger";

class GameUtilDiagnosticsTest : public ModuleTest {
 protected:
  // The base goes first, because the functions are exposed on the Lua state it provides.
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("GameUtil", GameUtilDiagnostics::Rows());
    engine::QualitySettings::masterTextureLimit = 0;
  }
  // All of these values are static. Monitoring is turned off while L can still be used, so the
  // base teardown has to come last.
  void TearDown() override {
    GCMonitor::Monitor(L, false);
    engine::QualitySettings::masterTextureLimit = 0;
    Behavior::RotationLerpFactor = 0.3f;
    InputManager::ClearInstance();
    ModuleTest::TearDown();
  }

  // Passing the value through tostring makes nil arrive as the text "nil" and numbers as digits,
  // so the get on a string holds for whatever the expression returns.
  std::string Str(const std::string& expression) { return std::get<std::string>(Value("tostring(" + expression + ")")); }
  bool Logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  int Count() { return static_cast<int>(std::get<double>(Value("GameUtil.GetCLRMemGCCount()"))); }
  // Runs a full collection, so an unreachable sentinel is reclaimed here and not at some later
  // moment.
  void Collect() { Run("collectgarbage('collect')"); }
};

// Each part is written with a blank before it, and zero parts are left out, so 0 gives an empty
// text. 1536 is 1024 + 512, hence " 1K 512B". INT64_MAX is one byte short of 8E, so it reads 7E
// followed by 1023 of each smaller unit. For a negative value each part carries its own sign.
TEST(CapacityFormatTest, EachNonZeroPartLargestFirst) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, ""},
      {1, " 1B"},
      {1023, " 1023B"},
      {1024, " 1K"},
      {1536, " 1K 512B"},
      {1048576 + 1, " 1M 1B"},
      {(std::int64_t{5} << 30) + (std::int64_t{3} << 10), " 5G 3K"},
      {std::int64_t{1} << 60, " 1E"},
      {INT64_MAX, " 7E 1023P 1023T 1023G 1023M 1023K 1023B"},
      {-1536, " -1K -512B"},
  };
  for (const auto& c : cases) EXPECT_EQ(Algorithms::Uint64ToCapacityFormat(c.value), c.text) << c.value;
}

TEST_F(GameUtilDiagnosticsTest, TuningSwitchesRaiseTheirErrorOnABadCallAndChangeNothing) {
  // Sets values that differ from the fixture's start, so that a bad call which reset or changed
  // them would be noticed. Level 2 is Error.
  Run("GameUtil.SetLogLevel(2) GameUtil.ChangeMasterTextureLimit(1)");
  // Missing, surplus and wrongly typed arguments all count as bad; the string '3' is refused too
  // and not turned into a number.
  for (const char* call : {"GameUtil.SetLogLevel()", "GameUtil.SetLogLevel('3')", "GameUtil.SetLogLevel(3, 4)",
                           "GameUtil.SetLogLevel(true)", "GameUtil.ChangeMasterTextureLimit()",
                           "GameUtil.ChangeMasterTextureLimit(false)", "GameUtil.ChangeMasterTextureLimit(2, 2)",
                           "GameUtil.MonitorGC()", "GameUtil.MonitorGC(1)", "GameUtil.MonitorGC(true, true)",
                           "GameUtil.MonitorGC(nil)"}) {
    EXPECT_NE(ErrorOf(call).find(kNiloDebugerError), std::string::npos) << call;
  }
  EXPECT_EQ(NiloDebuger::GameLogLevel(), LogLevel::Error);
  EXPECT_EQ(engine::QualitySettings::masterTextureLimit, 1);
  EXPECT_FALSE(GCMonitor::_monitorGC);
  // The fixture's teardown does not touch the log level, so the test restores it.
  NiloDebuger::SetGameLogLevel(LogLevel::All);
}

TEST_F(GameUtilDiagnosticsTest, LogLevelAndTextureLimitRoundTrip) {
  Run("GameUtil.SetLogLevel(3)");
  EXPECT_EQ(NiloDebuger::GameLogLevel(), LogLevel::Warning);
  EXPECT_EQ(Str("GameUtil.GetLogLevel('ignored')"), "3");
  NiloDebuger::SetGameLogLevel(LogLevel::All);

  const struct {
    const char* argument;
    int limit;
  } limits[] = {{"-2", 0}, {"0", 0}, {"3", 3}, {"2.9", 2}};
  // Negative limits are raised to 0 and fractions are cut, so 2.9 becomes 2.
  for (const auto& c : limits) {
    Run(std::string("GameUtil.ChangeMasterTextureLimit(") + c.argument + ")");
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit, c.limit) << c.argument;
    EXPECT_EQ(Str("GameUtil.GetMasterTextureLimit()"), std::to_string(c.limit)) << c.argument;
  }
}

TEST_F(GameUtilDiagnosticsTest, HeapCountAnswersZeroAndABadCallLogsTheParameterError) {
  // Empties the captured log, so the checks that follow see just the lines of these calls.
  log.Take();
  EXPECT_EQ(Str("GameUtil.GetCSharpUsedMemoryCount()"), "0");
  EXPECT_FALSE(Logged(log.Take(), "invalid arguments"));
  // A bad call here still answers 0 and reports the argument count in the log, unlike the tuning
  // switches, which raise an error.
  EXPECT_EQ(Str("GameUtil.GetCSharpUsedMemoryCount(1)"), "0");
  EXPECT_TRUE(Logged(log.Take(), "invalid arguments to method: GameUtilWrap.GetCSharpUsedMemoryCount count: 1"));
}

TEST_F(GameUtilDiagnosticsTest, MonitorCountsEachCollectionOnceInOneChain) {
  EXPECT_EQ(Str("GameUtil.GetCLRMemUseStringOnLastGC()"), "nil") << "nothing observed yet";
  // The counter is not reset between tests, so all the checks are relative to this value.
  const int before = Count();
  Run("GameUtil.MonitorGC(true) GameUtil.MonitorGC(true)");
  // Monitoring plants an unreachable sentinel. Collecting it runs its finaliser, which adds one to
  // the count and, while monitoring is on, plants the next. A second chain would make one
  // collection add 2.
  Collect();
  EXPECT_EQ(Count(), before + 1) << "two switches on make one chain";
  const std::string last = Str("GameUtil.GetCLRMemUseStringOnLastGC()");
  EXPECT_NE(last, "nil");
  Collect();
  EXPECT_EQ(Count(), before + 2) << "the finaliser made the next sentinel";

  // Off then on before the next collection: the old sentinel goes on, no second chain is made.
  Run("GameUtil.MonitorGC(false) GameUtil.MonitorGC(true)");
  Collect();
  EXPECT_EQ(Count(), before + 3);

  // Off: the sentinel already made is still counted when reclaimed, then the chain ends.
  Run("GameUtil.MonitorGC(false)");
  Collect();
  EXPECT_EQ(Count(), before + 4);
  Collect();
  EXPECT_EQ(Count(), before + 4);

  // On again keeps counting from where it stood.
  Run("GameUtil.MonitorGC(true)");
  Collect();
  EXPECT_EQ(Count(), before + 5);
}

TEST_F(GameUtilDiagnosticsTest, MemoryTextsHaveTheCapacityForm) {
  const std::string current = Str("GameUtil.GetCLRMemUseStringCur(1, 2)");
  // A running process always has some heap in use; the text is unit parts after blanks.
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.front(), ' ');
  // Each part ends in its unit letter, so the last character must be one of these whatever the
  // size.
  EXPECT_TRUE(std::string("BKMGTPE").find(current.back()) != std::string::npos) << current;
  Run("GameUtil.MonitorGC(true)");
  Collect();
  const std::string last = Str("GameUtil.GetCLRMemUseStringOnLastGC()");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.front(), ' ');
  EXPECT_EQ(*GCMonitor::_CLRMemOnLastGc, last);
}

TEST_F(GameUtilDiagnosticsTest, FixedAnswersTakeAnyCall) {
  log.Take();
  const struct {
    const char* expression;
    const char* text;
  } cases[] = {
      {"GameUtil.DebugKey()", "false"},
      {"GameUtil.DebugKey(1, 'a', {})", "false"},
      {"GameUtil.GetDevelopMode('x')", "false"},
      {"select('#', GameUtil.ClearLogOutput(1, 2, 3))", "0"},
      {"select('#', GameUtil.SetResLoadDelay('slow'))", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.expression), c.text) << c.expression;
  EXPECT_FALSE(Logged(log.Take(), "invalid arguments"));
}

TEST_F(GameUtilDiagnosticsTest, RegistryFunctionsAnswerTheScriptsCounters) {
  // These Lua functions answer 42 and 7 just when they are given the registry table itself and -1
  // otherwise, so the expected numbers prove both the argument and the passing on of the result.
  Run("__GetTableSize = function(t) return t == debug.getregistry() and 42 or -1 end "
      "__PrintTable = function(t) return t == debug.getregistry() and 7 or -1 end");
  EXPECT_EQ(Str("GameUtil.GetRegistryTableSize()"), "42");
  EXPECT_EQ(Str("GameUtil.PrintRegistryTable()"), "7");
}

TEST_F(GameUtilDiagnosticsTest, EngineQueriesAndSwitches) {
  auto& info = harness.Engine().GetSystemInfo();
  info.screenWidth = 1920;
  info.screenHeight = 1080;
  EXPECT_EQ(Str("GameUtil.GetScreenCurrentResolution()"), "1920*1080");
  EXPECT_EQ(Str("GameUtil.GetSceneQuality()"), "0") << "no scenes manager: lowest quality, none made";
  // Asking for the quality must not create the manager as a side effect.
  EXPECT_FALSE(ScenesManager::HasInstance());

  Run("GameUtil.EnableCmdsInputMode(true)");
  EXPECT_TRUE(InputManager::Instance().IsInCmdsInputting);
  Run("GameUtil.EnableCmdsInputMode(false)");
  EXPECT_FALSE(InputManager::Instance().IsInCmdsInputting);
  Run("GameUtil.SetRotationLerpFactor(0.75)");
  EXPECT_FLOAT_EQ(Behavior::RotationLerpFactor, 0.75f);
}

// The information rows write through the log facade's warnings, which it drops at every level:
// the calls run and leave nothing in the log.
TEST_F(GameUtilDiagnosticsTest, InfoWarningsAreDropped) {
  log.Take();
  for (const char* call : {"GameUtil.ShowGameInfo('sky')", "GameUtil.ShowGameInfo('fog')",
                           "GameUtil.PrintCurrentTime('now {0}')"}) {
    Run(call);
    EXPECT_TRUE(log.Take().empty()) << call;
  }
}

// Adds a project folder with the process id in its name. Assets is created in it but Logs is not,
// so a Logs folder found later was made by the function under test.
class LuaMemoryTest : public GameUtilDiagnosticsTest {
 protected:
  void SetUp() override {
    GameUtilDiagnosticsTest::SetUp();
    root = std::filesystem::temp_directory_path() / ("luamemory-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Assets");
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    GameUtilDiagnosticsTest::TearDown();
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path root;
};

TEST_F(LuaMemoryTest, WritesTheWholeFileBelowTheProjectFolder) {
  // The data path is the Assets folder and the file goes to Logs beside it, one level up.
  harness.Engine().GetApplication().SetDataPath((root / "Assets").string());
  // The doubled backslashes leave \n for Lua to turn into line ends.
  Run("GameUtil.LuaMemory('a,b\\n1,2\\n')");
  const std::filesystem::path file = root / "Logs" / "LuaMemory.csv";
  EXPECT_EQ(Read(file), "a,b\n1,2\n");
  Run("GameUtil.LuaMemory('c')");
  EXPECT_EQ(Read(file), "c") << "the old content is replaced";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "Logs"), std::filesystem::directory_iterator()), 1)
      << "no temporary file is left";
}

TEST_F(LuaMemoryTest, AMissingFolderIsLoggedAndNothingIsWritten) {
  harness.Engine().GetApplication().SetDataPath((root / "gone" / "Assets").string());
  log.Take();
  Run("GameUtil.LuaMemory('x')");
  EXPECT_TRUE(Logged(log.Take(), "LuaMemory: the folder"));
  EXPECT_FALSE(std::filesystem::exists(root / "gone"));
  // A bare relative name has no parent folder to write below, which gives a message of its own.
  harness.Engine().GetApplication().SetDataPath("abc");
  Run("GameUtil.LuaMemory('x')");
  EXPECT_TRUE(Logged(log.Take(), "nothing written"));
}

TEST_F(GameUtilDiagnosticsTest, GameLogsFillTheTextAndGrowTheView) {
  const std::filesystem::path docs = std::filesystem::temp_directory_path() / ("gamelogs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(docs);
  CLogFileSettings settings;
  settings.documentDirectory = docs;
  settings.enableLogCache4Debug = true;
  // The log file is opened before the two entries are written, so both can be found by
  // ShowGameLogs.
  CLogFile::Init(settings);
  engine::Log::Warning("first warning");
  NiloDebuger::Log("plain entry");

  auto& textObject = harness.CreateObject("Text");
  engine::ui::EnsureRectTransform(textObject);
  auto& text = textObject.AddComponent<engine::ui::Text>();
  auto& view = harness.CreateObject("View");
  auto& rect = engine::ui::EnsureRectTransform(view);
  rect.SetSizeDelta({300.0f, 10.0f});
  SetGlobal("textObject", &textObject);
  SetGlobal("view", &view);

  // The view's width stays 300, and its height of 10 is replaced by the text's preferred height
  // plus 5.
  Run("GameUtil.ShowGameLogs(3, textObject, view)");
  EXPECT_NE(text.GetText().find("first warning"), std::string::npos);
  EXPECT_EQ(text.GetText().find("plain entry"), std::string::npos) << "kind 3 is the warnings only";
  EXPECT_FLOAT_EQ(rect.SizeDelta().x, 300.0f);
  EXPECT_FLOAT_EQ(rect.SizeDelta().y, text.PreferredHeight() + 5.0f);

  log.Take();
  Run("GameUtil.ShowGameLogs(3, textObject)");
  EXPECT_TRUE(Logged(log.Take(), "ShowGameLogs: must have 3 params"));
  // Released before the folder is deleted, because the log was set up to live in it.
  CLogFile::Release();
  std::filesystem::remove_all(docs);
}

}  // namespace
}  // namespace client::test
