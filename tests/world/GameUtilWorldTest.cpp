// The world's GameUtil functions on a real Lua state.
#include "../scripting/gameutil/ModuleFixture.h"

#include "assets/CAssetBundleManager.h"
#include "assets/ResCacheMan.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/render/Light.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "world/GameUtilWorld.h"
#include "world/ScenesManager.h"
#include "world/WorldServices.h"

namespace client::test {
namespace {

// Runs the world functions from Lua against the real managers. Callbacks leave their mark in the
// Lua globals `calls` and `got`, and the camera controller reset leaves its mark in `trace`, so a
// test can check both that something ran and how often. Completion of a load takes frames, so
// tests step the harness between a call and its result.
class GameUtilWorldTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("GameUtil", GameUtilWorld::Rows());
    WorldServices::Current() = {};
    WorldServices::Current().camCtrlReset = [this] { trace.push_back("CCamCtrlMan.Reset"); };
    Main::Reset();
    CAssetBundleManager::ResetState();
    engine::AssetBundleSystem::Instance().Reset();
    // A manager with an empty bundle folder: every load ends with nothing, a few frames later.
    std::filesystem::create_directories(harness.RunDir() / "res_base");
    // The bundle manager's Init runs as a routine and finishes over several frames, so the 20
    // steps below have to pass before a test asks it for anything.
    harness.Engine().GetRoutines().Start(
        nullptr, CAssetBundleManager::Instance()->Init((harness.RunDir() / "res_base").string(),
                                                       (harness.RunDir() / "res_base").string()));
    harness.Step(20);
    // `got` starts as text and not as nil, so a nil found there later proves that the callback was
    // given nil.
    Run("calls = 0; got = 'unset'; function f(o) calls = calls + 1; got = o end");
  }
  void TearDown() override {
    CAssetBundleManager::ResetState();
    WorldServices::Current() = {};
    Main::Reset();
    ModuleTest::TearDown();
  }
  // How many registry references hold the global function `name` (f unless told).
  double RegistrySize(const std::string& name = "f") {
    // A reference held from C++ is a value in Lua's registry, so the scan finds the function once
    // for each reference. The global variable itself lives in another table and is not counted,
    // which makes 0 the figure for a function nobody holds.
    return std::get<double>(Value("(function() local n = 0 for _, v in pairs(debug.getregistry()) do if v == " + name +
                                  " then n = n + 1 end end return n end)()"));
  }
  // Reading empties the log, so a later question cannot be answered by a line from an earlier
  // call.
  bool Logged(const std::string& text) {
    for (const std::string& line : log.Take()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> trace;
};

TEST_F(GameUtilWorldTest, AsyncLoadCallsBackOnceAndReleasesItsReference) {
  // Later counts are compared with this figure, so a reference that is not given back shows as one
  // too many.
  const double before = RegistrySize();
  Run("GameUtil.AsyncLoad('', f, false, '')");
  EXPECT_TRUE(Logged("GameUtilWrap.AsyncLoad's argument #1 can not be empty"));
  Run("GameUtil.AsyncLoad('Assets/Outputs/Nowhere', 5, false, '')");
  EXPECT_TRUE(Logged("GameUtilWrap.AsyncLoad: second param must be function"));
  EXPECT_EQ(RegistrySize(), before) << "no reference taken on a refused call";

  // Argument 4 not a string: no bundle, so the manager answers nil at once.
  Run("GameUtil.AsyncLoad('Assets/Outputs/Nowhere', f, false, 7)");
  // No frame has been stepped since the call, so a count of 1 shows that the callback ran inside
  // it.
  EXPECT_EQ(Value("calls"), Num(1));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Value("got")));
  EXPECT_EQ(RegistrySize(), before);

  // A bundle that does not exist: the load waits in the queue, holding the callback.
  Run("GameUtil.AsyncLoad('Assets/Outputs/Nowhere', f, false, 'nowhere')");
  EXPECT_EQ(RegistrySize(), before + 1) << "the callback is held while the load waits";
  harness.Step(10);
  EXPECT_EQ(Value("calls"), Num(2));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Value("got"))) << "an asset that is not found answers nil";
  EXPECT_EQ(RegistrySize(), before);
  // Further frames give a second, mistaken completion the chance to show itself.
  harness.Step(5);
  EXPECT_EQ(Value("calls"), Num(2)) << "once only";
}

