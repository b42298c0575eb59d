/*
 * Checks two kinds of shared object: a component found or created on demand, and waits that many
 * routines can use at once. The singleton has to follow the scene, so the tests destroy its object
 * at once, at the end of a frame, or along with the whole engine, and then ask again. The wait
 * tests compare identities with sharing on and off, and then time one shared wait used twice in a
 * row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/scene/ComponentSingleton.h"
#include "core/scene/Yielders.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "support/FrameHarness.h"

namespace {

// The type name matters: an instance made on demand sits on an object called "FxCache", which the
// first test looks up.
class FxCache : public engine::Component, public client::ComponentSingleton<FxCache> {
 public:
  bool TicksEachFrame() const override { return false; }
};

// Counts the frames a routine spends in one shared timed wait.
class Waiter : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  // The list is taken by reference and written after each suspension, so it must outlive the
  // routine.
  engine::Routine WaitTwice(std::vector<int>& frames) {
    co_await *client::Yielders::GetWaitForSeconds(0.2f);
    frames.push_back(GetEngine().GetTime().FrameCount());
    co_await *client::Yielders::GetWaitForSeconds(0.2f);
    frames.push_back(GetEngine().GetTime().FrameCount());
  }
};

}  // namespace

TEST(ComponentSingleton, FindsTheSceneComponentOrMakesOneNamedAfterTheType) {
  support::FrameHarness h;
  auto& placed = h.CreateObject("Managers").AddComponent<FxCache>();
  EXPECT_EQ(FxCache::Instance(), &placed);
  EXPECT_EQ(FxCache::Instance(), &placed);

  engine::Object::DestroyImmediate(&placed.GetSceneObject());
  // Asking whether there is an instance must not create one, unlike Instance.
  EXPECT_FALSE(FxCache::HasInstance());
  FxCache* made = FxCache::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSceneObject().Name(), "FxCache");
  EXPECT_EQ(h.Find("FxCache"), &made->GetSceneObject());

  // An object destroyed at the end of the frame is not handed out in the meantime.
  engine::Object::Destroy(&made->GetSceneObject());
  FxCache* next = FxCache::Instance();
  ASSERT_NE(next, nullptr);
  // The old object still exists until the frame ends, so this compares two distinct objects.
  EXPECT_NE(next, made);
  // Lets the pending destruction happen, which must remove the old object and leave the
  // replacement in place.
  h.Step();
  EXPECT_EQ(FxCache::Instance(), next);
  EXPECT_TRUE(next->IsAlive());
}

TEST(ComponentSingleton, AfterTheEngineIsGoneANewEngineGetsItsOwn) {
  FxCache* first = nullptr;
  {
    support::FrameHarness h;
    first = FxCache::Instance();
    ASSERT_NE(first, nullptr);
  }
  support::FrameHarness h;
  FxCache* second = FxCache::Instance();
  ASSERT_NE(second, nullptr);
  // The first pointer dangles once its engine is gone, and a new object could reuse its address.
  // Ownership by the new engine is therefore checked instead of comparing the two.
  EXPECT_EQ(&second->GetEngine(), &h.Engine());
}

TEST(Yielders, SharedWaitsWhileEnabledAndFreshOnesOtherwise) {
  client::Yielders::Enabled = true;
  const auto first = client::Yielders::GetWaitForSeconds(0.2f);
  EXPECT_EQ(client::Yielders::GetWaitForSeconds(0.2f), first);
  EXPECT_FLOAT_EQ(first->seconds, 0.2f);
  // The cache outlives single tests, so growth is measured from its present size. Adding exactly
  // one entry requires that 0.3 has not been cached before.
  const size_t cached = client::Yielders::CachedWaitCount();
  EXPECT_NE(client::Yielders::GetWaitForSeconds(0.3f), first);
  EXPECT_EQ(client::Yielders::CachedWaitCount(), cached + 1);
  EXPECT_EQ(client::Yielders::EndOfFrame(), client::Yielders::EndOfFrame());

  client::Yielders::Enabled = false;
  EXPECT_NE(client::Yielders::GetWaitForSeconds(0.2f), first);
  EXPECT_NE(client::Yielders::EndOfFrame(), client::Yielders::EndOfFrame());
  EXPECT_EQ(client::Yielders::CachedWaitCount(), cached + 1);
  // The switch is static, so it is turned back on for the tests that follow.
  client::Yielders::Enabled = true;
}

TEST(Yielders, ASharedWaitStillWaitsItsTimeEachUse) {
  support::HarnessOptions options;
  // With frames of 0.1 seconds, a wait of 0.2 takes about two frames, and the ten steps below
  // leave room for both waits.
  options.fixedStep = 0.1f;
  support::FrameHarness h(options);
  auto& waiter = h.CreateObject("waiter").AddComponent<Waiter>();
  std::vector<int> frames;
  waiter.StartRoutine(waiter.WaitTwice(frames));
  h.Step(10);
  ASSERT_EQ(frames.size(), 2u);
  // If the shared wait kept its elapsed time, the second use would end too early and the gap would
  // fall below 2. The upper bound of 3 allows one frame of rounding.
  EXPECT_GE(frames[1] - frames[0], 2);
  EXPECT_LE(frames[1] - frames[0], 3);
}
