/*
 * Checks how scene blocks stream in and out around a position, and how their lightmaps follow
 * them. The fixture queues asset requests in pending, and CompleteAll delivers them, so a test can
 * look at the state between request and arrival. Blocks are added before Init; afterwards
 * UpdateBlocks, Preload or Tick decide what is requested, parked or destroyed, and the lightmap
 * slots are counted along with that. The later tests cover the stand-alone lightmap loader, a
 * manager that dies with loads pending, and the renderer settings a block applies itself.
 */
#include "WorldFixture.h"

#include "engine/render/MeshRenderer.h"

namespace {

using worldtest::WorldFixture;

constexpr const char* kBlock = "Assets/Outputs/SampleField/Block_00";

class BlockStreamingTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    blocks.SetAssetLoader(Loader());
  }
  // Also delivers what Init itself requested, such as the lightmap asset. Tests that need those
  // requests still pending call blocks.Init directly.
  void Init() {
    blocks.Init(config);
    CompleteAll();
  }
  // What must hold after the host moved to x. loadCount is the total since the start of the test,
  // which tells a block brought back from parking from one loaded again.
  struct Step {
    float x;
    bool loaded, present, parked;
    int loadCount;
  };
  // Each step starts from the state the one before left, so the order of the steps is part of the
  // case. CompleteAll comes before the checks because an instance exists only once its load has
  // arrived.
  void Walk(const std::vector<Step>& steps, const char* what) {
    for (const Step& s : steps) {
      blocks.UpdateBlocks({s.x, 0.0f, 0.0f});
      CompleteAll();
      EXPECT_EQ(blocks.IsLoaded(kBlock), s.loaded) << what << " at " << s.x;
      EXPECT_EQ(blocks.Instance(kBlock) != nullptr, s.present) << what << " at " << s.x;
      EXPECT_EQ(blocks.IsParked(kBlock), s.parked) << what << " at " << s.x;
      EXPECT_EQ(loads[kBlock], s.loadCount) << what << " at " << s.x;
    }
  }
  client::ScenesBlocksManager blocks;
};

TEST_F(BlockStreamingTest, LoadKeepParkDestroyByDistanceAndParkedBlocksComeBackWithoutALoad) {
  AddBlock(kBlock, {0, 0, 0}, 100);
  Init();
  // The block sits at 0 with a load distance of 100. It loads at 100, stays in place at 114, is
  // parked at 120 and destroyed at 131; coming back to 100 then costs a second load.
  Walk({{100, true, true, false, 1},
        {114, true, true, false, 1},
        {120, true, true, true, 1},
        {50, true, true, false, 1},  // back from parking, no new load
        {120, true, true, true, 1},  // and parked again
        {131, false, false, false, 1},
        {100, true, true, false, 2}},
       "factor 1");
  EXPECT_EQ(blocks.Instance(kBlock)->GetTransform().LocalPosition(), glm::vec3(0))
      << "a present block sits where its template put it";

  // Parked blocks go far away.
  blocks.UpdateBlocks({120, 0, 0});
  EXPECT_EQ(blocks.Instance(kBlock)->GetTransform().LocalPosition(), client::ScenesBlocksManager::FAR_POS);
}

TEST_F(BlockStreamingTest, TheLoadFactorScalesOnlyTheLoadDistance) {
  client::ScenesBlocksManager::SetLoadDisControlFactor(0.5f);
  AddBlock(kBlock, {0, 0, 0}, 100);
  Init();
  // The factor halves the load distance to 50, but the margins beyond it stay as long as at factor
  // 1: 14 past it (64, or 114 before) keeps the block, 16 past (66) parks it and 31 past (81, or
  // 131 before) destroys it.
  Walk({{60, false, false, false, 0},
        {50, true, true, false, 1},
        {64, true, true, false, 1},
        {66, true, true, true, 1},
        {81, false, false, false, 1}},
       "factor 0.5");
}

