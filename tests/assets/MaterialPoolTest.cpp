/*
 * Tests MaterialPool, which hands out runtime copies of a source material, blanks those given back
 * and keeps a limited number waiting. A copy goes from Get to Recycle and may return from a later
 * Get for a quite different source. The pool is a single shared instance with running counters, so
 * each test clears it and calls Init before use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "assets/MaterialPool.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

class MaterialPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MaterialPool::ClearInstance();
    pool_ = &MaterialPool::Instance();
    pool_->Init();
    // A copy has to carry these over, and a recycled one has to lose them.
    source_->SetFloat("_Cutoff", 0.3f);
    source_->SetTexture("_MainTex", "Wall_D");
    source_->EnableKeyword("_ALPHATEST_ON");
  }
  void TearDown() override { MaterialPool::ClearInstance(); }

  support::FrameHarness harness_;
  MaterialPool* pool_ = nullptr;
  std::shared_ptr<engine::Material> source_ = std::make_shared<engine::Material>("Wall", "Building/Fade");
};

TEST_F(MaterialPoolTest, CopiesAreNamedAfterTheSourceAndHiddenFromUnloads) {
  // A null source gives null and makes nothing: the created count at the end is 2, for the two
  // real copies.
  EXPECT_EQ(pool_->Get(nullptr), nullptr);
  const auto a = pool_->Get(source_.get());
  const auto b = pool_->Get(source_.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a, source_);
  for (const auto& copy : {a, b}) {
    EXPECT_EQ(copy->Name(), "[RunTime]Wall");
    EXPECT_EQ(copy->Shader(), "Building/Fade");
    EXPECT_EQ(copy->GetTexture("_MainTex"), "Wall_D");
    EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(engine::HasFlag(copy->GetHideFlags(), engine::HideFlags::DontUnloadUnusedAsset));
    EXPECT_TRUE(engine::HasFlag(copy->GetHideFlags(), engine::HideFlags::DontSave));
  }
  EXPECT_EQ(pool_->TotalInstancesCreated(), 2);
}

TEST_F(MaterialPoolTest, RecycledCopiesAreBlankAndReusedOldestFirst) {
  const auto first = pool_->Get(source_.get());
  const auto second = pool_->Get(source_.get());
  pool_->Recycle(first);
  pool_->Recycle(second);
  // Null is ignored, so the waiting count stays at 2.
  pool_->Recycle(nullptr);
  EXPECT_EQ(pool_->WaitingCount(), 2);
  EXPECT_EQ(first->Shader(), pool_->EmptyMat()->Shader());
  EXPECT_TRUE(first->Properties().empty());
  EXPECT_TRUE(first->Keywords().empty());

  const auto glass = std::make_shared<engine::Material>("Glass", "Transparent");
  glass->SetFloat("_Alpha", 0.4f);
  // The oldest waiting copy is taken and refilled from the new source. No trace of Wall is left on
  // it, and the created count does not rise.
  const auto reused = pool_->Get(glass.get());
  EXPECT_EQ(reused, first);
  EXPECT_EQ(reused->Name(), "[RunTime]Glass");
  EXPECT_EQ(reused->Shader(), "Transparent");
  EXPECT_EQ(reused->GetFloat("_Alpha"), 0.4f);
  EXPECT_FALSE(reused->HasProperty("_MainTex"));
  EXPECT_EQ(pool_->TotalInstancesCreated(), 2);
}

TEST_F(MaterialPoolTest, BeyondFortyWaitingCopiesTheRestAreDestroyed) {
  std::vector<std::shared_ptr<engine::Material>> copies;
  // The cap is 40, so 43 copies are made and recycled in order. Indexes 0 to 39 wait and 40 to 42
  // are destroyed. The vector's shared pointers keep the objects readable, so IsAlive can still be
  // asked.
  for (int i = 0; i < MaterialPool::MAX_MATERIALS + 3; ++i) copies.push_back(pool_->Get(source_.get()));
  for (const auto& copy : copies) pool_->Recycle(copy);
  EXPECT_EQ(pool_->WaitingCount(), 40);
  EXPECT_EQ(pool_->TotalInstancesDestroyed(), 3);
  EXPECT_TRUE(copies[39]->IsAlive());
  EXPECT_FALSE(copies[40]->IsAlive());

  // Cleanup destroys the waiting copies and also sets both counters back to zero.
  pool_->Cleanup();
  EXPECT_EQ(pool_->WaitingCount(), 0);
  EXPECT_EQ(pool_->TotalInstancesCreated(), 0);
  EXPECT_EQ(pool_->TotalInstancesDestroyed(), 0);
  EXPECT_FALSE(copies[0]->IsAlive());
}

TEST(MaterialPoolEmptyMatTest, EmptyMatComesFromThePackagedResourcesWhenShipped) {
  support::FrameHarness harness;
  const auto root = harness.RunDir() / "app";
  std::filesystem::create_directories(root);
  // The temporary stream closes at the end of this statement, so the file is complete before Init
  // reads it. The JSON holds no name; the one checked below matches the file's name.
  std::ofstream(root / "EmptyMat.json") << R"({"shader": "Hidden/Blank", "properties": {"_Color": [0, 0, 0, 0]}})";
  harness.Engine().GetResources().SetRoot(root);
  MaterialPool::ClearInstance();
  MaterialPool::Instance().Init();
  const auto& empty = MaterialPool::Instance().EmptyMat();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Name(), "EmptyMat");
  EXPECT_EQ(empty->Shader(), "Hidden/Blank");
  EXPECT_TRUE(empty->HasProperty("_Color"));
  MaterialPool::ClearInstance();
}

}  // namespace
}  // namespace client
