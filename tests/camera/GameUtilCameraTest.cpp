// The GameUtil camera functions as the scripts call them: the argument forms of the mode switch,
// the silent and the logged refusals, the follow camera's read-backs and the on-screen test.
#include <gtest/gtest.h>

#include <string>

#include "EntityFixture.h"
#include "camera/CCamCtrlMan.h"
#include "camera/GameUtilCamera.h"
#include "camera/PlayerNearCameraConfig.h"
#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "entity/HangPointHolder.h"

namespace client::test {
namespace {

// Runs the bindings through a real Lua state, so argument counts and types are checked as a script
// would meet them. Results are read back from the manager or from Lua, and refusals from the
// collected log.
class GameUtilCameraTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    lua_newtable(L);
    // The table is built from the binding rows themselves. After each push the table sits at -2,
    // and setting the field pops the function again.
    for (const LuaMethod& row : GameUtilCamera::Rows()) {
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
    // The handler captures this fixture, so TearDown must remove it before the fixture goes away.
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) {
      logged += text + "\n";
    });
    rig = &harness.CreateObject("MainCameraRoot");
    // The camera hangs below the rig: the controllers move the rig, and the camera follows as its
    // child.
    camera = &harness.CreateObject("Main Camera", &rig->GetTransform()).AddComponent<engine::Camera>();
    hero = &harness.CreateObject("Hero");
    npc = &harness.CreateObject("Npc");
    npc->GetTransform().SetPosition({0, 0, -10});
    Main::Main3DCamera = camera;
    Main::HostPalyer = &hero->GetTransform();
    LuaStack<engine::SceneObject*>::Push(L, npc);
    lua_setglobal(L, "npc");
    CCamCtrlMan::Instance().SetCurCamCtrl(CCamCtrlMan::GAME, true);
  }
  // The log handler goes first. The manager and Main's static pointers refer to objects of this
  // test, so they are cleared before the base fixture is torn down.
  void TearDown() override {
    engine::Log::RemoveHandler(logs);
    CCamCtrlMan::ClearInstance();
    Main::Reset();
    EntityTest::TearDown();
  }
  // A failed script, no result or a value that is not a number gives -999999, so the comparison
  // fails with a readable value and no exception is thrown.
  double Number(const std::string& expression) {
    const auto values = mgr->DoString("return " + expression);
    return values && !values->empty() && std::holds_alternative<double>(values->front())
               ? std::get<double>(values->front())
               : -999999.0;
  }
  // Searches everything logged since the last clear; a test that needs silence or a fresh message
  // clears the text first.
  bool Logged(const std::string& text) const { return logged.find(text) != std::string::npos; }

  CCamCtrlMan& man() { return CCamCtrlMan::Instance(); }
  engine::Log::HandlerId logs = 0;
  std::string logged;
  engine::SceneObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* hero = nullptr;
  engine::SceneObject* npc = nullptr;
};

TEST_F(GameUtilCameraTest, SetCameraParamsForms) {
  // The number of arguments picks the form: one is the mode alone, four are mode, target object,
  // location and callback, and five add a flag after the mode.
  Run("GameUtil.SetCameraParams(1)");
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::LOGIN);
  Run("GameUtil.SetCameraParams(4, npc, 1, function() end)");
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::NPC);
  EXPECT_EQ(man().GetNpcCamCtrl()->Target(), npc);
  Run("GameUtil.SetCameraParams(2, false, nil, 1, nil)");
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::GAME);
  // Six arguments always mean the NPC dialogue, whatever mode is named.
  Run("GameUtil.SetCameraParams(2, false, npc, 3, Vector3.New(0, 0, 1), nil)");
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::NPC);
  EXPECT_EQ(man().GetNpcCamCtrl()->Target(), npc);

  Run("GameUtil.SetCameraParams(2)");
  logged.clear();
  // Both NPC forms refuse a missing target with a log line, and the mode stays GAME.
  Run("GameUtil.SetCameraParams(4, nil, 1, nil)");
  Run("GameUtil.SetCameraParams(4, false, nil, 1, Vector3.New(0, 0, 1), nil)");
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::GAME);
  EXPECT_TRUE(Logged("the target object you wanna look at is null. => GameUtil.SetCameraParams"));
  // Two arguments match no form, so the wrapper logs the count it received.
  Run("GameUtil.SetCameraParams('x', 1)");
  EXPECT_TRUE(Logged("GameUtilWrap.SetCameraParams count: 2"));
}

