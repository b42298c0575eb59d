/*
 * Exercises the bundle manager's asynchronous load queue one frame at a time, checking when each
 * load completes, in which order and with what object. A test queues loads with Record callbacks,
 * which append label, frame number and object to completions_, and then steps the harness until
 * enough of them have arrived. The manager and the bundle system are shared static state, so the
 * base fixture resets them around every test and a test may change delays or registrations freely.
 */
#include <stdexcept>

#include "BundleManagerFixture.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/TextAsset.h"

namespace client::test {
namespace {

// Every test starts with the bundles copied and Init finished. The base SetUp has to run first,
// because it creates the folders that ShipAll copies into and sets the packed-file roots that Init
// reads through.
class LoadQueueTest : public BundleManagerTest {
 protected:
  void SetUp() override {
    BundleManagerTest::SetUp();
    ShipAll();
    RunInit();
    // Taken after Init, so that FileOpens counts only what the test itself causes.
    opensAfterInit_ = engine::AssetBundleSystem::Instance().FileOpenCount();
  }
  int FileOpens() const { return engine::AssetBundleSystem::Instance().FileOpenCount() - opensAfterInit_; }
  // The target is the total held in completions_, not a number of further ones. Reaching the frame
  // limit is silent, so callers assert the size before they index.
  void StepUntil(size_t completions, int limit = 50) {
    for (int i = 0; i < limit && completions_.size() < completions; ++i) harness_.Step();
  }
  int opensAfterInit_ = 0;
};

TEST_F(LoadQueueTest, TwoLoadsInOneUnopenedBundleShareOneFileRequestAndCompleteOnTwoFrames) {
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Interfaces/Panel_Login", Record("login"), false, "");
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Interfaces/Panel_Bag", Record("bag"), false, "");
  // The bundle and its one dependency, each opened once.
  EXPECT_EQ(CAssetBundleManager::PendingBundleRequestCount(), 2u);
  StepUntil(2);
  // Two loads but still two opens: the second load joined the request already pending for its
  // bundle.
  EXPECT_EQ(FileOpens(), 2);
  ASSERT_EQ(completions_.size(), 2u);
  EXPECT_EQ(completions_[0].label, "login");
  EXPECT_EQ(completions_[1].label, "bag");
  EXPECT_EQ(completions_[1].frame, completions_[0].frame + 1);
  const auto* login = dynamic_cast<engine::TemplateAsset*>(completions_[0].object.Get());
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->Template().Root().name, "Panel_Login");
  EXPECT_EQ(CAssetBundleManager::QueuedOperationCount(), 0u);
}

TEST_F(LoadQueueTest, AtMostOneCompletionPerFrameInQueueOrder) {
  // The paths alternate between sounds and models, so finishing in this order cannot come from
  // grouping loads by folder.
  const std::vector<std::string> assets = {"Assets/Sounds/Click", "Assets/Models/Hero_Run", "Assets/Sounds/Credits",
                                           "Assets/Models/Hero_Body"};
  for (const std::string& asset : assets) {
    CAssetBundleManager::AsyncLoadResource(asset, Record(asset), false, "");
  }
  StepUntil(assets.size());
  ASSERT_EQ(completions_.size(), assets.size());
  for (size_t i = 0; i < assets.size(); ++i) {
    EXPECT_EQ(completions_[i].label, assets[i]);
    EXPECT_NE(completions_[i].object.Get(), nullptr) << assets[i];
    if (i > 0) {
      // If the first load completes in frame 20, the other three must complete in 21, 22 and 23.
      EXPECT_EQ(completions_[i].frame, completions_[i - 1].frame + 1) << assets[i];
    }
  }
  // Finished operations wait on the free list.
  EXPECT_GE(AssetBundleLoadOperation::FreeCount(LoadType::Asset), assets.size());
}

// With the instance made in frame 30, its callback runs in frame 31 and the load queued behind it
// completes in frame 32.
TEST_F(LoadQueueTest, AnInstantiatingLoadHandsTheInstanceOverOneFrameLater) {
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Interfaces/Panel_Tips", Record("tips"), true, "");
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", Record("click"), false, "");
  // Zero means not seen yet; the loop keeps the first frame in which the instance can be found.
  int madeAt = 0;
  for (int i = 0; i < 20 && madeAt == 0; ++i) {
    harness_.Step();
    if (harness_.Find("Panel_Tips") != nullptr) madeAt = Frame();
  }
  ASSERT_NE(madeAt, 0);
  // The instance already exists here, yet its callback has not run.
  EXPECT_TRUE(completions_.empty());
  StepUntil(2);
  ASSERT_EQ(completions_.size(), 2u);
  EXPECT_EQ(completions_[0].label, "tips");
  EXPECT_EQ(completions_[0].frame, madeAt + 1);
  EXPECT_EQ(completions_[0].object.Get(), harness_.Find("Panel_Tips"));
  // Nothing else completes in the frame of the hand-over.
  EXPECT_EQ(completions_[1].frame, madeAt + 2);

  // Instantiation of what is not a template gives none.
  completions_.clear();
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Credits", Record("credits"), true, "");
  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].object.Get(), nullptr);
}