TEST_F(GameUtilWorldTest, ACompletionAfterTheStateIsGoneDoesNothing) {
  Run("GameUtil.AsyncLoad('Assets/Outputs/Nowhere', f, false, 'nowhere')");
  // The load is still queued here, so its completion arrives in the frames below with no Lua state
  // to call. Lua values can no longer be asked for, which leaves the log as the evidence.
  LuaScriptMgr::Instance().Destroy();
  harness.Step(5);  // nothing to call into: no crash, nothing logged as a Lua error
  EXPECT_FALSE(Logged("LuaScriptException"));
}

TEST_F(GameUtilWorldTest, LoadSceneBlocksCallsBackOnceThroughTheSceneManager) {
  engine::SceneObject& root = harness.CreateObject("Field");
  root.AddComponent<SceneConfig>();
  // Block requests go to the scene that was entered, so this has to come first. The config lists
  // no blocks, so there is nothing to wait for.
  ScenesManager::Instance()->OnEnterScene(&root);
  Run("GameUtil.LoadSceneBlocks(0, 0, function() calls = calls + 1 end)");
  EXPECT_EQ(Value("calls"), Num(1)) << "no block in range: at once";
  Run("GameUtil.LoadSceneBlocks('x', 0, f)");
  EXPECT_TRUE(Logged("invalid arguments to method: GameUtilWrap.OnWorldLoadedBlocks count: 3"));
  // The scene manager is a singleton that this fixture's TearDown does not clean, so the test
  // leaves the scene itself.
  ScenesManager::Instance()->Cleanup();
}

TEST_F(GameUtilWorldTest, ModelCacheKeepsTextAndNumberIdsApart) {
  ResCacheMan::Instance().Init();
  SetGlobal("a", &harness.CreateObject("ModelA"));
  SetGlobal("b", &harness.CreateObject("ModelB"));
  // Lua converts freely between '12' and 12, and lua_isstring accepts both, so the cache has to
  // look at the actual type to keep a and b apart. The nil model is not stored, and a key that is
  // neither text nor number is answered with nil.
  Run("GameUtil.AddResToCache('12', a) GameUtil.AddResToCache(12, b) GameUtil.AddResToCache(5, nil)");
  EXPECT_EQ(Value("GameUtil.FetchResFromCache(12) == b"), LuaValue(true));
  EXPECT_EQ(Value("GameUtil.FetchResFromCache('12') == a"), LuaValue(true));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Value("GameUtil.FetchResFromCache(5)")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Value("GameUtil.FetchResFromCache({})")));
  ResCacheMan::Instance().Cleanup();
}