TEST_F(BlockStreamingTest, TickStreamsOnlyAfterAPreloadCompletedALoad) {
  AddBlock(kBlock, {0, 0, 0}, 100);
  AddBlock("Assets/Outputs/SampleField/Block_01", {500, 0, 0}, 100);
  Init();
  int calls = 0;
  blocks.Preload(1000, 0, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "no block in range: the callback runs at once";
  // A preload that found nothing to load does not switch frame streaming on, so the Tick below
  // does nothing although it stands right on kBlock.
  EXPECT_FALSE(blocks.BeginFrameUpdate());
  EXPECT_FALSE(blocks.Tick({0, 0, 0})) << "frame streaming stays off";
  EXPECT_FALSE(blocks.IsLoaded(kBlock));

  blocks.Preload(10, 0, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "waits for the load";
  CompleteAll();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(blocks.BeginFrameUpdate());
  blocks.Preload(10, 0, [&] { ++calls; });
  EXPECT_EQ(calls, 3) << "everything in range is already loaded";
  EXPECT_FALSE(blocks.Tick({0, 0, 0})) << "nothing to change";
  // At 450 Block_01 is 50 away and gets requested. The same position again finds that request
  // pending and has nothing to do; at 1000 the block is 500 away and goes.
  EXPECT_TRUE(blocks.Tick({450, 0, 0})) << "a request counts as work";
  EXPECT_FALSE(blocks.Tick({450, 0, 0})) << "the request is pending";
  CompleteAll();
  EXPECT_TRUE(blocks.Tick({1000, 0, 0})) << "a destroy counts as work";
}

TEST_F(BlockStreamingTest, BundleComesFromTheThirdPathPartAndFailedLoadsStillCallBack) {
  AddBlock("Assets/Outputs/Forest/Tree_01", {0, 0, 0}, 100, {0});
  AddBlock("Assets/Outputs/Forest/Tree_02", {5, 0, 0}, 100, {0});
  // Gives the scene slot 0, which both blocks use and RefCount(0) counts.
  config->_TexCount = 1;
  missing.insert("Assets/Outputs/Forest/Tree_02");
  Init();
  int calls = 0;
  blocks.Preload(0, 0, [&] { ++calls; });
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].bundle, "forest");
  EXPECT_EQ(config->BundleName, "forest");
  // Slots are counted when a block is requested, before its load arrives.
  EXPECT_EQ(blocks.RefCount(0), 2);
  CompleteAll();
  // One preload calls back once for all its blocks, not once per block.
  EXPECT_EQ(calls, 1) << "a block that failed to load counts as done";
  EXPECT_TRUE(blocks.IsLoaded("Assets/Outputs/Forest/Tree_02")) << "not requested again";
  EXPECT_EQ(blocks.RefCount(0), 2) << "the failed block stays requested, with its slot";
  EXPECT_TRUE(h.LogContains("scene block Assets/Outputs/Forest/Tree_02 could not be loaded"));
  blocks.UpdateBlocks({0, 0, 0});
  blocks.UpdateBlocks({1000, 0, 0});
  EXPECT_TRUE(pending.empty()) << "no retry storm";
  EXPECT_FALSE(blocks.IsLoaded("Assets/Outputs/Forest/Tree_01"));
  EXPECT_TRUE(blocks.IsLoaded("Assets/Outputs/Forest/Tree_02")) << "nor destroyed";
  // Only Tree_01 was destroyed and gave back its use of slot 0; the failed Tree_02 keeps its own.
  EXPECT_EQ(blocks.RefCount(0), 1);
  blocks.Clear();
  EXPECT_FALSE(blocks.IsLoaded("Assets/Outputs/Forest/Tree_02")) << "until the scene is cleared";
}

TEST_F(BlockStreamingTest, ABlockNameWithoutABundlePartIsLoggedAndStillCallsBack) {
  // The name has two parts, so there is no third one to take a bundle from.
  AddBlock("Blocks/Tree", {0, 0, 0}, 100);
  Init();
  int calls = 0;
  blocks.Preload(0, 0, [&] { ++calls; });
  EXPECT_TRUE(pending.empty()) << "nothing can be requested";
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(h.LogContains("scene block Blocks/Tree could not be loaded: it has no bundle name"));
}

TEST_F(BlockStreamingTest, CompletionsOfAnEarlierSceneAreDropped) {
  UseLightmap(3);
  AddBlock(kBlock, {0, 0, 0}, 100, {1});
  // Called directly, not through the helper, so the lightmap request is still pending along with
  // the block when Clear runs.
  blocks.Init(config);
  int calls = 0;
  blocks.Preload(0, 0, [&] { ++calls; });
  blocks.Clear();
  CompleteAll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(blocks.Instance(kBlock), nullptr);
  EXPECT_FALSE(h.LogContains("the asset being loaded is not belong to this scene "));

  // Lets the second check below see only what the restarted scene logged.
  h.ClearLog();
  blocks.Init(config);
  blocks.Preload(0, 0, [&] { ++calls; });
  blocks.Init(config);  // the next scene starts before the loads arrive
  // Delivers the requests of both scenes together: the old block and lightmap must be dropped
  // while the new scene's lightmap is taken.
  CompleteAll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(blocks.Instance(kBlock), nullptr);
  EXPECT_FALSE(h.LogContains("the asset being loaded is not belong to this scene "));
  blocks.Preload(0, 0, [&] { ++calls; });
  CompleteAll();
  EXPECT_EQ(calls, 1);
  blocks.UpdateBlocks({0, 0, 0});
  ASSERT_EQ(engine::LightmapSettings::Lightmaps().size(), 3u);
  EXPECT_EQ(engine::LightmapSettings::Lightmaps()[1].lightmapColor, lightmap->_LightmapFar[1])
      << "the new scene's own lightmap asset was kept";
}

