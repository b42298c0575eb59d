/*
 * Checks the scene manager as the one entry point to the world: entering a scene, map info, the
 * two tick steps, debug commands and block streaming. The service hooks are replaced by recorders
 * that append a line to `calls`, so a test reads off which subsystem was started, with what
 * argument and in which order. Ticks do nothing until a scene with a configuration has been
 * entered and both a camera and a host exist. The last test works on the night light animations
 * directly.
 */
#include "WorldFixture.h"

#include "engine/animation/Animation.h"
#include "engine/physics/Camera.h"
#include "world/ScenesManager.h"

namespace {

using client::ScenesManager;

class ScenesManagerTest : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    auto& services = client::WorldServices::Current();
    services.dynamicEffectInit = [this](client::SceneConfig&) { calls.push_back("blender init"); };
    services.dynamicEffectCleanup = [this] { calls.push_back("blender cleanup"); };
    services.enterWeatherDynamicEffect = [this](int w) { calls.push_back("weather " + std::to_string(w)); };
    services.dynamicEffectDebugCmd = [this](int phase) { calls.push_back("phase " + std::to_string(phase)); };
    // Navigation reports failure and path finding success, so the tests can see that the second is
    // still started after the first has failed.
    services.navMeshInit = [this](const std::string& n) {
      calls.push_back("navmesh " + n);
      return false;
    };
    services.pathFindingInit = [this](const std::string& n) {
      calls.push_back("footsteps " + n);
      return true;
    };
    manager = &h.CreateObject("ScenesManager").AddComponent<ScenesManager>();
    manager->Blocks().SetAssetLoader(Loader());
  }
  // Supplies the camera and the host that the tick steps need. Tests call it late when they want
  // to see the steps refuse first.
  void Place() {
    auto& camera = h.CreateObject("Camera").AddComponent<engine::Camera>();
    client::Main::Main3DCamera = &camera;
    client::Main::HostPalyer = &h.CreateObject("Host").GetTransform();
  }
  std::vector<std::string> calls;
  ScenesManager* manager = nullptr;
};

TEST_F(ScenesManagerTest, EnteringStartsTheManagersInOrderAndARootWithoutConfigStartsNothing) {
  EXPECT_EQ(manager->GetSceneObject().GetScene(), &h.Engine().GetSceneManager().DontDestroyOnLoadScene())
      << "the manager outlives the scenes it enters";
  auto& bare = h.CreateObject("Bare");
  manager->OnEnterScene(&bare);
  EXPECT_EQ(manager->GetSceneConfig(), nullptr);
  EXPECT_TRUE(calls.empty());
  Place();
  // Camera and host are there now, so the missing scene configuration alone makes both steps
  // refuse.
  EXPECT_FALSE(manager->TickStep1());
  EXPECT_FALSE(manager->TickStep2());

  manager->OnEnterScene(root);
  EXPECT_EQ(manager->GetSceneConfig(), config);
  // Comparing the whole list also shows that entering starts no navigation; that waits for
  // UpdataSceneInfo.
  EXPECT_EQ(calls, std::vector<std::string>{"blender init"});
  manager->Cleanup();
  EXPECT_EQ(calls.back(), "blender cleanup");
  EXPECT_EQ(manager->GetSceneConfig(), config) << "the configuration stays until the next scene";
}

TEST_F(ScenesManagerTest, MapInfoLoadsNavigationAndLogsItsFailure) {
  manager->UpdataSceneInfo(3, 7, "");
  EXPECT_EQ(manager->GetCurrentMapID(), 7);
  EXPECT_EQ(manager->GetCurrentSceneTid(), 3);
  EXPECT_TRUE(calls.empty()) << "no navigation data without a name";
  manager->UpdataSceneInfo(3, 8, "SampleField.navmesh");
  // The path-finding name swaps the extension of the navigation name. A name without one, such as
  // Plain below, just gets .footstepregion added.
  EXPECT_EQ(calls, (std::vector<std::string>{"navmesh SampleField.navmesh", "footsteps SampleField.footstepregion"}));
  EXPECT_TRUE(h.LogContains("NavMeshMan failed to init: SampleField.navmesh"));
  calls.clear();
  manager->UpdataSceneInfo(3, 8, "Plain");
  EXPECT_EQ(calls.back(), "footsteps Plain.footstepregion");
}

TEST_F(ScenesManagerTest, FirstStepRunsAtOnceThenOnlyAfterSixtyFrames) {
  manager->OnEnterScene(root);
  h.Step(5);
  EXPECT_FALSE(manager->TickStep1()) << "no camera, no host";
  // If a refused step moved the stamp, the first real step would have to wait out the frame
  // interval.
  EXPECT_EQ(manager->LastTickFrameCount(), 0) << "the stamp does not move";
  Place();
  EXPECT_TRUE(manager->TickStep1()) << "runs at once once everything is there";
  const int stamp = manager->LastTickFrameCount();
  // With the stamp at frame n, frame n + 60 is refused and n + 61 runs. The refusal must not
  // restamp, or frame n + 61 would be just one frame after it.
  h.Step(60);
  EXPECT_FALSE(manager->TickStep1()) << "60 frames are not more than 60";
  h.Step(1);
  EXPECT_TRUE(manager->TickStep1());
  EXPECT_EQ(manager->LastTickFrameCount(), stamp + 61);
}

