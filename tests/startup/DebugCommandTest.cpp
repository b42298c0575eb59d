// The debug console's commands: which handler takes a text, in dispatch order, with the contains
// and equals rules, and the switches the start-up component acts on itself.
#include "StartupFixture.h"
#include "camera/CCamCtrlMan.h"
#include "core/scene/PostProcessChainBase.h"
#include "startup/StartupGameUtil.h"
#include "nilo/LuaApi.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "fx/CFxCacheMan.h"

namespace client::test {
namespace {

class TestChain : public PostProcessChainBase {
 public:
  void Tick(float) override {}
};

class DebugCommandTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    AddEntryPoint();
    entry->DocPath = harness->RunDir().string();
  }
  // The handler names recorded for one command.
  std::vector<std::string> Handled(const std::string& cmd) {
    StartupTrace::Reset();
    StartupTrace::Enable(true);
    entry->OnDebugCmd(cmd);
    std::vector<std::string> handled;
    for (const std::string& text : StartupTrace::Texts()) {
      if (text.find(".OnDebugCmd ") != std::string::npos) handled.push_back(text.substr(0, text.find(' ')));
    }
    return handled;
  }
};

TEST_F(DebugCommandTest, FirstMatchingRuleTakesTheCommand) {
  struct Case {
    const char* cmd;
    std::vector<std::string> handlers;
  };
  const Case cases[] = {
      {"navmesh 1", {"NavMeshRenderer.OnDebugCmd"}},
      {"navmesh1", {}},
      {"dn 1 navmesh 0", {"NavMeshRenderer.OnDebugCmd"}},
      {"lightregion abc 0", {"MapRegionRenderer.OnDebugCmd"}},
      {"regionset a 1", {"MapRegionRenderer.OnDebugCmd"}},
      {"obstacleset a 1", {"MapRegionRenderer.OnDebugCmd"}},
      {"showblockregion", {"MapRegionRenderer.OnDebugCmd"}},
      {"lightregion dn 3", {"MapRegionRenderer.OnDebugCmd"}},
      {"dn 3", {"ScenesManager.OnDebugCmd", "DynamicEffectManager.OnDebugCmd"}},  // day phase Dusk on to the blender
      {"dn 3x", {"ScenesManager.OnDebugCmd"}},
      {"dn3", {}},
      {"count 1", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Handled(c.cmd), c.handlers) << c.cmd;
}

// The scripts' way in: GameUtil.DebugCommand and GameUtil.QuitGame as the module registers them.
TEST_F(DebugCommandTest, TheGameUtilRowsReachTheComponentThroughTheBinder) {
  lua_State* L = luaL_newstate();
  lua_newtable(L);
  for (const LuaMethod& row : StartupGameUtil::Rows()) {
    lua_pushcfunction(L, row.func);
    lua_setfield(L, -2, row.name);
  }
  lua_setglobal(L, "GameUtil");
  const auto run = [L](const char* chunk) {
    const bool ok = luaL_dostring(L, chunk) == 0;
    if (!ok) lua_pop(L, 1);
    return ok;
  };
  StartupTrace::Reset();
  StartupTrace::Enable(true);
  EXPECT_TRUE(run("GameUtil.DebugCommand('navmesh 1')"));
  bool reached = false;
  for (const std::string& text : StartupTrace::Texts()) reached = reached || text == "NavMeshRenderer.OnDebugCmd navmesh 1";
  EXPECT_TRUE(reached);
  // A failing handler is logged under the function's name and does not unwind into the script.
  harness->ClearLog();
  StartupTrace::FailOn("NavMeshRenderer.OnDebugCmd navmesh 2");
  EXPECT_TRUE(run("GameUtil.DebugCommand('navmesh 2')"));
  StartupTrace::StopFailing("NavMeshRenderer.OnDebugCmd navmesh 2");
  EXPECT_TRUE(harness->LogContains("GameUtilWrap.DebugCommand: NavMeshRenderer.OnDebugCmd navmesh 2 failed"));
  EXPECT_TRUE(run("GameUtil.DebugCommand(1, 2)"));
  EXPECT_TRUE(harness->LogContains("invalid arguments to method: GameUtilWrap.DebugCommand count: 2"));
  // QuitGame counts nothing: whatever the scripts pass, the game quits.
  ASSERT_FALSE(harness->Engine().QuitRequested());
  EXPECT_TRUE(run("GameUtil.QuitGame('now', 1)"));
  EXPECT_TRUE(harness->Engine().QuitRequested());
  lua_close(L);
}

TEST_F(DebugCommandTest, PerformanceSwitchesNeedANumberAndAValue) {
  struct Case {
    const char* cmd;
    bool fx, terrain, projector;
  };
  const Case cases[] = {
      {"perfs 3 0", false, true, true},  {"perfs 3 1", true, true, true},   {"perfs 1 0", true, false, true},
      {"perfs 1 yes", true, true, true}, {"perfs 4 0", true, true, false},  {"perfs 5 0", true, true, true},
      {"perfs x 0", true, true, true},   {"perfs 3", true, true, true},     {"xperfs 3 0", true, true, true},
  };
  for (const Case& c : cases) {
    entry->DebugOptionShowFx = entry->DebugOptionShowTerrain = entry->DebugOptionShowProjector = true;
    CFxCache::LoadAssetButNotPlay = false;
    entry->OnDebugCmd(c.cmd);
    EXPECT_EQ(entry->DebugOptionShowFx, c.fx) << c.cmd;
    EXPECT_EQ(CFxCache::LoadAssetButNotPlay, !c.fx) << c.cmd;
    EXPECT_EQ(entry->DebugOptionShowTerrain, c.terrain) << c.cmd;
    EXPECT_EQ(entry->DebugOptionShowProjector, c.projector) << c.cmd;
  }
}

TEST_F(DebugCommandTest, ShowUiHidesTheGameUiButKeepsTheConsole) {
  engine::SceneObject& root = harness->CreateObject("UIRootCanvas");
  engine::SceneObject& panelRoot = harness->CreateObject("PanelRoot", &root.GetTransform());
  engine::SceneObject& hud = harness->CreateObject("Panel_HUD", &root.GetTransform());
  engine::SceneObject& console = harness->CreateObject("UI_Debug(Clone)", &panelRoot.GetTransform());
  engine::SceneObject& skills = harness->CreateObject("Panel_Main_SkillNew(Clone)", &panelRoot.GetTransform());
  Main::UIRootCanvas = &root.GetTransform();
  Main::PanelRoot = &panelRoot.GetTransform();
  Main::PanelHUD = &hud.GetTransform();

  entry->OnDebugCmd("showui 0");
  EXPECT_EQ(panelRoot.GetTransform().LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(console.GetTransform().Parent(), &root.GetTransform());
  EXPECT_FALSE(skills.ActiveSelf());
  EXPECT_FALSE(hud.ActiveSelf());

  // Two blanks: the second part is empty, which is not "0", so the UI comes back.
  entry->OnDebugCmd("showui  0");
  EXPECT_EQ(panelRoot.GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(console.GetTransform().Parent(), &panelRoot.GetTransform());
  EXPECT_TRUE(skills.ActiveSelf());
  EXPECT_TRUE(hud.ActiveSelf());

  entry->OnDebugCmd("xshowui 0");
  EXPECT_EQ(panelRoot.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(DebugCommandTest, PostProcessSwitchesTheMainCameraChain) {
  engine::SceneObject& cameraObject = harness->CreateObject("Main Camera");
  Main::Main3DCamera = &cameraObject.AddComponent<engine::Camera>();
  TestChain& chain = cameraObject.AddComponent<TestChain>();
  entry->OnDebugCmd("postprocess 0");
  EXPECT_FALSE(chain.Enabled());
  entry->OnDebugCmd("postprocess on");
  EXPECT_TRUE(chain.Enabled());
}

TEST_F(DebugCommandTest, ErrorMessageAfterStartUpReadsTheUpdateTextsAgain) {
  entry->UpdateStringConfigParams.reset();
  entry->OnDebugCmd("errormessage 2");
  WaitForUserClick* box = WaitForUserClick::CurMsgBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText("Lab_MsgTitle"), "Platform (TW)");
  EXPECT_EQ(BoxText("Lay_Content/Lab_Message"), "Network failure (TW)\nError code: 9999");
  box->OnClickYes();
  entry->OnDebugCmd("errormessage 9");
  EXPECT_EQ(WaitForUserClick::CurMsgBox(), nullptr);
}

TEST_F(DebugCommandTest, LogTimerDumpIsDroppedWithTheWarnings) {
  entry->TimerList.AddTimer(2.0f, true, [] {});
  entry->LateTimerList.AddTimer(1.0f, false, [] {});
  entry->OnDebugCmd("logtimer");
  EXPECT_FALSE(harness->LogContains("Timer Count: 1"));
  EXPECT_FALSE(harness->LogContains("Late Timer Count: 1"));
  EXPECT_FALSE(harness->LogContains("ttl:2, once:True"));
}

}  // namespace
}  // namespace client::test

#include "companions/GTopPateCam.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CameraRenderPass.h"
#include "engine/render/MainCamera.h"
#include "world/GameUtilWorld.h"
#include "world/SceneConfig.h"
#include "world/ScenesManager.h"
#include "world/WorldServices.h"

namespace client::test {
namespace {

// The world reaches the services that land later through the start-up component; each call is
// recorded in the trace under the placeholder's name, in the order the world makes it.
TEST_F(DebugCommandTest, TheWorldsCallsToLaterServicesAreRecorded) {
  entry->ResPath = harness->RunDir().string();
  engine::SceneObject& root = harness->CreateObject("Field");
  root.AddComponent<SceneConfig>();
  StartupTrace::Reset();
  StartupTrace::Enable(true);
  ScenesManager& world = *ScenesManager::Instance();
  world.OnEnterScene(&root);
  world.UpdataSceneInfo(1, 2, "Field.navmesh");
  world.OnDebugCmd("dn 10");
  world.ChangeWeatherByEffectID(7);
  const WorldServices& services = WorldServices::Current();
  services.envTransparentCleanup();
  world.Cleanup();
  CCamCtrlMan::Instance().SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
  services.camCtrlReset();
  EXPECT_EQ(CCamCtrlMan::Instance().GetCurCamCtrlMode(), CCamCtrlMan::INVALID);
  services.dynamicEffectRelease();
  services.sound.onWorldRelease();  // no sound manager: skipped
  EXPECT_EQ(services.ResPath(), harness->RunDir().string());
  EXPECT_EQ(StartupTrace::Texts(),
            (std::vector<std::string>{"DynamicEffectManager.Init", "DynamicEffectManager.EnterWeatherDynamicEffect 5",
                                      "DynamicEffectManager.ChangeWeatherByEffectID 7", "CEnvTransparentEffectMan.Cleanup",
                                      "DynamicEffectManager.Cleanup", "DynamicEffectManager.Release"}));
}

// The scripts' camera creation reaches the name-plate camera through the start-up hook: from then
// on it renders with the main camera's lens (clip planes and field of view), never its place.
TEST_F(DebugCommandTest, MainCameraCreationKeepsTheNamePlateCameraInStep) {
  engine::SceneObject& cameraObject = harness->CreateObject("Main Camera");
  cameraObject.SetTag(engine::kMainCameraTag);
  auto& mainCamera = cameraObject.AddComponent<engine::Camera>();
  engine::SceneObject& plates = harness->CreateObject("TopPateCamera", &cameraObject.GetTransform());
  auto& plateCamera = plates.AddComponent<engine::Camera>();
  plates.GetTransform().SetLocalPosition({0, 2, 0});

  lua_State* L = luaL_newstate();
  lua_newtable(L);
  for (const LuaMethod& row : GameUtilWorld::Rows()) {
    lua_pushcfunction(L, row.func);
    lua_setfield(L, -2, row.name);
  }
  lua_setglobal(L, "GameUtil");
  ASSERT_EQ(luaL_dostring(L, "GameUtil.OnMainCameraCreate()"), 0);
  ASSERT_EQ(Main::TopPateCamera.Get(), &plateCamera);
  const std::vector<GTopPateCam*> companions = plates.GetComponents<GTopPateCam>();
  ASSERT_EQ(companions.size(), 1U);
  EXPECT_EQ(companions[0]->mainCamera.Get(), &mainCamera);
  harness->Step();  // the companion starts
  EXPECT_EQ(plateCamera.CullingMask(), 1 << engine::LayerMask::NameToLayer("TopPate"));

  // A lens change of the main camera (as the close-up's entry makes) shows on the next render.
  mainCamera.SetFieldOfView(47.0f);
  mainCamera.SetNearClipPlane(0.01f);
  mainCamera.SetFarClipPlane(640.0f);
  ASSERT_NE(plateCamera.FieldOfView(), 47.0f);
  engine::CameraRenderPass::RenderAll(harness->Engine());
  EXPECT_FLOAT_EQ(plateCamera.FieldOfView(), 47.0f);
  EXPECT_FLOAT_EQ(plateCamera.NearClipPlane(), 0.01f);
  EXPECT_FLOAT_EQ(plateCamera.FarClipPlane(), 640.0f);
  EXPECT_EQ(plates.GetTransform().LocalPosition(), glm::vec3(0, 2, 0));

  // A second creation without a destroy in between adds one more companion with the same target.
  ASSERT_EQ(luaL_dostring(L, "GameUtil.OnMainCameraCreate()"), 0);
  EXPECT_EQ(plates.GetComponents<GTopPateCam>().size(), 2U);
  lua_close(L);
}

}  // namespace
}  // namespace client::test