TEST_F(LoadQueueTest, AnInstanceWhoseLoadLeftTheQueueDuringItsWaitIsDestroyed) {
  CAssetBundleManager::AsyncLoadResource("Assets/Outputs/Interfaces/Panel_Tips", Record("tips"), true, "");
  for (int i = 0; i < 20 && harness_.Find("Panel_Tips") == nullptr; ++i) {
    harness_.Step();
  }
  ASSERT_NE(harness_.Find("Panel_Tips"), nullptr);
  // Empties the queue in the one-frame gap between making the instance and handing it over. No
  // callback will take the instance, so it must be gone after the steps below.
  CAssetBundleManager::ResetState();
  harness_.Step();
  harness_.Step();
  EXPECT_TRUE(completions_.empty());
  EXPECT_EQ(harness_.Find("Panel_Tips"), nullptr);
}

TEST_F(LoadQueueTest, AFailedBundleAnswersNoneAndIsNotRequestedAgain) {
  // ShipAll copies no bundle of this name, so opening it fails.
  CAssetBundleManager::AsyncLoadResource("Assets/Lost/One", Record("one"), false, "lost");
  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].object.Get(), nullptr);
  EXPECT_EQ(CAssetBundleManager::GetDownloadingError("lost"), "failed to load AssetBundle lost");
  // The failure is kept as text for GetDownloadingError and is not logged in either of these
  // forms, although SetUp sets the log level to Warning.
  EXPECT_EQ(Count("Warning: failed to load AssetBundle lost"), 0);
  EXPECT_EQ(Count("DownloadingError failed to load AssetBundle lost"), 0);
  // The baseline is taken after the failed attempt, so any later increase would be a retry.
  const int opens = FileOpens();
  // Registered without a bundle: later loads end with none, without a new request.
  LoadedAssetBundle* record = CAssetBundleManager::GetLoadedAssetBundle("lost");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Bundle, nullptr);
  CAssetBundleManager::AsyncLoadResource("Assets/Lost/Two", Record("two"), false, "lost");
  CAssetBundleManager::AsyncLoadResource("", Record("bundle"), false, "lost");
  StepUntil(3);
  ASSERT_EQ(completions_.size(), 3u);
  EXPECT_EQ(completions_[1].object.Get(), nullptr);
  EXPECT_EQ(completions_[2].object.Get(), nullptr);
  EXPECT_EQ(FileOpens(), opens);
}

TEST_F(LoadQueueTest, AFailedDependencyDoesNotFailTheBundlesThatNeedIt) {
  // Init has already run, so the dependency list is still known and only the opening of this file
  // fails.
  std::filesystem::remove(shipped_ / "common");
  CAssetBundleManager::AsyncLoadResource("Assets/Models/Hero", Record("hero"), false, "");
  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_NE(dynamic_cast<engine::TemplateAsset*>(completions_[0].object.Get()), nullptr);
  EXPECT_TRUE(CAssetBundleManager::GetDownloadingError("common").has_value());
}

TEST_F(LoadQueueTest, BundleLoadsAndLoadsWithoutABundleName) {
  // No bundle name at all: none at once, before any frame.
  CAssetBundleManager::AsyncLoadResource("Assets/Unknown", Record("nameless"), false, "");
  // No frame has been stepped, so the callback ran inside AsyncLoadResource itself. A caller must
  // be ready for it before that call returns.
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].object.Get(), nullptr);
  EXPECT_EQ(CAssetBundleManager::QueuedOperationCount(), 0u);
  // A load with no completion is fine too.
  CAssetBundleManager::AsyncLoadResource("Assets/Unknown", nullptr, false, "");

  // An empty asset name loads the (default) bundle itself, its name lower-cased.
  CAssetBundleManager::AsyncLoadResource("", Record("bundle"), false, "Sounds");
  // The total of two includes the nameless load above; the one without a callback recorded
  // nothing.
  StepUntil(2);
  ASSERT_EQ(completions_.size(), 2u);
  const auto* bundle = dynamic_cast<engine::AssetBundle*>(completions_[1].object.Get());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->BundleName(), "sounds");
}