TEST_F(ScenesManagerTest, DebugCommands) {
  manager->OnEnterScene(root);
  struct Case {
    const char* cmd;
    const char* call;  // "" when nothing is called
  };
  // Commands 1 to 4 pass on the number less one as the phase, while 9, 10 and 11 become weather 4,
  // 5 and 0. The number must be read to its end, so 9x does nothing, but extra spaces before it
  // are fine.
  const Case cases[] = {
      {"dn 1", "phase 0"}, {"dn 4", "phase 3"}, {"dn 9", "weather 4"}, {"dn 10", "weather 5"},
      {"dn 11", "weather 0"}, {"dn 5", ""},   {"dn x", ""},          {"dn 9x", ""},
      {"dn", ""},          {"xn 9", ""},      {"dn  9", "weather 4"},
  };
  for (const Case& c : cases) {
    calls.clear();
    manager->OnDebugCmd(c.cmd);
    EXPECT_EQ(calls.empty() ? std::string() : calls.back(), c.call) << c.cmd;
  }
  manager->OnDebugCmd("dn 12");
  EXPECT_TRUE(h.LogContains("发现一个大宝藏，客户端更新成功"));
  manager->OnDebugCmd("dn 809");
  EXPECT_TRUE(manager->Colliders().IsValid()) << "on even without a collider set";
  manager->OnDebugCmd("dn 808");
  EXPECT_FALSE(manager->Colliders().IsValid());

  manager->IsUseWeatherEffect = false;
  calls.clear();
  manager->OnDebugCmd("dn 9");
  EXPECT_TRUE(calls.empty()) << "weather effects off: not even the blender hears of it";
}

TEST_F(ScenesManagerTest, PreloadThroughTheFacadeCallsBackOnceAndHostMovesStream) {
  AddBlock("Assets/Outputs/SampleField/Block_00", {0, 0, 0}, 100);
  manager->OnEnterScene(root);
  // This counter hides the fixture's list of the same name within the test.
  int calls = 0;
  manager->LoadObjectsAtPos(0, 0, [&] { ++calls; });
  CompleteAll();
  EXPECT_EQ(calls, 1);
  Place();
  client::Main::HostPalyer->SetPosition({1000, 0, 0});
  EXPECT_TRUE(manager->TickStep2()) << "the block is destroyed";
  manager->UpdateObjects({0, 0, 0});
  EXPECT_TRUE(manager->Blocks().IsLoaded("Assets/Outputs/SampleField/Block_00"));
  // The block came back through UpdateObjects, which must not run the finished preload's callback
  // a second time.
  EXPECT_EQ(calls, 1);
}

TEST_F(ScenesManagerTest, NightLightsPlayForwardsAndBackwardsAndSkipRemovedBlocks) {
  auto& lights = client::ScenesAnimationManager::Instance();
  auto& block = h.CreateObject("Block");
  auto& lamp = h.CreateObject("Lamp", &block.GetTransform()).AddComponent<engine::Animation>();
  lamp.AddClip("lighton", 2.0f);
  auto& other = h.CreateObject("Other").AddComponent<engine::Animation>();
  other.AddClip("idle", 1.0f);
  lights.AddAnimaitonObj("B", nullptr);
  EXPECT_TRUE(lights.Objects().empty()) << "a null object is ignored";
  // The animation sits on the child Lamp, not on the block itself, so the search has to go down
  // the hierarchy. For Late below it is on the added object.
  lights.AddAnimaitonObj("B", &block);
  EXPECT_FALSE(lamp.IsPlaying("lighton")) << "daytime";
  lights.Init(true);
  lights.OpenLightAnimaiotn();
  EXPECT_TRUE(lamp.IsPlaying("lighton"));
  EXPECT_EQ(lamp.GetState("lighton")->speed, 1.0f);
  lights.CloseAnimaiontion();
  // Closing plays the same clip backwards. It has to start at the clip's length, 2 seconds,
  // because at time 0 a negative speed would have nothing left to play.
  EXPECT_EQ(lamp.GetState("lighton")->speed, -1.0f);
  EXPECT_EQ(lamp.GetState("lighton")->time, 2.0f) << "fades out from the end";
  lights.RemoveAnimationObj("B");
  lights.OpenLightAnimaiotn();
  // A second opening would set the speed to 1 again, so the -1 left from closing shows that the
  // lamp was not touched.
  EXPECT_EQ(lamp.GetState("lighton")->speed, -1.0f) << "a removed block is skipped";
  auto& late = h.CreateObject("Late");
  auto& lateLamp = late.AddComponent<engine::Animation>();
  lateLamp.AddClip("lighton", 1.0f);
  lights.AddAnimaitonObj("L", &late);
  EXPECT_TRUE(lateLamp.IsPlaying("lighton")) << "a block added at night lights up at once";
}

}  // namespace