TEST_F(BlockStreamingTest, RegionFilterAppliesToStreamingPassesOnly) {
  auto& block = AddBlock(kBlock, {0, 0, 0}, 100);
  block._RegionArray = {2};
  Init();
  blocks.UpdateBlocks({0, 0, 0});
  EXPECT_FALSE(blocks.IsLoaded(kBlock)) << "the host is in no block region";
  blocks.Preload(0, 0, [] {});
  // No CompleteAll is needed: IsLoaded turns true with the request, while Instance stays null
  // until the load arrives.
  EXPECT_TRUE(blocks.IsLoaded(kBlock)) << "a preload loads whatever is in range";
}

TEST_F(BlockStreamingTest, QualityFiltersBlocksAndLoweringItKeepsTheHigherOnesUntilTheSceneIsCleared) {
  AddBlock(kBlock, {0, 0, 0}, 100, {0}, 3);
  AddBlock("Assets/Outputs/SampleField/Low", {0, 0, 0}, 100, {0}, 1);
  AddBlock("Assets/Outputs/SampleField/Late", {500, 0, 0}, 100, {0}, 3);
  UseLightmap(1);
  Init();
  blocks.UpdateBlocks({0, 0, 0});
  CompleteAll();
  engine::SceneObject* high = blocks.Instance(kBlock);
  ASSERT_NE(high, nullptr);
  // kBlock and Low both stand at 0 and both use slot 0; Late is 500 away and not loaded.
  EXPECT_EQ(blocks.RefCount(0), 2);
  blocks.SetSceneQuality(2);
  // The very same object is expected, not one that was destroyed and loaded again.
  EXPECT_EQ(blocks.Instance(kBlock), high) << "the quality 3 block stays";
  EXPECT_EQ(blocks.RefCount(0), 2) << "with its slot";
  // No pass visits it now: far away it is neither parked nor destroyed, and its quality's
  // blocks elsewhere are not loaded.
  blocks.UpdateBlocks({500, 0, 0});
  CompleteAll();
  EXPECT_FALSE(blocks.IsLoaded("Assets/Outputs/SampleField/Late"));
  EXPECT_FALSE(blocks.IsLoaded("Assets/Outputs/SampleField/Low")) << "the quality 1 block is visited";
  EXPECT_EQ(blocks.Instance(kBlock), high);
  EXPECT_FALSE(blocks.IsParked(kBlock));
  // Back at quality 3 the passes visit it again.
  blocks.SetSceneQuality(3);
  blocks.UpdateBlocks({500, 0, 0});
  CompleteAll();
  EXPECT_FALSE(blocks.IsLoaded(kBlock)) << "far out of range: destroyed";
  EXPECT_TRUE(blocks.IsLoaded("Assets/Outputs/SampleField/Late"));
  // And lowered again, the scene's clear takes what stayed.
  blocks.SetSceneQuality(1);
  ASSERT_NE(blocks.Instance("Assets/Outputs/SampleField/Late"), nullptr);
  blocks.Clear();
  EXPECT_EQ(blocks.Instance("Assets/Outputs/SampleField/Late"), nullptr);
  EXPECT_FALSE(blocks.IsLoaded("Assets/Outputs/SampleField/Late"));
}