TEST_F(GameUtilWorldTest, MainCameraCreateResetsFirstAndBuildsThePlayerLightByShadowLevel) {
  engine::SceneObject& old = harness.CreateObject("OldCamera");
  Main::Main3DCamera = &old.AddComponent<engine::Camera>();
  // The effect is looked up by its base class below, so an empty derived type is enough to stand
  // in for a real one.
  struct Chain : PostProcessChainBase {
    void Tick(float) override {}
  };
  old.AddComponent<Chain>();
  // The extra argument makes the call invalid, yet the controller reset and the removal of the old
  // effects still happen, since they come before the argument check. No light is built.
  Run("GameUtil.OnMainCameraCreate(1)");
  EXPECT_EQ(trace, std::vector<std::string>{"CCamCtrlMan.Reset"});
  harness.Step();
  EXPECT_EQ(old.GetComponent<PostProcessChainBase>(), nullptr) << "the old camera's effects go before the error";
  EXPECT_TRUE(Logged("invalid arguments to method: OnMainCameraCreate"));
  EXPECT_EQ(Main::PlayerLight(), nullptr);

  // The old camera does not carry the MainCamera tag, so it does not count as the main camera and
  // the call ends with an error.
  Run("GameUtil.OnMainCameraCreate()");
  EXPECT_TRUE(Logged("Failed to OnMainCameraCreate, because Camera.main is null"));

  for (const int level : {0, 1, 2}) {
    Main::Reset();
    // `level` is captured by value, so the hook keeps the number of its own round.
    WorldServices::Current().shadowLevel = [level] { return level; };
    engine::SceneObject& camObject = harness.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    auto& cam = camObject.AddComponent<engine::Camera>();
    Run("GameUtil.OnMainCameraCreate()");
    EXPECT_EQ(Main::Main3DCamera.Get(), &cam);
    const int ui = 1 << engine::LayerMask::NameToLayer("UI");
    EXPECT_EQ(cam.CullingMask() & ui, 0) << "the UI layer is hidden";
    ASSERT_NE(Main::PlayerLight(), nullptr);
    const auto* light = Main::PlayerLight()->GetComponent<engine::Light>();
    // The two settings change at different levels: shadows are off at 0 and hard at 1 and 2, while
    // the culling mask is the L0 one for 0 and 1 and changes at 2.
    EXPECT_EQ(light->Shadows(), level == 0 ? engine::LightShadows::None : engine::LightShadows::Hard) << level;
    EXPECT_EQ(light->CullingMask(), level < 2 ? CEngineUtil::LayerMaskShadows_L0 : CEngineUtil::LayerMaskShadows_L2);
    EXPECT_EQ(light->BounceIntensity(), 0.0f);
    Run("GameUtil.OnMainCameraDestroy()");
    EXPECT_EQ(Main::Main3DCamera.Get(), nullptr);
    // The camera pointer is cleared at once, but the light is only required to be gone after a
    // frame.
    harness.Step();
    EXPECT_EQ(Main::PlayerLight(), nullptr);
    // Each round makes its own tagged camera, so the old one has to go before the next round looks
    // for the main camera.
    engine::Object::Destroy(&camObject);
    harness.Step();
  }
}

// With a head-plate camera under the main camera, the head-plate canvas is drawn in the world
// through the main camera; without one it stays as it was authored.
TEST_F(GameUtilWorldTest, MainCameraCreatePutsTheHudCanvasInTheWorld) {
  for (const bool withPlates : {false, true}) {
    Main::Reset();
    engine::SceneObject& camObject = harness.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    auto& cam = camObject.AddComponent<engine::Camera>();
    if (withPlates) {
      engine::SceneObject& plates = harness.CreateObject("TopPateCamera");
      // The parent is set before the call, because only a plate camera that already hangs under
      // the main camera changes the canvas.
      plates.GetTransform().SetParent(&camObject.GetTransform());
      plates.AddComponent<engine::Camera>();
    }
    engine::SceneObject& hud = harness.CreateObject("HUDCanvas");
    auto& canvas = hud.AddComponent<engine::ui::Canvas>();
    Run("GameUtil.OnMainCameraCreate()");
    EXPECT_EQ(canvas.GetRenderMode(), withPlates ? engine::ui::RenderMode::WorldSpace
                                                 : engine::ui::RenderMode::ScreenSpaceOverlay);
    // The canvas is given the main camera, not the plate camera whose presence caused the change.
    EXPECT_EQ(canvas.WorldCamera(), withPlates ? &cam : nullptr);
    Run("GameUtil.OnMainCameraDestroy()");
    // The canvas goes too, so that the next round starts from one in its starting mode.
    engine::Object::Destroy(&hud);
    engine::Object::Destroy(&camObject);
    harness.Step();
  }
}

