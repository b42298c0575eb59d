// The input manager driven by scripted touches and keys: what each camera mode does with them,
// the one-finger and pinch rules, taps cast into a small world, the escape window, the idle
// countdown and the desktop keyboard.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "camera/input/GameUtilInput.h"

namespace inputtest {
namespace {

using client::CCamCtrlMan;
using Strings = std::vector<std::string>;

// One frame's move of finger 0 by (dx, dy) after it went down at (640, 360), then the lift.
void Swipe(engine::ScriptedInput& script, int frame, glm::vec2 by, int finger = 0) {
  script.Down(frame, finger, {{640, 360}, {}});
  script.Move(frame + 1, finger, {glm::vec2(640, 360) + by, {}});
  script.Up(frame + 2, finger);
}

TEST_F(InputTest, EachCameraModeDoesItsOwnThingWithADrag) {
  client::Joystick& stick = AddJoystick();
  struct Case {
    int mode;
    Strings adjustments;
    Strings calls;
    bool releasesStick;
  };
  const Case cases[] = {
      {CCamCtrlMan::LOGIN, {}, {"OnSingleDrag 20.00"}, false},
      {CCamCtrlMan::GAME, {"YAW 4.000"}, {}, false},
      {CCamCtrlMan::EXTERIOR, {"YAW 4.000"}, {"OnJoystickPressEvent 0.00 0.00"}, true},
      {CCamCtrlMan::NEAR, {"YAW 4.000"}, {"OnJoystickPressEvent 0.00 0.00"}, true},
      {CCamCtrlMan::BOSS, {}, {"OnJoystickPressEvent 0.00 0.00"}, true},
      {CCamCtrlMan::INVALID, {}, {}, false},
      {CCamCtrlMan::CG, {}, {}, false},
      {CCamCtrlMan::NPC, {}, {}, false},
      {CCamCtrlMan::SCENEDIALOG, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    cameras.mode = c.mode;
    // The keyboard holds the stick: the second simulated push finds the knob off centre.
    stick.OnSimulateDrag(1, 0);
    stick.OnSimulateDrag(1, 0);
    ASSERT_TRUE(stick.IsDragging());
    Calls();
    Swipe(script, Next(), {20, 0});
    Play();
    EXPECT_EQ(Adjustments(), c.adjustments);
    // A stick still held repeats its press report; only the other calls count here.
    Strings calls = Calls();
    std::erase(calls, "OnJoystickPressEvent 1.00 0.00");
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(stick.IsDragging(), !c.releasesStick);
    stick.OnSimulateDrag(0, 0);
  }
}

TEST_F(InputTest, OneFingerTurnsTheCameraPastItsThresholds) {
  struct Case {
    glm::vec2 by;
    Strings adjustments;
  };
  const Case cases[] = {
      {{0.5f, 0.0f}, {}},
      {{0.6f, 0.0f}, {"YAW 0.120"}},
      {{0.0f, 0.5f}, {}},
      {{0.0f, 1.2f}, {"PITCH -0.200"}},
      {{-10.0f, 3.0f}, {"YAW -2.000", "PITCH -0.500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by.x);
    SCOPED_TRACE(c.by.y);
    const int startsBefore = cameras.starts;
    Swipe(script, Next(), c.by);
    Play();
    const Strings made = Adjustments();
    EXPECT_EQ(made, c.adjustments);
    EXPECT_EQ(cameras.starts - startsBefore, static_cast<int>(made.size()));
  }
}

TEST_F(InputTest, ATapIsAReleaseInsideTheTenPixelCircle) {
  TopCamera();
  WorldBox("Ground", {0, -1, 0}, {100, 1, 100}, "Terrain");
  struct Case {
    float wander;
    bool tap;
  };
  for (const Case c : {Case{9.9f, true}, Case{10.1f, false}}) {
    SCOPED_TRACE(c.wander);
    const int f = Next();
    script.Down(f, 0, {{640, 360}, {}});
    script.Move(f + 1, 0, {{640 + c.wander, 360}, {}});
    script.Move(f + 2, 0, {{640, 360}, {}});
    script.Up(f + 3, 0);
    Play();
    EXPECT_EQ(Calls(), c.tap ? Strings{"OnClickGround (0.00, -0.50, 0.00)"} : Strings{});
  }
}

TEST_F(InputTest, ATouchBegunOnTheUiTurnsTheCameraOnlyWhenTheUiAllowsDrags) {
  engine::SceneObject& panel = UiBox("Panel", {640, 360}, {300, 300});
  Swipe(script, Next(), {20, 0});
  Play();
  EXPECT_TRUE(Adjustments().empty());
  EXPECT_TRUE(manager().IsPointerBeginOnUI());
  panel.SetTag("_UIDrag_");
  Swipe(script, Next(), {20, 0});
  Play();
  EXPECT_EQ(Adjustments(), Strings{"YAW 4.000"});
}

TEST_F(InputTest, AfterAMultiTouchTheFirstSingleFrameAndALiftedLeadFingerAreIgnored) {
  const int f = Next();
  // Finger 0 leads, finger 1 joins; finger 0 lifts and finger 1 drags on.
  script.Down(f, 0, {{600, 360}, {}});
  script.Down(f + 1, 1, {{700, 360}, {}});
  script.Up(f + 2, 0);
  script.Move(f + 3, 1, {{720, 360}, {}});
  script.Move(f + 4, 1, {{740, 360}, {}});
  script.Move(f + 5, 1, {{760, 360}, {}});
  script.Up(f + 6, 1);
  Play();
  EXPECT_TRUE(Adjustments().empty());
  // The remaining finger turns the camera again once a new touch begins.
  Swipe(script, Next(), {20, 0}, 1);
  Play();
  EXPECT_EQ(Adjustments(), Strings{"YAW 4.000"});
}

TEST_F(InputTest, APinchChangesTheDistanceBeyondTenPixelsAndLoginHearsEveryChange) {
  struct Case {
    int mode;
    float closeBy;
    Strings adjustments;
    Strings calls;
  };
  const Case cases[] = {
      {CCamCtrlMan::GAME, 10.0f, {}, {}},
      {CCamCtrlMan::GAME, 11.0f, {"DISTANCE 0.550"}, {}},
      {CCamCtrlMan::GAME, -11.0f, {"DISTANCE -0.550"}, {}},
      {CCamCtrlMan::LOGIN, 10.0f, {}, {"OnTwoFingersDrag 10.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeBy);
    cameras.mode = c.mode;
    script.Pinch(Next(), {640, 360}, 300.0f, 300.0f - c.closeBy, 1, 0, 1);
    Play();
    EXPECT_EQ(Adjustments(), c.adjustments);
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(InputTest, WithTheStickHeldASecondFingerTurnsAndThreeFingersDoNothing) {
  AddJoystick({200, 200});
  const int f = Next();
  // Finger 5 grabs the stick and drags it; finger 6 drags the camera.
  script.Down(f, 5, {{200, 200}, {}});
  script.Move(f + 1, 5, {{240, 200}, {}});
  script.Down(f + 2, 6, {{640, 360}, {}});
  script.Move(f + 3, 6, {{660, 360}, {}});
  Play(0);
  EXPECT_EQ(Adjustments(), Strings{"YAW 4.000"});
  ASSERT_NE(client::Joystick::Instance(), nullptr);
  EXPECT_TRUE(client::Joystick::Instance()->IsDragging());
  // A third finger: the pinch of fingers 6 and 7 is refused while the stick is held.
  script.Down(Next(), 7, {{900, 360}, {}});
  script.Move(Next() + 1, 6, {{500, 360}, {}});
  script.Move(Next() + 1, 7, {{1000, 360}, {}});
  Play(0);
  EXPECT_TRUE(Adjustments().empty());
}

TEST_F(InputTest, APinchIsSkippedInTheFrameItsFingersChange) {
  const int f = Next();
  // Three fingers; the first lifts, so slots 0 and 1 go from fingers (0, 1) to (1, 2).
  script.Down(f, 0, {{100, 360}, {}});
  script.Down(f, 1, {{600, 360}, {}});
  script.Down(f, 2, {{700, 360}, {}});
  script.Move(f + 1, 1, {{601, 360}, {}});
  script.Up(f + 2, 0);
  script.Move(f + 4, 1, {{602, 360}, {}});
  Play();
  // Between fingers 0 and 1 the distance was 500; between 1 and 2 it is 100.
  EXPECT_TRUE(Adjustments().empty());
  EXPECT_FALSE(manager().IsMultiDragingStarted());
}

TEST_F(InputTest, TapsFindTheGroundTheMapUnderABuildingAndEntities) {
  TopCamera();
  WorldBox("Ground", {0, -1, 0}, {100, 1, 100}, "Terrain");
  std::vector<std::string> clicked;
  client::InputManager::EntityClick = [&clicked](engine::SceneObject& hit) {
    clicked.push_back(hit.Name());
    return true;
  };
  const auto tap = [&] {
    script.Tap(Next(), 0, {{640, 360}, {}});
    Play();
  };
  tap();
  EXPECT_EQ(Calls(), Strings{"OnClickGround (0.00, -0.50, 0.00)"});

  engine::SceneObject& house = WorldBox("House", {0, 2, 0}, {4, 4, 4}, "Buildings");
  tap();
  EXPECT_EQ(Calls(), Strings{"OnClickGround (0.00, -0.50, 0.00)"});
  house.GetTransform().SetPosition({50, 2, 50});

  engine::SceneObject& fence = WorldBox("Fence", {0, 2, 0}, {4, 4, 4}, "Unblockable");
  fence.GetTransform().SetPosition({0, 2, 0});
  engine::SceneObject& npc = WorldBox("Npc", {0, 1, 0}, {1, 2, 1}, "NPC");
  tap();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(clicked, Strings{"Npc"});

  // Close up only the host can be tapped; the ground and other entities are not hit.
  npc.GetTransform().SetPosition({30, 1, 30});
  engine::Physics::SyncTransforms();
  for (const int mode : {CCamCtrlMan::EXTERIOR, CCamCtrlMan::NEAR}) {
    cameras.mode = mode;
    clicked.clear();
    tap();
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(clicked.empty());
    engine::SceneObject& hero = WorldBox("Hero", {0, 1, 0}, {1, 2, 1}, "HostPlayer");
    tap();
    EXPECT_EQ(clicked, Strings{"Hero"});
    hero.GetTransform().SetPosition({-30, 1, -30});
    engine::Physics::SyncTransforms();
  }
}

TEST_F(InputTest, AGroundTapEndsTheFollowCameraRecoveries) {
  TopCamera();
  WorldBox("Ground", {0, -1, 0}, {100, 1, 100}, "Terrain");
  client::CPlayerFollowCam& follow = *CCamCtrlMan::Instance().GetGameCamCtrl();
  follow.RecoverCameraBySkill(1.0f, 0.0f);
  ASSERT_TRUE(follow.IsSkillRecover());
  script.Tap(Next(), 0, {{640, 360}, {}});
  Play();
  EXPECT_FALSE(follow.IsSkillRecover());
  EXPECT_FALSE(follow.IsModeChangeRecover());
}

TEST_F(InputTest, TheEscapeWindowCountsPressesForAQuarterSecond) {
  // 30 frames a second: the window of 0.25 s closes on the eighth frame after the press.
  const int f = Next();
  script.KeyPress(f, engine::KeyCode::Escape, 2);
  script.KeyPress(f + 20, engine::KeyCode::Escape, 1);
  script.KeyPress(f + 22, engine::KeyCode::Escape, 1);
  script.KeyDown(f + 40, engine::KeyCode::Escape);
  script.KeyUp(f + 60, engine::KeyCode::Escape);
  script.Install(harness.Engine().GetInput());
  harness.Step(7);
  EXPECT_TRUE(Calls().empty());
  harness.Step(2);
  EXPECT_EQ(Calls(), Strings{"OnInputKeyCode 27.00"});
  harness.Step(30);
  EXPECT_EQ(Calls(), Strings{"OnDoubleInputKeyCode 27.00"});
  harness.Step(30);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Logged("ESC too slow"));
}

TEST_F(InputTest, EscapeIsHeardDuringCutScenesThatCannotBeSkipped) {
  bool forbid = false;
  bool canSkip = false;
  client::InputManager::CGQueries = {[&] { return forbid; }, [&] { return canSkip; }};
  struct Case {
    bool forbid;
    bool canSkip;
    bool heard;
  };
  for (const Case c : {Case{false, false, true}, Case{true, true, false}, Case{true, false, true}}) {
    forbid = c.forbid;
    canSkip = c.canSkip;
    script.KeyPress(Next(), engine::KeyCode::Escape, 1);
    Play(10);
    EXPECT_EQ(Calls().size(), c.heard ? 1u : 0u) << c.forbid << c.canSkip;
  }
  // While input is forbidden the touches are not sampled either.
  forbid = true;
  Swipe(script, Next(), {20, 0});
  Play();
  EXPECT_TRUE(Adjustments().empty());
  EXPECT_EQ(manager().TouchCount(), 0);
}

TEST_F(InputTest, TheIdleCountdownCallsPowerSavingOnceAndStops) {
  manager().SetSleepingCD(1.0f);
  // Turned on from a count of 0, the countdown starts full rather than firing at once.
  manager().EnableSleepCD(true);
  harness.Step(2);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(manager().IsSleepingCD());
  // A touch in the middle starts it again.
  harness.Step(20);
  script.Down(Next(), 0, {{640, 360}, {}});
  script.Up(Next() + 5, 0);
  Play(0);
  harness.Step(25);
  EXPECT_TRUE(Calls().empty());
  harness.Step(10);
  EXPECT_EQ(Calls(), Strings{"BeginSleeping"});
  EXPECT_FALSE(manager().IsSleepingCD());
  harness.Step(60);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(InputTest, TheDesktopKeyboardTurnsTheCameraAndPushesTheStick) {
  client::Joystick& stick = AddJoystick();
  const int f = Next();
  script.KeyPress(f, engine::KeyCode::UpArrow, 1);
  script.KeyPress(f + 1, engine::KeyCode::Home, 1);
  script.Scroll(f + 2, 0.1f);
  script.KeyDown(f + 3, engine::KeyCode::W);
  script.KeyUp(f + 5, engine::KeyCode::W);
  script.KeyPress(f + 6, engine::KeyCode::Alpha0 + 3, 2);
  Play(0);
  EXPECT_EQ(Adjustments(), (Strings{"PITCH 0.250", "DISTANCE -0.250", "DISTANCE -1.000"}));
  EXPECT_EQ(stick.IsDragging(), false);  // released when W came up
  // The second frame of W holds the stick; its press report carries the knob as the spring left it.
  const Strings calls = Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].rfind("OnJoystickPressEvent 0.00 0.", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], "OnJoystickPressEvent 0.00 0.00");
  EXPECT_EQ(calls[2], "OnInputKeyCode 51.00");
  EXPECT_EQ(calls[3], "OnInputKeyCode 51.00");
  // A phone has no keyboard mapping.
  harness.Engine().GetApplication().SetPlatform(engine::RuntimePlatform::Android);
  script.KeyPress(Next(), engine::KeyCode::UpArrow, 1);
  Play();
  EXPECT_TRUE(Adjustments().empty());
}

}  // namespace
}  // namespace inputtest

namespace inputtest {
namespace {

TEST_F(InputTest, TheScriptsIdleFunctionsReachTheCountdown) {
  lua_newtable(L);
  for (const client::LuaMethod& row : client::GameUtilInput::Rows()) {
    lua_pushcfunction(L, row.func);
    lua_setfield(L, -2, row.name);
  }
  lua_setglobal(L, "GameUtil");
  Run("GameUtil.SetSleepingCD(2); GameUtil.StartSleepingCD()");
  EXPECT_TRUE(manager().IsSleepingCD());
  EXPECT_FLOAT_EQ(manager().SleepCountDown(), 2.0f);
  script.Down(Next(), 0, {{640, 360}, {}});
  Play(0);
  EXPECT_EQ(Text("GameUtil.HasTouchOne()"), "true");
  Run("GameUtil.StopSleepingCD()");
  EXPECT_FALSE(manager().IsSleepingCD());
  Run("GameUtil.StartSleepingCD(); GameUtil.EnterSleeping()");
  EXPECT_FALSE(manager().IsSleepingCD());
  EXPECT_TRUE(client::Main::IsSleeping);
  client::Main::SetSleepingState(false);
}

}  // namespace
}  // namespace inputtest