TEST_F(BlockStreamingTest, LightmapSlotsAreCountedAndInstalledOnlyAfterAChange) {
  UseLightmap(4);
  // A scene renderer on slot 3 keeps it for the whole scene.
  auto& rendererObject = h.CreateObject("Ground", &root->GetTransform());
  auto& renderer = rendererObject.AddComponent<engine::MeshRenderer>();
  // Slot 3 is taken by a renderer of the scene itself, not by a block, so its count of 1 must
  // outlast every block.
  config->_LightmapConfig._MeshLightmapInfos.push_back({&renderer, "Ground", 3, {1, 1, 0, 0}});
  AddBlock("Assets/Outputs/SampleField/A", {0, 0, 0}, 100, {2, 9});
  AddBlock("Assets/Outputs/SampleField/B", {200, 0, 0}, 100, {2});
  Init();
  EXPECT_EQ(renderer.LightmapIndex(), 3);
  EXPECT_EQ(blocks.RefCount(3), 1);
  const auto& slots = engine::LightmapSettings::Lightmaps();
  ASSERT_EQ(slots.size(), 4u);
  const auto& white = engine::LightmapSettings::WhiteTexture();
  EXPECT_EQ(slots[3].lightmapColor, lightmap->_LightmapFar[3]);
  EXPECT_EQ(slots[3].lightmapDir, lightmap->_LightmapNear[3]);
  // Nothing uses slot 2 yet, so it shows white although the asset has a texture for it.
  EXPECT_EQ(slots[2].lightmapColor, white);

  blocks.UpdateBlocks({100, 0, 0});  // both blocks in range
  CompleteAll();
  // A and B are each 100 away, just in range, and both use slot 2.
  EXPECT_EQ(blocks.RefCount(2), 2);
  EXPECT_TRUE(h.LogContains("lightmap slot 9 is outside the scene's 4 slots"));
  EXPECT_EQ(engine::LightmapSettings::Lightmaps()[2].lightmapColor, lightmap->_LightmapFar[2]);
  // The same position twice: the second pass must not install the slots again.
  const size_t installs = engine::LightmapSettings::InstallCount();
  blocks.UpdateBlocks({100, 0, 0});
  EXPECT_EQ(engine::LightmapSettings::InstallCount(), installs) << "nothing changed, nothing installed";

  blocks.UpdateBlocks({-100, 0, 0});  // B is 300 m away: destroyed, A keeps slot 2
  EXPECT_EQ(blocks.RefCount(2), 1);
  EXPECT_EQ(engine::LightmapSettings::Lightmaps()[2].lightmapColor, lightmap->_LightmapFar[2]);
  blocks.UpdateBlocks({-1000, 0, 0});
  EXPECT_EQ(blocks.RefCount(2), 0);
  EXPECT_EQ(engine::LightmapSettings::Lightmaps()[2].lightmapColor, white);
  EXPECT_EQ(engine::LightmapSettings::Lightmaps()[3].lightmapColor, lightmap->_LightmapFar[3]) << "the scene's own slot";
  size_t reports = 0;
  // A asked for slot 9 when it was requested; later passes and its destruction must not add
  // another report.
  for (const std::string& line : h.LogLines()) reports += line.find("lightmap slot 9") != std::string::npos;
  EXPECT_EQ(reports, 1u) << "an unknown slot is logged once per scene";
}

TEST_F(BlockStreamingTest, SlotsBeyondTheAssetsTexturesStayWhite) {
  UseLightmap(2);
  // Three slots over two colour textures, the first of them null, and one directional texture.
  // Slot 0 lacks its colour, slot 1 its direction and slot 2 both, and white stands in for each.
  config->_TexCount = 3;
  lightmap->_LightmapNear.pop_back();
  lightmap->_LightmapFar[0] = nullptr;
  AddBlock(kBlock, {0, 0, 0}, 100, {0, 1, 2});
  Init();
  blocks.UpdateBlocks({0, 0, 0});
  const auto& slots = engine::LightmapSettings::Lightmaps();
  ASSERT_EQ(slots.size(), 3u);
  const auto& white = engine::LightmapSettings::WhiteTexture();
  EXPECT_EQ(slots[0].lightmapColor, white);
  EXPECT_EQ(slots[1].lightmapColor, lightmap->_LightmapFar[1]);
  EXPECT_EQ(slots[1].lightmapDir, white);
  EXPECT_EQ(slots[2].lightmapColor, white);
}

TEST_F(BlockStreamingTest, NightLightBlocksRegisterAndLeaveTheAnimationRegistry) {
  auto& block = AddBlock(kBlock, {0, 0, 0}, 100);
  // This type makes the block enter the animation registry under its own name once its instance
  // exists.
  block._EffectiveType = 1;
  Init();
  blocks.UpdateBlocks({0, 0, 0});
  CompleteAll();
  auto& registry = client::ScenesAnimationManager::Instance();
  ASSERT_EQ(registry.Objects().count(kBlock), 1u);
  EXPECT_EQ(registry.Objects().at(kBlock).Get(), blocks.Instance(kBlock));
  blocks.UpdateBlocks({1000, 0, 0});
  ASSERT_EQ(registry.Objects().count(kBlock), 1u) << "the name stays";
  // The entry outlives the block with an empty handle, so a reader has to test the handle and not
  // just look for the name.
  EXPECT_TRUE(registry.Objects().at(kBlock).IsNull());
}

}  // namespace

