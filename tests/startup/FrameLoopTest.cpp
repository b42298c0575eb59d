// The frame loop once the game runs: the per-frame and late orders, one failing tick not stopping
// the others, the updater before start, the background loop's pass lengths, pause, low memory
// and the order of quit.
#include <algorithm>

#include "StartupFixture.h"
#include "engine/physics/Camera.h"
#include "world/ScenesManager.h"

namespace client::test {
namespace {

// Steps a started entry point frame by frame and compares the texts that ticks and quit steps
// leave in StartupTrace with fixed expected orders. This list and kLateOrder hold the two parts of
// a frame, and Only cuts a frame's trace down to one of them before the comparison. Other tests
// arm a failure with StartupTrace::FailOn, or raise pause, low memory and quit through the
// harness, then look at the trace, the log and the Lua state. Tests that need a running game call
// Start first; those about the time before it add the entry point themselves.
const std::vector<std::string> kFrameOrder = {
    "TimerList.Tick", "Main.Tick", "InputManager.Tick", "CLogicObjectMan<ObjectBehaviour>.Tick",
    "CLogicObjectMan<EntityEffectComponent>.Tick", "LuaScriptMgr.Tick", "CGameSession.Tick", "UISfxBehaviour.Tick",
    "CFxCacheMan.Tick", "DynamicEffectManager.Tick", "SoundMan.Tick", "VideoPlayerManager.Tick", "CDebugUIMan.Tick"};
// InputManager is in both lists, but under the texts Tick and LateTick, so filtering by one list
// never picks up the other's entry.
const std::vector<std::string> kLateOrder = {"LateTimerList.Tick",    "CCamCtrlMan.Tick",     "VoiceManager.Tick",
                                             "InputManager.LateTick", "CFxCacheMan.LateTick", "TimedPoolManager.LateTick"};

// The entries of `texts` that belong to `names`, in their order.
std::vector<std::string> Only(const std::vector<std::string>& texts, const std::vector<std::string>& names) {
  // Repeats are kept: a tick that ran twice in a frame gives a longer list and fails the
  // comparison with the expected order.
  std::vector<std::string> kept;
  std::copy_if(texts.begin(), texts.end(), std::back_inserter(kept),
               [&names](const std::string& text) { return std::find(names.begin(), names.end(), text) != names.end(); });
  return kept;
}

class FrameLoopTest : public StartupTest {
 protected:
  void Start() {
    AddEntryPoint();
    RunUntilStarted();
    ASSERT_TRUE(entry->IsInited);
    harness->Step(2);
  }
  // The frame count is read after the step, so the texts are those of the frame that has just run.
  std::vector<std::string> StepAndTrace() {
    harness->Step();
    return TextsOfFrame(harness->Engine().GetTime().FrameCount());
  }
};

TEST_F(FrameLoopTest, TicksRunInTheirOrderEveryFrame) {
  Start();
  const std::vector<std::string> frame = StepAndTrace();
  EXPECT_EQ(Only(frame, kFrameOrder), kFrameOrder);
  EXPECT_EQ(Only(frame, kLateOrder), kLateOrder);
  // Every per-frame tick comes before the late ones.
  const auto lastFrameTick = std::find(frame.begin(), frame.end(), kFrameOrder.back());
  // Both lists have been compared in order above, so setting the last per-frame tick against the
  // first late one is enough to separate the two groups.
  const auto firstLateTick = std::find(frame.begin(), frame.end(), kLateOrder.front());
  EXPECT_LT(lastFrameTick, firstLateTick);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "GameUpdateMan.Tick"), 0);
}