TEST_F(GameUtilCameraTest, SetCameraParamsEXIsSilentOutsideTheDungeon) {
  logged.clear();
  // Another mode is ignored without a word, even with six arguments, and so is mode 5 on its own.
  Run("GameUtil.SetCameraParamsEX(2, 1, 2, 3, 4, 5)");
  Run("GameUtil.SetCameraParamsEX(5)");
  EXPECT_EQ(logged, "");
  EXPECT_EQ(man().CurCamType(), CCamCtrlMan::GAME);
  // Mode 5 with some of its parameters does get a message; only position, rotation and field of
  // view together switch the camera.
  Run("GameUtil.SetCameraParamsEX(5, Vector3.New(0, 0, 0), 3)");
  EXPECT_TRUE(Logged("GameUtilWrap.SetCameraParamsEX DUNGEON should be with params of : pos, rot, fov.  count: 3"));
  Run("GameUtil.SetCameraParamsEX(5, Vector3.New(0, 0, 0), Vector3.New(0, 90, 0), 40)");
  // The dungeon-end controller takes over and its mode is the one recorded.
  EXPECT_EQ(man().CurCamType(), CCamCtrlMan::DUNGEON);
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::DUNGEON);
  EXPECT_FLOAT_EQ(man().GetDungeonCamCtrl()->EndFOV(), 40.0f);
}

TEST_F(GameUtilCameraTest, FollowCameraSettersAndReadBacks) {
  // With true the distance jumps, so current and wanted values agree at once.
  Run("GameUtil.SetGameCamDestDistOffset(9, true)");
  EXPECT_EQ(Number("GameUtil.GetGameCamCurDistOffset()"), 9.0);
  EXPECT_EQ(Number("GameUtil.GetGameCamDestDistOffset()"), 9.0);
  // The wanted distance is read back as given: 30 is not cut down here.
  Run("GameUtil.SetGameCamOwnDestDistOffset(30, false)");
  EXPECT_EQ(Number("GameUtil.GetGameCamDestDistOffset()"), 30.0);
  // The getter takes no arguments. A surplus one makes it a bad call, which logs and answers 0,
  // not the real 30.
  EXPECT_EQ(Number("GameUtil.GetGameCamDestDistOffset(1)"), 0.0);
  EXPECT_TRUE(Logged("GameUtilWrap.GetGameCamDestDistOffset count: 1"));

  Run("GameUtil.SetGameCamCtrlMode(2, false, false, false, true)");
  // This getter, by contrast, ignores what it is passed.
  EXPECT_EQ(Number("GameUtil.GetGameCamCtrlMode('anything')"), 2.0);
  // The values just outside the valid modes 0 to 2. A refused mode leaves the old one in force.
  for (const char* bad : {"-1", "3"}) {
    logged.clear();
    Run(std::string("GameUtil.SetGameCamCtrlMode(") + bad + ", false, false, false, true)");
    EXPECT_TRUE(Logged(std::string("SetGameCamCtrlMode: invalid mode ") + bad));
    EXPECT_EQ(Number("GameUtil.GetGameCamCtrlMode()"), 2.0);
  }
  // In the 2.5D mode a skill's turn is refused without a word.
  logged.clear();
  Run("GameUtil.QuickRecoverCamToDest(5, 0)");
  EXPECT_FALSE(man().GetGameCamCtrl()->IsSkillRecover());
  EXPECT_EQ(logged, "");
  // Back in mode 0 the very same call starts the turn, so the refusal came from the mode and not
  // from the point.
  Run("GameUtil.SetGameCamCtrlMode(0, false, false, false, true)");
  Run("GameUtil.QuickRecoverCamToDest(5, 0)");
  EXPECT_TRUE(man().GetGameCamCtrl()->IsSkillRecover());

  Run("GameUtil.SetTransToPortal(true)");
  Run("GameUtil.SetProDefaultSpeed(4.5)");
  EXPECT_TRUE(man().IsTransToPortal);
  EXPECT_FLOAT_EQ(man().CurProDefaultSpeed, 4.5f);
}