TEST_F(LoadQueueTest, LoadsRequestedDuringAnUnloadWaitForItThenResumeInOrder) {
  engine::AssetBundleSystem::Instance().SetRequestDelayFrames(3);
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", Record("before"), false, "");
  // The load queued before this call stays in the queue and is finished first; the ones requested
  // after it are parked.
  manager_->RequestUnloadUnusedAssets();
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Credits", Record("parked1"), false, "");
  CAssetBundleManager::AsyncLoadResource("Assets/Models/Hero_Run", Record("parked2"), false, "");
  EXPECT_EQ(CAssetBundleManager::ParkedOperationCount(), 2u);
  EXPECT_EQ(CAssetBundleManager::QueuedOperationCount(), 1u);
  // The parked loads are not searched for progress.
  EXPECT_EQ(manager_->GetAssetLoadingProgress("Assets/Sounds/Credits"), 0.0f);

  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  const int drained = completions_[0].frame;
  // The queue has just drained, but the request stays set until the unload itself is over.
  EXPECT_TRUE(CAssetBundleManager::UnloadUnusedAssetsRequested());
  StepUntil(3);
  ASSERT_EQ(completions_.size(), 3u);
  EXPECT_EQ(completions_[1].label, "parked1");
  EXPECT_EQ(completions_[2].label, "parked2");
  // The engine's unload took its three frames between the drained queue and the parked loads.
  EXPECT_GT(completions_[1].frame, drained + 3);
  EXPECT_FALSE(CAssetBundleManager::UnloadUnusedAssetsRequested());
  EXPECT_EQ(CAssetBundleManager::ParkedOperationCount(), 0u);
}

TEST_F(LoadQueueTest, ACompletionThatThrowsDoesNotStopTheLoadTask) {
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", [](engine::Object*) { throw std::runtime_error("boom"); },
                                         false, "");
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Credits", Record("after"), false, "");
  // The throwing callback records nothing, so the single completion awaited is the second load's.
  // It arrives only if the exception is caught and the queue moves on.
  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].label, "after");
  EXPECT_EQ(Count("boom"), 1);
}

TEST_F(LoadQueueTest, ProgressOfTheFirstQueuedLoadOfAnAsset) {
  engine::AssetBundleSystem::Instance().SetRequestDelayFrames(4);
  EXPECT_EQ(manager_->GetAssetLoadingProgress("Assets/Sounds/Click"), 0.0f);
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", Record("click"), false, "");
  std::vector<float> seen;
  while (completions_.empty() && seen.size() < 20) {
    // Sampled before each step, so the last value comes from just before the completing frame and
    // stays below 1.
    seen.push_back(manager_->GetAssetLoadingProgress("Assets/Sounds/Click"));
    harness_.Step();
  }
  ASSERT_EQ(completions_.size(), 1u);
  // 0 while the bundle opens and before the asset request starts, then rising below 1.
  EXPECT_EQ(seen.front(), 0.0f);
  // Equal neighbours count as sorted, so repeated zeros while the bundle opens are accepted.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.back(), 0.0f);
  EXPECT_LT(seen.back(), 1.0f);
  // The finished load has left the queue, and an asset with no queued load reports 0, as it did
  // before the request.
  EXPECT_EQ(manager_->GetAssetLoadingProgress("Assets/Sounds/Click"), 0.0f);
}

TEST_F(LoadQueueTest, APreloadedBundleThatFailedEndsItsLoadsWithNone) {
  // Registers the name with a null bundle, the same state a failed open leaves behind.
  CAssetBundleManager::AddLoadedAssetBundle("sounds", nullptr);
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", Record("click"), false, "");
  // A load from another bundle, queued behind the failing one, must still get its object.
  CAssetBundleManager::AsyncLoadResource("Assets/Models/Hero_Run", Record("run"), false, "");
  StepUntil(2);
  ASSERT_EQ(completions_.size(), 2u);
  EXPECT_EQ(completions_[0].object.Get(), nullptr);
  EXPECT_NE(completions_[1].object.Get(), nullptr);
}

TEST_F(LoadQueueTest, MixedCaseNamesMeetInOneRegistration) {
  // The upper-case name must lead to the same registration as the lower-case one, or the bundle
  // would be opened twice.
  manager_->UpdatePathID("Assets/Sounds/Click", "SOUNDS");
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", Record("async"), false, "");
  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  ASSERT_NE(completions_[0].object.Get(), nullptr);
  // The synchronous path finds the same registration instead of opening the file again.
  const auto credits = CAssetBundleManager::SyncLoadAssetFromBundle<engine::TextAsset>("Assets/Sounds/Credits", "", false);
  ASSERT_NE(credits, nullptr);
  // The one open belongs to the asynchronous load; the synchronous one added none.
  EXPECT_EQ(FileOpens(), 1);
  EXPECT_EQ(Count("already loaded"), 0);
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

TEST_F(LoadQueueTest, TheManagerAndItsLoadTaskOutliveASceneLoad) {
  harness_.Engine().GetSceneManager().Register("Field", engine::SceneDescription{});
  harness_.Engine().GetSceneManager().LoadScene("Field");
  harness_.Step(2);
  EXPECT_EQ(CAssetBundleManager::Instance(), manager_);
  EXPECT_TRUE(manager_->IsAssetExist("Assets/Sounds/Click"));
  // An unchanged instance pointer does not show that the load task still runs; a load that
  // completes after the scene change does.
  CAssetBundleManager::AsyncLoadResource("Assets/Sounds/Click", Record("click"), false, "");
  StepUntil(1);
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_NE(completions_[0].object.Get(), nullptr);
}

}  // namespace
}  // namespace client::test