TEST_F(GameUtilWorldTest, WorldLoadedNeedsExactlyOneRoot) {
  engine::SceneObject& root = harness.CreateObject("Field");
  auto& config = root.AddComponent<SceneConfig>();
  SetGlobal("root", &root);
  Run("GameUtil.OnWorldLoaded(root, 2)");
  EXPECT_TRUE(Logged("invalid arguments to method: GameUtilWrap.OnWorldLoaded count: 2"));
  EXPECT_EQ(ScenesManager::Instance()->GetSceneConfig(), nullptr) << "nothing entered";
  // A single nil passes the argument count and fails later, in the scene manager, hence the
  // different message.
  Run("GameUtil.OnWorldLoaded(nil)");
  EXPECT_TRUE(Logged("ScenesManger init failed!"));
  Run("GameUtil.OnWorldLoaded(root)");
  EXPECT_EQ(ScenesManager::Instance()->GetSceneConfig(), &config);
  Run("GameUtil.OnHostPlayerCreate(nil)");
  EXPECT_TRUE(Logged("OnHostPlayerCreate: param 1 must be SceneObject"));
  // A wrong argument count is silent here, while a single nil is reported. The line logged for the
  // nil was taken by the check above and cannot satisfy this one.
  Run("GameUtil.OnHostPlayerCreate(1, 2)");
  EXPECT_FALSE(Logged("OnHostPlayerCreate")) << "a bad call logs nothing";
  SetGlobal("host", &harness.CreateObject("Host"));
  Run("GameUtil.OnHostPlayerCreate(host)");
  ASSERT_NE(Main::HostPalyer.Get(), nullptr);
  // Releasing the world also leaves the scene, so no Cleanup is needed at the end of this test.
  Run("GameUtil.OnHostPlayerDestroy() GameUtil.OnWorldRelease()");
  EXPECT_EQ(Main::HostPalyer.Get(), nullptr);
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

TEST_F(GameUtilWorldTest, PanelsComeFromTheFolderAndBundleOfTheLanguage) {
  struct Case {
    const char* language;
    const char* bundle;
  };
  // The bundle folder is empty, so the loads fail, and the message then shows which bundle was
  // asked for: the plain one for CN, the one with the _tw ending for TW.
  for (const Case& c : {Case{"CN", "Panel_Bag, interfaces"}, Case{"TW", "Panel_Bag, interfaces_tw"}}) {
    WorldServices::Current().userLanguageCode = [&c] { return std::string(c.language); };
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Value("GameUtil.SyncLoadPanel('Panel_Bag', true)")));
    EXPECT_TRUE(Logged(std::string("Asset not found : ") + c.bundle)) << c.language;
  }
  Run("GameUtil.SyncLoadPanel('', true)");
  EXPECT_TRUE(Logged("GameUtilWrap.SyncLoadPanel's argument #1 can not be empty"));
  Run("GameUtil.AsyncLoadPanel('', f, false)");
  EXPECT_TRUE(Logged("GameUtilWrap.AsyncLoadPanel's argument #1 can not be empty"));
}

}  // namespace
}  // namespace client::test

#include "world/RenderWrap.h"