TEST_F(GameUtilCameraTest, CamDirXZAnswersTwoNumbersAlsoOnABadCall) {
  // A frame is run first so that the follow camera has worked out its direction.
  man().Tick(0.02f);
  // Passing the call to select counts its results, and the second call, last in the list, spreads
  // into x and z.
  Run("n1, x, z = select('#', GameUtil.GetGameCamDirXZ()), GameUtil.GetGameCamDirXZ()");
  EXPECT_EQ(Number("n1"), 2.0);
  const glm::vec3 dir = man().GetGameCamCtrl()->GetCamDir();
  EXPECT_NEAR(Number("x"), dir.x, 1e-6);
  EXPECT_NEAR(Number("z"), dir.z, 1e-6);
  // Scripts assign two values from this call, so a bad call must still give two zeros and not nil.
  Run("n2, bx, bz = select('#', GameUtil.GetGameCamDirXZ(1)), GameUtil.GetGameCamDirXZ(1)");
  EXPECT_EQ(Number("n2"), 2.0);
  EXPECT_EQ(Number("bx"), 0.0);
  EXPECT_EQ(Number("bz"), 0.0);
}

TEST_F(GameUtilCameraTest, LockStateNamesItsOlderNameOnABadCall) {
  npc->AddComponent<HangPointHolder>();
  Run("GameUtil.SetCamLockState(true, npc)");
  EXPECT_TRUE(man().GetGameCamCtrl()->IsFightLock);
  // Unlocking needs no target, so the single flag is enough.
  Run("GameUtil.SetCamLockState(false)");
  EXPECT_FALSE(man().GetGameCamCtrl()->IsFightLock);
  // A string is not taken as true. The message uses SetCamLockOrNot, so a search of the logs for
  // the bound name alone would miss it.
  Run("GameUtil.SetCamLockState('yes')");
  EXPECT_TRUE(Logged("GameUtilWrap.SetCamLockOrNot count: 1"));
}

TEST_F(GameUtilCameraTest, IsGameObjectInCameraInFrontBehindBeside) {
  man().Tick(0.0f);
  const glm::vec3 eye = camera->GetTransform().Position();
  const glm::vec3 forward = camera->GetTransform().Forward();
  const glm::vec3 right = camera->GetTransform().Right();
  // The places are built from the camera's own axes, so the test holds wherever the follow camera
  // happens to stand.
  const std::pair<glm::vec3, bool> cases[] = {
      {eye + forward * 10.0f, true}, {eye - forward * 10.0f, false}, {eye + forward * 10.0f + right * 60.0f, false}};
  for (const auto& [position, inView] : cases) {
    // Lowering the object by 1, half the height of its 2-high box, sets the box level with the
    // chosen point.
    npc->GetTransform().SetPosition(position - glm::vec3(0, 1, 0));
    EXPECT_EQ(Text("GameUtil.IsGameObjectInCamera(npc, Vector3.New(1, 2, 1))"), inView ? "true" : "false");
  }
  EXPECT_EQ(Text("GameUtil.IsGameObjectInCamera(nil, Vector3.New(1, 2, 1))"), "false");
  EXPECT_TRUE(Logged("IsGameObjectInCamera: param 1 must be SceneObject"));
  // A call without the box size also answers false, so scripts get a boolean even from a bad call.
  EXPECT_EQ(Text("GameUtil.IsGameObjectInCamera(npc)"), "false");
}

TEST_F(GameUtilCameraTest, CameraLookAtNpcStandsThreeUnitsInFrontOfTheSpine) {
  // The bone is found by this name among the object's children. It stands at (0, 1.5, -10), so the
  // rig must end at (0, 1.5, -7), looking back along -z.
  engine::SceneObject& spine = harness.CreateObject("Bip001 Spine1", &npc->GetTransform());
  spine.GetTransform().SetLocalPosition({0, 1.5f, 0});
  Run("GameUtil.CameraLookAtNpc(npc)");
  const glm::vec3 spinePos = spine.GetTransform().Position();
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - (spinePos + glm::vec3(0, 0, 3))), 0.0f, 1e-4f);
  EXPECT_NEAR(rig->GetTransform().Forward().z, -1.0f, 1e-4f);
  // Without the spine child nothing moves.
  spine.GetTransform().SetParent(nullptr);
  rig->GetTransform().SetPosition({7, 7, 7});
  Run("GameUtil.CameraLookAtNpc(npc)");
  EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(7, 7, 7));
}