TEST_F(FrameLoopTest, OneFailingTickIsLoggedAndTheOthersStillRun) {
  Start();
  // Takes the third, first and seventh entries of kFrameOrder, so a failure is tried at the very
  // start of the frame as well as further in.
  for (const std::string& failing : {std::string("InputManager.Tick"), std::string("TimerList.Tick"),
                                     std::string("CGameSession.Tick")}) {
    harness->ClearLog();
    StartupTrace::FailOn(failing);
    const std::vector<std::string> frame = StepAndTrace();
    StartupTrace::StopFailing(failing);
    // The full list is expected, the failing tick included: its text must be in the trace even
    // though it failed, and the ticks behind it must follow in their usual order.
    EXPECT_EQ(Only(frame, kFrameOrder), kFrameOrder) << failing;
    EXPECT_TRUE(harness->LogContains(failing + " failed")) << failing;
    // The next frame runs clean.
    harness->ClearLog();
    // The failure was disarmed and the log cleared, so a line with " failed" here could only come
    // from this new frame.
    EXPECT_EQ(Only(StepAndTrace(), kFrameOrder), kFrameOrder);
    EXPECT_FALSE(harness->LogContains(" failed")) << failing;
  }
}

TEST_F(FrameLoopTest, LateTickDrivesTheUpdaterOnlyBeforeStartUpEnds) {
  AddEntryPoint();
  // Twenty frames must not be enough to finish start-up; the assertion below stops the test if
  // they are, as the counts would then mean nothing.
  harness->Step(20);
  ASSERT_FALSE(entry->IsInited);
  const std::size_t before = StartupTrace::Count("GameUpdateMan.Tick");
  // One of the twenty frames may pass without an updater tick. The timers, in contrast, must not
  // have ticked at all before start-up ends.
  EXPECT_GE(before, 19u);
  EXPECT_EQ(StartupTrace::Count("TimerList.Tick"), 0u);
  RunUntilStarted();
  harness->Step(2);
  // The baseline is taken two frames after the start, so a last updater tick around the change is
  // not counted against the five frames that follow.
  const std::size_t atStart = StartupTrace::Count("GameUpdateMan.Tick");
  harness->Step(5);
  EXPECT_EQ(StartupTrace::Count("GameUpdateMan.Tick"), atStart);
}

TEST_F(FrameLoopTest, BackgroundPassTakesOneFramePlusOnePerStepThatWorked) {
  // The world steps do work on a real scene: the first step once camera and host are there (then
  // not for 60 frames), the second when a block comes into range (its load then stays pending).
  struct Case {
    bool camera;
    bool blockInRange;
    std::int64_t passFrames;
  };
  // The expected length is one frame plus one for each true flag: with camera and block both set,
  // 1 + 1 + 1 = 3.
  const Case cases[] = {{false, false, 1}, {false, true, 2}, {true, false, 2}, {true, true, 3}};
  for (const Case& c : cases) {
    // The test framework has already run SetUp once, so each case first takes that state down and
    // builds a new one. The last case's state is left for the framework's own TearDown, which
    // keeps the calls paired.
    TearDown();
    SetUp();
    Start();
    ScenesManager& world = *ScenesManager::Instance();
    // The loader only stores the completions, so the test decides which loads arrive and which
    // stay pending.
    std::vector<ScenesBlocksManager::Completion> loads;
    world.Blocks().SetAssetLoader(
        [&](std::string_view, ScenesBlocksManager::Completion done, bool, std::string_view) { loads.push_back(done); });
    engine::SceneObject& root = harness->CreateObject("Field");
    auto& config = root.AddComponent<SceneConfig>();
    config.BundleName = "field";
    // The blocks stand 1000 apart and show within 100. A host at x = 0 is in range of Block_0
    // alone; at x = 500 it is 500 away from both and in range of neither.
    for (float x : {0.0f, 1000.0f}) {
      CPositionSetting block;
      block._BlockName = "Assets/Outputs/Field/Block_" + std::to_string(static_cast<int>(x));
      block._BlockPosition = {x, 0, 0};
      block._ShowDistance = 100;
      block._SceneQuality = 1;
      config._BlockPositionList.push_back(block);
    }
    world.OnEnterScene(&root);
    // A preload of the far block starts frame streaming once its (empty) load arrives.
    world.LoadObjectsAtPos(1000, 0, [] {});
    // Answers just the loads requested up to here. A load requested later, when the host comes
    // into range, stays unanswered, so its step counts as work once.
    for (auto& done : loads) done(nullptr);
    engine::Transform& host = harness->CreateObject("Host").GetTransform();
    host.SetPosition({c.blockInRange ? 0.0f : 500.0f, 0, 0});
    // The number of passes begun so far is also the index of the next one in passStarts, because
    // that list is filled from all trace entries and not only from the new ones.
    const std::int64_t before = static_cast<std::int64_t>(StartupTrace::Count("ResCacheMan.TickStep"));
    ASSERT_GT(before, 0);
    Main::HostPalyer = &host;
    if (c.camera) Main::Main3DCamera = &harness->CreateObject("Camera").AddComponent<engine::Camera>();
    // Measure from the start of the first pass that sees the scene to the next.
    std::vector<std::int64_t> passStarts;
    // Eight frames leave room for three pass starts even in the longest case, where they lie at
    // frames f, f + 3 and f + 4.
    for (int i = 0; i < 8; ++i) harness->Step();
    for (const StartupTraceEntry& e : StartupTrace::Entries()) {
      if (e.text == "ResCacheMan.TickStep") passStarts.push_back(e.frame);
    }
    ASSERT_GE(passStarts.size(), static_cast<std::size_t>(before) + 2);
    const std::int64_t measured = passStarts[before + 1] - passStarts[before];
    EXPECT_EQ(measured, c.passFrames) << c.camera << c.blockInRange;
    // The pass after the measured one is back to a single frame in every case: neither step finds
    // work again so soon.
    EXPECT_EQ(passStarts[before + 2] - passStarts[before + 1], 1);
    world.Cleanup();
  }
}

