// The sample field as the game streams it: the scene and its blocks come from the sample game's
// bundles through the bundle manager, in later frames, and every block load is counted there.
#include "WorldFixture.h"

#include <filesystem>

#include "assets/CAssetBundleManager.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "world/ScenesManager.h"

namespace {

class SampleFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::Main::Reset();
    client::WorldServices::Current() = {};
    client::RegisterSceneConfigTypes();  // the start-up component does this before any scene loads
    engine::LightmapSettings::Reset();
    engine::AssetBundleSystem::Instance().Reset();
    client::CAssetBundleManager::ResetState();
    const auto res = h.RunDir() / "res_base";
    std::filesystem::create_directories(res / "AssetBundles");
    std::filesystem::copy(SAMPLE_BUNDLES, res / "AssetBundles" / "Windows", std::filesystem::copy_options::recursive);
    bool done = false;
    h.Engine().GetRoutines().Start(nullptr, InitThenFlag(res.string(), done));
    for (int i = 0; i < 2000 && !done; ++i) h.Step();
    ASSERT_TRUE(done);
  }
  void TearDown() override {
    client::CAssetBundleManager::ResetState();
    client::Main::Reset();
  }
  static engine::Routine InitThenFlag(std::string res, bool& done) {
    co_await client::CAssetBundleManager::Instance()->Init(res, res);
    done = true;
  }
  template <class Pred>
  void StepUntil(Pred pred) {
    for (int i = 0; i < 500 && !pred(); ++i) h.Step();
    ASSERT_TRUE(pred());
  }
  support::FrameHarness h;
};

TEST_F(SampleFieldTest, BlocksStreamInParkDestroyAndComeBackWhileTheHostWalks) {
  engine::SceneObject* root = nullptr;
  client::CAssetBundleManager::AsyncLoadResource(
      "Assets/Outputs/Scenes/SampleField", [&](engine::Object* o) { root = dynamic_cast<engine::SceneObject*>(o); },
      true, "scenes");
  StepUntil([&] { return root != nullptr; });
  client::ScenesManager& world = *client::ScenesManager::Instance();
  std::map<std::string, int> loads;
  world.Blocks().SetAssetLoader([&](std::string_view path, client::ScenesBlocksManager::Completion done, bool inst,
                                    std::string_view bundle) {
    ++loads[std::string(path)];
    client::CAssetBundleManager::AsyncLoadResource(path, std::move(done), inst, bundle);
  });
  world.OnEnterScene(root);
  ASSERT_NE(world.GetSceneConfig(), nullptr);
  EXPECT_EQ(world.GetSceneConfig()->_BlockPositionList.size(), 12u);
  EXPECT_TRUE(world.Colliders().IsValid()) << "two boxes, a capsule and thirty descriptions";
  auto& host = h.CreateObject("Host").GetTransform();
  host.SetPosition({-300, 0, 0});
  client::Main::HostPalyer = &host;
  int called = 0;
  world.LoadObjectsAtPos(-300, 0, [&] { ++called; });
  StepUntil([&] { return called == 1; });
  // Block 1 at x = -225 loads anywhere (block 0 only in block region 1, which this test has no file for).
  const std::string first = "Assets/Outputs/SampleField/Block_01";
  ASSERT_NE(world.Blocks().Instance(first), nullptr) << "preloaded from the samplefield bundle";
  EXPECT_EQ(world.GetSceneConfig()->BundleName, "samplefield");
  h.Step();  // the block starts and applies its own lightmap settings
  const auto* ground = world.Blocks().Instance(first)->GetTransform().Find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->GetSceneObject().GetComponent<engine::MeshRenderer>()->LightmapIndex(), 1);
  StepUntil([] { return !engine::LightmapSettings::Lightmaps().empty(); });
  EXPECT_EQ(engine::LightmapSettings::Lightmaps().size(), 4u);

  // East to x = -105: block 1 is 120 m away, parked; at x = -90 (135 m) destroyed.
  for (const float x : {-200.0f, -150.0f, -105.0f}) {
    host.SetPosition({x, 0, 0});
    world.TickStep2();
    h.Step(10);
  }
  EXPECT_TRUE(world.Blocks().IsParked(first));
  host.SetPosition({-225, 0, 0});
  world.TickStep2();
  EXPECT_FALSE(world.Blocks().IsParked(first)) << "back without a new load";
  EXPECT_EQ(loads[first], 1);
  host.SetPosition({-90, 0, 0});
  world.TickStep2();
  EXPECT_FALSE(world.Blocks().IsLoaded(first));
  h.Step(10);
  host.SetPosition({-300, 0, 0});
  world.TickStep2();
  StepUntil([&] { return world.Blocks().Instance(first) != nullptr; });
  EXPECT_EQ(loads[first], 2) << "a destroyed block loads again";
  world.Cleanup();
  h.Step();
  EXPECT_TRUE(engine::LightmapSettings::Lightmaps().empty());
}

}  // namespace