TEST_F(GameUtilCameraTest, CloseUpRoundTripCallsTheScriptsGlobals) {
  // Connects the controllers' static hooks to this Lua state; the end of the test takes them off
  // again.
  GameUtilCamera::InstallLuaHooks();
  PlayerNearCameraConfig config;
  config.DefaultValue(1);
  CPlayerNearCam::SetNearConfig(&config);
  // The global is not defined yet, so the lookup gives an empty function. Once the script defines
  // it the same lookup succeeds, so the answer is not fixed when the hooks are installed.
  EXPECT_FALSE(CPlayerFollowCam::FindLuaGlobal("TryEnterNearCam"));
  Run("entered = 0 function TryEnterNearCam() entered = entered + 1 end");
  // Collects the panel calls as text, so the name, the flag and the number of calls can be checked
  // together.
  Run("panels = '' function OpenOrCloseUIPanel(name, open) panels = panels .. name .. ':' .. tostring(open) end");
  const auto enter = CPlayerFollowCam::FindLuaGlobal("TryEnterNearCam");
  ASSERT_TRUE(enter);
  enter();
  EXPECT_EQ(Number("entered"), 1.0);

  Run("GameUtil.SetNearCamProfCfg(false)");
  Run("arrived = 0 GameUtil.SetCameraParams(7, true, nil, 1, function() arrived = arrived + 1 end)");
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::NEAR);
  harness.StepSeconds(0.6f);
  EXPECT_EQ(Number("arrived"), 1.0);
  // Location 2 starts the way back. The panel is closed right away, while the mode returns to GAME
  // only after the flight.
  Run("GameUtil.SetCameraParams(7, true, nil, 2, nil)");
  EXPECT_EQ(Text("panels"), "CPanelUINearCam:false");
  harness.StepSeconds(0.6f);
  EXPECT_EQ(man().GetCurCamCtrlMode(), CCamCtrlMan::GAME);

  // The config is a local variable and the hooks reach into this test's Lua state, while the
  // static members outlive both; they are cleared before the test returns.
  CPlayerNearCam::SetNearConfig(nullptr);
  CPlayerFollowCam::FindLuaGlobal = {};
  CPlayerNearCam::OpenOrCloseUIPanel = {};
}

TEST_F(GameUtilCameraTest, EveryCameraFunctionIsBound) {
  const char* names[] = {"SetCameraParams", "SetCameraParamsEX", "SetGameCamHeightOffsetInterval",
                         "SetGameCamOwnDestDistOffset", "SetGameCamDefaultDestDistOffset", "SetGameCamDestDistOffset",
                         "SetDestDistOffsetAndDestPitchDeg", "SetSkillActCamMode", "GetGameCamDestDistOffset",
                         "GetGameCamCurDistOffset", "SetGameCamCtrlParams", "AddOrSubForTest", "SetExteriorDebugParams",
                         "SetExteriorCamParams", "SetExteriorCamHeightOffset", "SetGameCamCtrlMode",
                         "GetGameCamCtrlMode", "SetTransToPortal", "SetProDefaultSpeed", "SetCamToDefault",
                         "QuickRecoverCamToDest", "SetCamLockState", "CameraLookAtNpc", "SetGameCam2DHeightOffset",
                         "SetNearCamProfCfg", "SetNearCamRollSensitivity", "EnableNearCamLookIK", "GetGameCamDirXZ",
                         "StartBossCamMove", "IsGameObjectInCamera"};
  // Asks Lua for the type without calling anything, so a dropped or misspelt row fails here under
  // its own name.
  for (const char* name : names) EXPECT_EQ(Text(std::string("type(GameUtil.") + name + ")"), "function") << name;
}

}  // namespace
}  // namespace client::test