TEST_F(FrameLoopTest, PauseBeforeStartReachesOnlyThePlatformLayer) {
  AddEntryPoint();
  harness->Step(5);
  harness->RaisePause(true);
  harness->RaisePause(false);
  EXPECT_EQ(StartupTrace::Count("PlatformControl.OnApplicationStateChange true"), 1u);
  EXPECT_EQ(StartupTrace::Count("PlatformControl.OnApplicationStateChange false"), 1u);
  EXPECT_EQ(StartupTrace::Count("PauseGame"), 0u);
  // The screen scale must stay untouched too; after the start, the same pair of events sets it
  // again.
  EXPECT_EQ(StartupTrace::Count("OSUtility.SetDesignContentScale 800x600"), 0u);
}

TEST_F(FrameLoopTest, PauseAndResumeAfterStartReachLuaAndTheScreen) {
  Start();
  const std::size_t scaled = StartupTrace::Count("OSUtility.SetDesignContentScale 800x600");
  // Start-up itself sets the scale once. The pause and resume pair below must add exactly one
  // more, not one for each event.
  EXPECT_EQ(scaled, 1u);
  harness->RaisePause(true);
  harness->RaisePause(false);
  EXPECT_LT(IndexOf("PlatformControl.OnApplicationStateChange true"), IndexOf("PauseGame"));
  EXPECT_EQ(StartupTrace::Count("OSUtility.SetDesignContentScale 800x600"), scaled + 1);
  // The script's global table calls lists the functions called from outside. Two events were
  // raised, yet PauseGame may stand in it only once.
  const auto calls = LuaScriptMgr::Instance().DoString("return table.concat(calls, ',')");
  ASSERT_TRUE(calls && !calls->empty());
  EXPECT_EQ(std::get<std::string>((*calls)[0]), "StartGame,PauseGame");
}

TEST_F(FrameLoopTest, LowMemoryReportsTheLuaFigure) {
  Start();
  // The engine starts with this machine's memory; the warning names whatever the device reports.
  harness->Engine().GetSystemInfo().systemMemorySize = 4096;
  harness->ClearLog();
  harness->RaiseLowMemory();
  // Only the system memory is set by this test, so the 4096 proves that the figure is read when
  // the warning is raised and not kept from the start.
  EXPECT_TRUE(harness->LogContains("Game Memory Warning!!! dev: Headless PC SysMem: 4096, GraphicMem: 1024, LuaMem: 42"));
}

