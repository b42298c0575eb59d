/*
 * Tests two pools of scene objects that copy a template: GameObjectPool, a component, and
 * EngineObjectPool, built directly with its limit. Released objects wait up to a cap and the
 * newest is handed out first; further ones are destroyed, and a second release of a waiting object
 * is refused. The tests step the harness before they ask whether an object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FrameHarness.h"
#include "assets/EngineObjectPool.h"
#include "assets/GameObjectPool.h"
#include "core/NiloDebuger.h"

namespace client {
namespace {

class SceneObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Warnings have to be let through for the log counts below; TearDown sets the level back to
    // None.
    NiloDebuger::SetGameLogLevel(LogLevel::Warning);
    templateObject_ = &harness_.CreateObject("Coin");
    templateObject_->SetActive(false);
    pool_ = &harness_.CreateObject("CoinPool").AddComponent<GameObjectPool>();
  }
  void TearDown() override { NiloDebuger::SetGameLogLevel(LogLevel::None); }
  // Counts the lines that contain the text, so a line with several matches counts once.
  int CountLog(const std::string& text) const {
    int n = 0;
    for (const std::string& line : harness_.LogLines()) {
      n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }
  support::FrameHarness harness_;
  engine::SceneObject* templateObject_ = nullptr;
  GameObjectPool* pool_ = nullptr;
};

TEST_F(SceneObjectPoolTest, WaitingObjectsSitUnderAnInactiveParent) {
  engine::Transform* parent = pool_->PoolParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetSceneObject().Name(), "_Pool");
  EXPECT_FALSE(parent->GetSceneObject().ActiveSelf());
  EXPECT_EQ(parent->Parent(), &pool_->GetTransform());
  EXPECT_EQ(pool_->Get(), nullptr);  // no template yet
  pool_->Regist(nullptr, 3);
  EXPECT_EQ(CountLog("Can not Regist null to GameObjectPool"), 1);
}

TEST_F(SceneObjectPoolTest, MakesFromTheTemplateReusesLastInAndCapsTheWaiting) {
  pool_->Regist(templateObject_, 5);
  // Handles are kept instead of raw pointers because one of these objects gets destroyed, and a
  // handle can still be asked afterwards.
  std::vector<engine::Handle<engine::SceneObject>> made;
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject* object = pool_->Get();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->ActiveSelf());  // the template is inactive, its copies are not
    EXPECT_NE(object, templateObject_);
    made.emplace_back(object);
  }
  // The first five fill the cap and the sixth finds no place. made[4] went in last, so it is the
  // next one out.
  for (const auto& object : made) {
    pool_->Release(object.Get());
  }
  harness_.Step();
  EXPECT_EQ(pool_->WaitingCount(), 5);
  EXPECT_FALSE(made[5]);  // the sixth was destroyed
  EXPECT_EQ(made[4]->GetTransform().Parent(), pool_->PoolParent());
  EXPECT_EQ(pool_->Get(), made[4].Get());
}

TEST_F(SceneObjectPoolTest, ASecondReleaseIsRefusedEvenWhenThePoolIsFull) {
  pool_->Regist(templateObject_, 1);
  const engine::Handle<engine::SceneObject> coin(pool_->Get());
  pool_->Release(coin.Get());
  // The pool is full with this very coin. The check for a repeat must come before the one for the
  // cap, or the waiting coin would be destroyed as surplus while still in the pool.
  pool_->Release(coin.Get());
  harness_.Step();
  ASSERT_TRUE(coin);  // still alive: the duplicate did not count as an overflow
  EXPECT_EQ(pool_->WaitingCount(), 1);
  // The refusal leaves no such line in the log, even with warnings let through.
  EXPECT_EQ(CountLog("Can not release one element two times: Coin"), 0);
  EXPECT_EQ(pool_->Get(), coin.Get());
  EXPECT_NE(pool_->Get(), coin.Get());  // handed out once only
}

TEST_F(SceneObjectPoolTest, EngineObjectPoolKeepsUpToItsLimit) {
  // With a limit of 2, made[0] and made[1] wait and made[2] is destroyed. The repeated made[0] is
  // refused, Get takes made[1], and ReleaseAll then finds only made[0] to destroy.
  EngineObjectPool pool(templateObject_, 2);
  std::vector<engine::Handle<engine::SceneObject>> made;
  for (int i = 0; i < 3; ++i) {
    made.emplace_back(pool.Get());
  }
  for (const auto& object : made) {
    pool.Release(object.Get());
  }
  pool.Release(made[0].Get());
  EXPECT_EQ(CountLog("Can not release one element two times"), 0);
  harness_.Step();
  EXPECT_EQ(pool.WaitingCount(), 2);
  EXPECT_FALSE(made[2]);
  EXPECT_EQ(pool.Get(), made[1].Get());
  pool.ReleaseAll();
  harness_.Step();
  EXPECT_FALSE(made[0]);
  EXPECT_TRUE(made[1]);  // handed out, not the pool's to destroy
}

}  // namespace
}  // namespace client