namespace client::test {
namespace {

TEST_F(GameUtilWorldTest, CameraAndLightValuesReadAndWriteFromLua) {
  // The wraps have to be on the state before the chunk below uses fields of `cam` and `light`.
  RenderWrap::Register(L);
  engine::SceneObject& object = harness.CreateObject("Main Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  auto& light = object.AddComponent<engine::Light>();
  LuaStack<engine::Camera*>::Push(L, &camera);
  lua_setglobal(L, "cam");
  LuaStack<engine::Light*>::Push(L, &light);
  lua_setglobal(L, "light");
  // Written from Lua and read in C++. The mask 6 is 2 + 4, layers 1 and 2, and the number 1 for
  // shadows becomes the enum value Hard.
  Run("cam.depth = 3 cam.fieldOfView = 45 cam.cullingMask = 6 light.intensity = 0.5 light.shadows = 1");
  EXPECT_EQ(camera.Depth(), 3.0f);
  EXPECT_EQ(camera.FieldOfView(), 45.0f);
  EXPECT_EQ(camera.CullingMask(), 6);
  EXPECT_EQ(light.Intensity(), 0.5f);
  EXPECT_EQ(light.Shadows(), engine::LightShadows::Hard);
  // The opposite direction: nothing has set this value, so Lua reads the one the camera was
  // created with.
  EXPECT_EQ(Value("cam.farClipPlane"), Num(1000));
  EXPECT_EQ(Value("cam.enabled"), LuaValue(true)) << "the component's members come with it";
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

// A field with one block 100 m out; its block loads wait in `loads` until the test completes them.
engine::SceneObject& FieldWithOneBlock(support::FrameHarness& harness,
                                       std::vector<ScenesBlocksManager::Completion>& loads) {
  engine::SceneObject& root = harness.CreateObject("Field");
  auto& config = root.AddComponent<SceneConfig>();
  CPositionSetting block;
  block._BlockName = "Assets/Outputs/Field/Block_0";
  block._ShowDistance = 100;
  config._BlockPositionList.push_back(block);
  // The loader stores each completion instead of answering it, so a block stays in loading until
  // the test calls the entry in `loads`. The vector is captured by reference, and it belongs to
  // the caller.
  ScenesManager::Instance()->Blocks().SetAssetLoader(
      [&loads](std::string_view, ScenesBlocksManager::Completion done, bool, std::string_view) { loads.push_back(done); });
  return root;
}

// A blocks request whose callback is still waiting lets go of it when the world is released, and
// when the next request replaces it; only the callback that is called is called.
TEST_F(GameUtilWorldTest, DroppedAndReplacedBlocksCallbacksAreReleased) {
  std::vector<ScenesBlocksManager::Completion> loads;
  engine::SceneObject& root = FieldWithOneBlock(harness, loads);
  ScenesManager& world = *ScenesManager::Instance();
  // f adds 1 and g adds 10, so the total tells which of them ran: 10 means g alone, 11 would mean
  // both.
  Run("function g() calls = calls + 10 end");
  const double before = RegistrySize();

  world.OnEnterScene(&root);
  Run("GameUtil.LoadSceneBlocks(0, 0, f)");
  ASSERT_EQ(loads.size(), 1u) << "the block is loading, so the callback waits";
  EXPECT_EQ(RegistrySize(), before + 1);
  Run("GameUtil.OnWorldRelease()");
  EXPECT_EQ(RegistrySize(), before) << "dropped with the world";

  world.OnEnterScene(&root);
  Run("GameUtil.LoadSceneBlocks(0, 0, f)");
  // Entering again starts a new load. The completion from the first visit was never called and is
  // still in the vector.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(RegistrySize(), before + 1);
  // The block is already on its way, so the second request is answered at once.
  Run("GameUtil.LoadSceneBlocks(0, 0, g)");
  EXPECT_EQ(RegistrySize(), before) << "replaced by the second request";
  // g was answered inside the call, so no reference to it remains.
  EXPECT_EQ(RegistrySize("g"), 0.0);
  EXPECT_EQ(Value("calls"), Num(10)) << "only the second callback ran";
  // Completes both loads, including the one begun before the world was released. Neither may reach
  // a Lua callback any more, so the total stays at 10.
  for (auto& done : loads) done(nullptr);
  EXPECT_EQ(Value("calls"), Num(10));
  world.Cleanup();
}

TEST_F(GameUtilWorldTest, ABlocksCallbackAfterTheStateIsGoneDoesNothing) {
  std::vector<ScenesBlocksManager::Completion> loads;
  engine::SceneObject& root = FieldWithOneBlock(harness, loads);
  ScenesManager& world = *ScenesManager::Instance();
  world.OnEnterScene(&root);
  Run("GameUtil.LoadSceneBlocks(0, 0, function() calls = calls + 1 end)");
  ASSERT_EQ(loads.size(), 1u);
  // Destroyed while the block is still loading, so the waiting callback outlives the state it
  // belongs to.
  LuaScriptMgr::Instance().Destroy();
  loads.front()(nullptr);  // the preload completes (a failed load counts) with no state to call
  // The block manager still moves on: the preload counts as finished even though its callback had
  // no state to run in.
  EXPECT_TRUE(world.Blocks().BeginFrameUpdate());
  world.Cleanup();
}

}  // namespace
}  // namespace client::test