TEST_F(FrameLoopTest, QuitClosesTheSessionBeforeLuaAndClearsTimersAfterIt) {
  Start();
  harness->RaiseQuit();
  const std::vector<std::string> order = {"Quit.Begin",          "Curl.GlobalCleanup",
                                          "CGameSession.Close",  "ReleaseGame",
                                          "LuaScriptMgr.Destroy", "NILO_Release",
                                          "TimerList.Clear",     "LateTimerList.Clear",
                                          "ResCacheMan.Cleanup", "CFxCacheMan.Cleanup"};
  // IndexOf gives -1 for a text that is not in the trace. Starting from -1 with a strict
  // comparison therefore makes a missing step fail as well as a misplaced one.
  long previous = -1;
  for (const std::string& step : order) {
    EXPECT_GT(IndexOf(step), previous) << step;
    previous = IndexOf(step);
  }
  EXPECT_FALSE(LuaScriptMgr::HasInstance());
  // Quit may leave the entry pointer null, so it is tested before the flag is read.
  EXPECT_FALSE(entry != nullptr && entry->IsInited);
}

TEST_F(FrameLoopTest, FailingQuitStepSkipsNothingAfterIt) {
  // Written before Start, since the script is loaded during start-up. The function is appended
  // behind kInitScript, and in Lua a later definition of a global replaces an earlier one.
  WriteText(BaseLua() / "init.lua", std::string(kInitScript) + "function ReleaseGame() error('broken release') end");
  Start();
  // Two failures of different kinds meet in one quit: a native step that fails by the trace and a
  // Lua function that raises an error. Both must be logged, and the steps after them must still
  // leave their texts.
  StartupTrace::FailOn("CGameSession.Close");
  harness->RaiseQuit();
  EXPECT_TRUE(harness->LogContains("CGameSession.Close failed"));
  EXPECT_TRUE(harness->LogContains("broken release"));
  for (const char* step : {"LuaScriptMgr.Destroy", "NILO_Release", "TimerList.Clear", "CFxCacheMan.Cleanup"}) {
    EXPECT_GE(IndexOf(step), 0) << step;
  }
  EXPECT_FALSE(LuaScriptMgr::HasInstance());
}

TEST_F(FrameLoopTest, QuitAfterAFailedStartGameStillReleasesLua) {
  // The Lua side comes up, but StartGame raises an error, so IsInited stays false while
  // LuaScriptMgr exists. Quit therefore cannot take IsInited as the sign that there is Lua to
  // release.
  WriteText(BaseLua() / "init.lua", std::string(kInitScript) + "function StartGame() error('broken start') end");
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_FALSE(entry->IsInited);
  ASSERT_TRUE(LuaScriptMgr::HasInstance());
  harness->RaiseQuit();
  EXPECT_FALSE(LuaScriptMgr::HasInstance());
  EXPECT_GE(IndexOf("NILO_Release"), 0);
}

TEST_F(FrameLoopTest, QuitDuringTheUpdateCallsNoLua) {
  AddEntryPoint();
  // Nothing answers at the sample's update address, so the update stops at its network box.
  entry->SkipUpdate = false;
  // Enough frames for the update to get going and halt; quit then comes while start-up is still
  // unfinished.
  harness->Step(150);
  harness->RaiseQuit();
  EXPECT_GE(IndexOf("CGameSession.Close"), 0);
  EXPECT_GE(IndexOf("TimerList.Clear"), 0);
  // An index of -1 shows that Lua was never booted, so quit had no script function to call; the
  // native steps above must be there all the same.
  EXPECT_EQ(IndexOf("LuaBoot Begin"), -1);
  EXPECT_FALSE(LuaScriptMgr::HasInstance());
  EXPECT_TRUE(entry->IsQuiting);
}

}  // namespace
}  // namespace client::test