#include "world/LightMapAssetLoader.h"

namespace {

TEST_F(BlockStreamingTest, StandAloneLoaderInstallsOneSlotPerColourTextureAndClearsThemWhenGone) {
  UseLightmap(3);
  lightmap->_LightmapNear.pop_back();  // the last slot has no directional texture
  auto& ground = h.CreateObject("Ground", &root->GetTransform()).AddComponent<engine::MeshRenderer>();
  config->_LightmapConfig._MeshLightmapInfos.push_back({&ground, "Ground", 2, {0.5f, 0.5f, 0, 0}});
  // The asset loader is static and is used as soon as the component is added, so it is set before
  // and taken back at the end of the test.
  client::LightMapAssetLoader::SetAssetLoader(Loader());
  auto& loader = root->AddComponent<client::LightMapAssetLoader>();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending.front().bundle, "scenes");
  CompleteAll();
  const auto& slots = engine::LightmapSettings::Lightmaps();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[1].lightmapColor, lightmap->_LightmapFar[1]);
  EXPECT_EQ(slots[2].lightmapDir, engine::LightmapSettings::WhiteTexture());
  EXPECT_EQ(ground.LightmapIndex(), 2);
  EXPECT_TRUE(loader._SetLightMap);
  engine::Object::Destroy(&loader);
  // Destroy takes effect with the step, and the component then clears the slots it installed.
  h.Step();
  EXPECT_TRUE(engine::LightmapSettings::Lightmaps().empty());

  // Destroyed before its asset arrives: nothing is installed.
  auto& early = root->AddComponent<client::LightMapAssetLoader>();
  engine::Object::Destroy(&early);
  h.Step();
  CompleteAll();
  EXPECT_TRUE(engine::LightmapSettings::Lightmaps().empty());
  client::LightMapAssetLoader::SetAssetLoader(nullptr);
}

}  // namespace

namespace {

TEST_F(BlockStreamingTest, ALoadThatEndsAfterTheManagerIsGoneDoesNothing) {
  UseLightmap(1);
  AddBlock(kBlock, {0, 0, 0}, 100, {0});
  {
    client::ScenesBlocksManager gone;
    gone.SetAssetLoader(Loader());
    gone.Init(config);
    gone.Preload(0, 0, [] {});
  }
  // The lightmap asset asked for by Init and the block asked for by Preload; both outlive the
  // manager that requested them.
  ASSERT_EQ(pending.size(), 2u);
  CompleteAll();  // under the sanitizers a use of the dead manager would be reported here
  EXPECT_TRUE(pending.empty());
}

}  // namespace

namespace {

TEST_F(BlockStreamingTest, BlocksApplyTheirOwnOrAnAlternativeLightmapSet) {
  auto& block = h.CreateObject("Block", &root->GetTransform());
  auto& a = h.CreateObject("A", &block.GetTransform()).AddComponent<engine::MeshRenderer>();
  auto& b = h.CreateObject("B", &block.GetTransform()).AddComponent<engine::MeshRenderer>();
  // Inactive while the component is added and filled, so its start, which applies the settings,
  // finds them complete.
  block.SetActive(false);
  auto& settings = block.AddComponent<client::SceneBlocks>();
  settings._MeshLightmapInfos = {{&a, "A", 2, {1, 1, 0, 0}}, {nullptr, "gone", 3, {}}};
  // Renderer a has two alternatives, slots 5 and 6; b has one, slot 7. ChangeLightMapInfo picks by
  // position: 1 gives a slot 6 and finds nothing for b, which still has -1; 0 gives b slot 7. The
  // null renderer in the block's own list above is skipped.
  settings._ObjectLightInfo = {{&a, {{&a, "A", 5, {}}, {&a, "A", 6, {}}}}, {&b, {{&b, "B", 7, {}}}}};
  const size_t refreshes = engine::LightmapSettings::GlobalIlluminationRefreshCount();
  block.SetActive(true);
  h.Step();
  EXPECT_EQ(a.LightmapIndex(), 2) << "its own settings when it starts";
  // Applying the whole set at the start refreshes the global illumination once, not once per
  // renderer.
  EXPECT_EQ(engine::LightmapSettings::GlobalIlluminationRefreshCount(), refreshes + 1);
  settings.ChangeLightMapInfo(1);
  EXPECT_EQ(a.LightmapIndex(), 6);
  EXPECT_EQ(b.LightmapIndex(), -1) << "a set without entry 1 leaves its renderer alone";
  settings.ChangeLightMapInfo(0);
  EXPECT_EQ(b.LightmapIndex(), 7);
}

}  // namespace
