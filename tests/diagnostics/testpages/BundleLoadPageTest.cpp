#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../engine/bundles/BundleFixture.h"
#include "diagnostics/testpages/TestLoadABs.h"
#include "engine/Engine.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

// The packaged data in the run folder, with one bundle of two templates among the Android bundles.
class BundleLoadPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AssetBundleSystem::Instance().Reset();
    streaming = h.RunDir() / "streaming";
    h.Engine().GetApplication().SetStreamingAssetsPath(streaming);
    bundletest::WriteBundle(streaming / "res_base" / "AssetBundles" / "Android", "cubes",
                            {{"Assets/Cube", engine::AssetKind::Template, R"({"name": "Cube"})"},
                             {"Assets/Ball", engine::AssetKind::Template, R"({"name": "Ball"})"}});
    page = &h.CreateObject("Loader").AddComponent<TestLoadABs>();
  }
  void TearDown() override { engine::AssetBundleSystem::Instance().Reset(); }

  // Runs the load to its end; answers the frames it took.
  int Load(const std::string& name) {
    const engine::RoutineId id = page->StartRoutine(page->LoadAB(name));
    int frames = 0;
    while (h.Engine().GetRoutines().IsRunning(id) && frames < 100) frames += h.Step();
    return frames;
  }

  support::FrameHarness h;
  std::filesystem::path streaming;
  TestLoadABs* page = nullptr;
};

TEST_F(BundleLoadPageTest, TimesTheLoadOfEveryAssetAndReleasesTheBundle) {
  EXPECT_EQ(page->BundleAddress("cubes"), streaming.string() + "/res_base/AssetBundles/Android/cubes");
  page->costTime = 99.0f;
  const int frames = Load("cubes");
  ASSERT_GT(frames, 0);
  ASSERT_LT(frames, 100) << "the routine never ended";
  ASSERT_EQ(page->LoadedAssets().size(), 2u);
  for (const auto& asset : page->LoadedAssets()) EXPECT_TRUE(asset->IsAlive()) << "released without its assets";
  // The fixed clock advances a step per frame: the cost is the frames the request waited.
  const float step = 1.0f / 30.0f;
  EXPECT_GT(page->costTime, 0.0f);
  EXPECT_LE(page->costTime, static_cast<float>(frames) * step + 1e-4f);
  // Released: the same bundle opens again.
  const auto again = engine::AssetBundle::LoadFromFile(page->BundleAddress("cubes"));
  ASSERT_NE(again, nullptr);
  again->Unload(true);
}

TEST_F(BundleLoadPageTest, ASlowerRequestCostsMore) {
  Load("cubes");
  const float fast = page->costTime;
  engine::AssetBundleSystem::Instance().SetRequestDelayFrames(6);
  Load("cubes");
  EXPECT_GT(page->costTime, fast * 3.0f);
}

TEST_F(BundleLoadPageTest, AMissingBundleEndsWithItsTimeAndNoFailure) {
  page->costTime = 99.0f;
  const int frames = Load("nowhere");
  ASSERT_LT(frames, 100);
  EXPECT_LT(page->costTime, 99.0f);
  EXPECT_GE(page->costTime, 0.0f);
  EXPECT_TRUE(page->LoadedAssets().empty());
  for (const std::string& line : h.LogLines()) EXPECT_FALSE(line.starts_with("Exception: ")) << line;
}

}  // namespace
}  // namespace client
