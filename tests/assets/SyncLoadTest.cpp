#include "BundleManagerFixture.h"
#include "engine/bundles/AnimationClip.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/TextAsset.h"

namespace client::test {
namespace {

class SyncLoadTest : public BundleManagerTest {
 protected:
  void SetUp() override {
    BundleManagerTest::SetUp();
    ShipAll();
    RunInit();
  }
};

TEST_F(SyncLoadTest, LoadsInTheSameCallAndOpensTheDependenciesFirst) {
  const auto panel =
      CAssetBundleManager::SyncLoadAssetFromBundle<engine::TemplateAsset>("Assets/Outputs/Interfaces/Panel_Bag", "", false);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Template().Root().name, "Panel_Bag");
  for (const char* name : {"interfaces", "common"}) {
    LoadedAssetBundle* record = CAssetBundleManager::GetLoadedAssetBundle(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_NE(record->Bundle, nullptr) << name;
  }
  // Of another type: none, and nothing cached.
  EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Material>("Assets/Outputs/Interfaces/Panel_Bag", "", true),
            nullptr);
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 0u);
  // The default bundle name serves assets the map does not know.
  EXPECT_NE(CAssetBundleManager::SyncLoadAssetFromBundle<engine::AnimationClip>("Assets/Models/Hero_Run", "", false), nullptr);
  manager_->UpdatePathID("Assets/Models/Hero_Run", "");
  EXPECT_NE(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>("Assets/Models/Hero_Run", "Models", false), nullptr);
}

TEST_F(SyncLoadTest, AQueuedLoadFromABundleThisPathOpenedStillCompletes) {
  // The queue asks for a registered bundle's dependencies only when it opens the bundle itself: had
  // this path left them unopened, the queued load would wait on them for ever.
  ASSERT_NE(CAssetBundleManager::SyncLoadAssetFromBundle<engine::TemplateAsset>("Assets/Outputs/Interfaces/Panel_Bag", "", false),
            nullptr);
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Interfaces/Panel_Login", Record("login"), false, "");
  for (int frame = 0; frame < 20 && completions_.empty(); ++frame) harness_.Step();
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_NE(completions_[0].object.Get(), nullptr);
  EXPECT_EQ(CAssetBundleManager::QueuedOperationCount(), 0u);
}

TEST_F(SyncLoadTest, AMixedCaseDefaultNameOpensTheFileTheBuildWrote) {
  // Bundle files are written lower-cased, as the queue asks for them.
  manager_->UpdatePathID("Assets/Sounds/Click", "");
  EXPECT_NE(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>("Assets/Sounds/Click", "Sounds", false), nullptr);
  LoadedAssetBundle* record = CAssetBundleManager::GetLoadedAssetBundle("sounds");
  ASSERT_NE(record, nullptr);
  EXPECT_NE(record->Bundle, nullptr);
}

// The failures are warnings of the log facade, which drops them: none leaves a trace.
TEST_F(SyncLoadTest, FailuresAnswerNoneWithoutATrace) {
  struct Case {
    const char* asset;
    const char* defaultBundle;
    const char* warning;
  };
  const std::vector<Case> cases = {
      {"Assets/Unknown", "", "Assets/Unknown cant be load,because it cant find bundle name"},
      {"Assets/Unknown", "Missing", "AssetBundle missing has not been loaded first"},
  };
  for (const Case& c : cases) {
    harness_.ClearLog();
    EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(c.asset, c.defaultBundle, true), nullptr);
    EXPECT_EQ(Count(c.warning), 0) << c.warning;
  }
  EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>("", "sounds", true), nullptr);
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 0u);
}

TEST_F(SyncLoadTest, TheCacheLoadsOnceAndKeepsWhatIsUsedWithin120Seconds) {
  const std::string click = "Assets/Sounds/Click";
  const std::string credits = "Assets/Sounds/Credits";
  const auto first = CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(click, "", true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(credits, "", true), nullptr);
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 2u);

  // Cached entries do not consult the bundle: even a closed one.
  CAssetBundleManager::GetLoadedAssetBundle("sounds")->Bundle->Unload(false);
  EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(click, "", true), first);
  EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(credits, "", false), nullptr);

  // Click is used again and again; credits never after its load. Credits stays while it is at most
  // 120 s old.
  for (const float seconds : {60.0f, 50.0f}) {
    harness_.StepSeconds(seconds);
    EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(click, "", true), first);
    manager_->ClearCaches(false);
    EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 2u);
  }
  harness_.StepSeconds(11.0f);
  manager_->ClearCaches(false);
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 1u);
  EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>(click, "", true), first);
  manager_->ClearCaches(true);
  EXPECT_EQ(CAssetBundleManager::CachedAssetCount(), 0u);
}

TEST_F(SyncLoadTest, ARegisteredBundleIsUsedWhileADependencyIsStillOpening) {
  engine::AssetBundleSystem::Instance().SetRequestDelayFrames(5);
  CAssetBundleManager::AddLoadedAssetBundle("interfaces", engine::AssetBundle::LoadFromFile(shipped_ / "interfaces"));
  // The dependency is on its way through the load queue.
  CAssetBundleManager::AsyncLoadResource("Assets/Common/Mat_Base", nullptr, false, "");
  ASSERT_EQ(CAssetBundleManager::PendingBundleRequestCount(), 1u);
  harness_.ClearLog();
  const auto login =
      CAssetBundleManager::SyncLoadAssetFromBundle<engine::TemplateAsset>("Assets/Outputs/Interfaces/Panel_Login", "", false);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(Count("has not been loaded first"), 0);
  EXPECT_EQ(Count("already loaded"), 0);
  // The queued open still ends with the dependency registered.
  harness_.Step(6);
  LoadedAssetBundle* common = CAssetBundleManager::GetLoadedAssetBundle("common");
  ASSERT_NE(common, nullptr);
  EXPECT_NE(common->Bundle, nullptr);
}

TEST_F(SyncLoadTest, ABundleThatFailedEarlierIsOpenedWhenItsFileArrives) {
  std::filesystem::rename(shipped_ / "sounds", harness_.RunDir() / "sounds.away");
  EXPECT_EQ(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>("Assets/Sounds/Click", "", false), nullptr);
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", nullptr, false, "");
  harness_.Step(3);
  ASSERT_TRUE(CAssetBundleManager::GetDownloadingError("sounds").has_value());
  std::filesystem::rename(harness_.RunDir() / "sounds.away", shipped_ / "sounds");
  EXPECT_NE(CAssetBundleManager::SyncLoadAssetFromBundle<engine::Asset>("Assets/Sounds/Click", "", false), nullptr);
  EXPECT_FALSE(CAssetBundleManager::GetDownloadingError("sounds").has_value());
}

}  // namespace
}  // namespace client::test
