/*
 * Checks the scene helpers of Util against a small object tree built anew for each test, and the
 * device and random helpers against the harness's engine. The harness makes the objects and the
 * fixture keeps plain pointers to them, which must not be followed once an object is destroyed;
 * the destroying test therefore watches through handles. The tree helpers accept a null object and
 * then do nothing or yield null.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Util.h"
#include "engine/Handle.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

// Root
//   Body
//     Hand
//       Sword
//   Sword        (a direct child with the same name as a deeper one)
//   Hidden       (inactive)
class UtilSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = &harness_.CreateObject("Root");
    body_ = &harness_.CreateObject("Body", &root_->GetTransform());
    hand_ = &harness_.CreateObject("Hand", &body_->GetTransform());
    deepSword_ = &harness_.CreateObject("Sword", &hand_->GetTransform());
    sword_ = &harness_.CreateObject("Sword", &root_->GetTransform());
    hidden_ = &harness_.CreateObject("Hidden", &root_->GetTransform());
    hidden_->SetActive(false);
  }
  support::FrameHarness harness_;
  engine::SceneObject* root_ = nullptr;
  engine::SceneObject* body_ = nullptr;
  engine::SceneObject* hand_ = nullptr;
  engine::SceneObject* deepSword_ = nullptr;
  engine::SceneObject* sword_ = nullptr;
  engine::SceneObject* hidden_ = nullptr;
};

// A dot names the object itself and two dots its parent, so the root, which has none, yields null.
// Without recursion the search stops at direct children: Hand, two levels down, needs the flag.
// Inactive objects are found too.
TEST_F(UtilSceneTest, FindChildDirect) {
  struct Case {
    const char* name;
    bool recursive;
    engine::SceneObject* expected;
  };
  const Case cases[] = {
      {".", false, root_},
      {"Sword", false, sword_},
      {"Sword", true, deepSword_},  // Body's subtree is searched before the next sibling
      {"Hand", true, hand_},
      {"Hidden", false, hidden_},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Util::FindChildDirect(root_, c.name, c.recursive), c.expected) << c.name << c.recursive;
  }
  EXPECT_EQ(Util::FindChildDirect(root_, "Hand", false), nullptr);
  EXPECT_EQ(Util::FindChildDirect(root_, "..", false), nullptr);
  EXPECT_EQ(Util::FindChildDirect(hand_, "..", false), body_);
  EXPECT_EQ(Util::FindChildDirect(nullptr, ".", false), nullptr);
}

TEST_F(UtilSceneTest, SetLayerRecursivelyAndDestroyChildren) {
  Util::SetLayerRecursively(body_, 9);
  EXPECT_EQ(body_->Layer(), 9);
  EXPECT_EQ(deepSword_->Layer(), 9);
  // The layer goes down Body's subtree; this Sword is Body's sibling and keeps its own.
  EXPECT_NE(sword_->Layer(), 9);
  Util::SetLayerRecursively(nullptr, 9);

  const engine::Handle<engine::SceneObject> body(body_), sword(sword_), hidden(hidden_);
  // The flag says whether inactive children go as well, and the last argument is one child to
  // spare. That leaves Body as the one child to be destroyed here.
  Util::DestroyChildren(&root_->GetTransform(), false, sword_);
  // The handles are read after a frame step, so the destruction need not be immediate.
  harness_.Step();
  EXPECT_FALSE(body);
  EXPECT_TRUE(sword);   // the exception
  EXPECT_TRUE(hidden);  // inactive, and inactive ones were not included
  Util::DestroyChildren(&root_->GetTransform(), true, nullptr);
  harness_.Step();
  EXPECT_FALSE(sword);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(root_->GetTransform().ChildCount(), 0u);
  Util::DestroyChildren(nullptr, true, nullptr);
}

TEST_F(UtilSceneTest, DeviceQueriesAndRandomFollowTheEngine) {
  harness_.Engine().GetSystemInfo().batteryLevel = 0.25f;
  harness_.Engine().GetSystemInfo().batteryStatus = engine::BatteryStatus::Charging;
  harness_.Engine().GetApplication().SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_FLOAT_EQ(Util::GetBatteryLevel(), 0.25f);
  EXPECT_EQ(Util::GetBatteryStatus(), engine::BatteryStatus::Charging);
  EXPECT_EQ(Util::GetNetworkStatus(), engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The engine's seeded source: the same seed gives the same draws.
  harness_.Engine().GetRandom().InitState(7);
  const int first = Util::Random(0, 1000);
  const float second = Util::Random(0.0f, 1.0f);
  harness_.Engine().GetRandom().InitState(7);
  // The draws are repeated in the same order, int then float, since both take from the one seeded
  // source.
  EXPECT_EQ(Util::Random(0, 1000), first);
  EXPECT_EQ(Util::Random(0.0f, 1.0f), second);
}

}  // namespace
}  // namespace client
