/*
 * Drives the model cache through its singleton inside a stepped test scene. Each test starts with
 * a fresh cache, hands it scene objects that carry probe components, then checks what was kept,
 * handed back or destroyed. Two stores are covered: models queued by id, with a limit and an age
 * sweep, and bare entity objects kept for reuse. Time moves only when the harness is stepped, so
 * ages and sweep gaps are exact frame counts.
 */
#include <gtest/gtest.h>

#include "assets/IRecyclable.h"
#include "assets/ResCacheMan.h"
#include "engine/Engine.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

// Leaves DestroyOnRecycle at its default, so the probe stays on a recycled object and its count
// can still be read there.
class RecycleProbe : public engine::Component, public IRecyclable {
 public:
  void OnRecycle() override { ++recycled; }
  int recycled = 0;
};

// Stands for a component that must not outlive recycling: its true answer makes the cache strip it
// from a bare entity object.
class MotorProbe : public engine::Component, public IRecyclable {
 public:
  void OnRecycle() override {}
  bool DestroyOnRecycle() const override { return true; }
};

class ResCacheManTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An instance left by another test would bring along its models, its limit and its last sweep,
    // on which the frame counts below depend.
    ResCacheMan::ClearInstance();
    cache_ = &ResCacheMan::Instance();
    cache_->Init();
  }
  // Runs before the fixture's members are destroyed, so the cache is cleared while the harness
  // still exists.
  void TearDown() override { ResCacheMan::ClearInstance(); }
  engine::SceneObject* Model(const std::string& name) {
    engine::SceneObject& go = harness_.CreateObject(name);
    go.AddComponent<RecycleProbe>();
    // Position and scale differ from the defaults, so the reset to 0 and 1 on caching is visible.
    go.GetTransform().SetLocalPosition({3, 4, 5});
    go.GetTransform().SetLocalScale({2, 2, 2});
    return &go;
  }
  // Accepts both stages of destruction: the object no longer resolves through a handle, or it does
  // and is marked to go. The null test comes first, so the mark is read only on an object that
  // still resolves.
  static bool Gone(engine::SceneObject* go) {
    return engine::Handle<engine::SceneObject>(go).IsNull() || go->IsPendingDestroy();
  }

  support::FrameHarness harness_;
  ResCacheMan* cache_ = nullptr;
};

TEST_F(ResCacheManTest, ModelsWaitUnderTheInactiveRootAndComeBackOldestFirst) {
  ASSERT_NE(cache_->CacheRoot(), nullptr);
  EXPECT_EQ(cache_->CacheRoot()->GetSceneObject().Name(), "ResourceCache");
  EXPECT_FALSE(cache_->CacheRoot()->GetSceneObject().ActiveSelf());

  engine::SceneObject* first = Model("HeroA");
  engine::SceneObject* second = Model("HeroB");
  cache_->AddResToCache(7, first);
  cache_->AddResToCache(7, second);
  EXPECT_EQ(cache_->CurCacheCount(), 2);
  EXPECT_EQ(first->GetTransform().Parent(), cache_->CacheRoot());
  EXPECT_EQ(first->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(first->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(first->GetComponent<RecycleProbe>()->recycled, 1);
  EXPECT_FALSE(first->ActiveInHierarchy());

  CacheItem item;
  // A miss answers false and leaves the item without a model.
  EXPECT_FALSE(cache_->FetchResFromCache(8, item));
  EXPECT_TRUE(item.Model.IsNull());
  ASSERT_TRUE(cache_->FetchResFromCache(7, item));
  EXPECT_EQ(item.Model.Get(), first);
  ASSERT_TRUE(cache_->FetchResFromCache(7, item));
  EXPECT_EQ(item.Model.Get(), second);
  // Taking the last model of an id drops the id as well, so no empty queue is counted.
  EXPECT_FALSE(cache_->FetchResFromCache(7, item));
  EXPECT_EQ(cache_->CachedIdCount(), 0u);
  EXPECT_EQ(cache_->CurCacheCount(), 0);
}

TEST_F(ResCacheManTest, TheLimitReplacesWithinAnIdButNewIdsAreAlwaysAdded) {
  cache_->MaxCacheCount = 2;
  engine::SceneObject* a1 = Model("A1");
  engine::SceneObject* a2 = Model("A2");
  engine::SceneObject* a3 = Model("A3");
  cache_->AddResToCache(1, a1);
  cache_->AddResToCache(1, a2);
  cache_->AddResToCache(1, a3);  // at the limit: A1, the oldest of id 1, goes
  EXPECT_TRUE(Gone(a1));
  EXPECT_EQ(cache_->CachedCountOf(1), 2u);
  EXPECT_EQ(cache_->CurCacheCount(), 2);
  cache_->AddResToCache(2, Model("B1"));  // a new id is added over the limit
  EXPECT_EQ(cache_->CurCacheCount(), 3);
  EXPECT_FALSE(Gone(a2));

  // After a cleanup the cache takes MaxCacheCount models again before it replaces.
  cache_->Cleanup();
  EXPECT_TRUE(Gone(a2));
  EXPECT_EQ(cache_->CurCacheCount(), 0);
  // The limit matters for C2, whose id is already known. With the count back at 0 it is the second
  // of two and C1 stays; had the count stayed at 3, C2 would have pushed C1 out.
  engine::SceneObject* c1 = Model("C1");
  cache_->AddResToCache(1, c1);
  cache_->AddResToCache(1, Model("C2"));
  EXPECT_FALSE(Gone(c1));
  EXPECT_EQ(cache_->CurCacheCount(), 2);
}

TEST_F(ResCacheManTest, WithCachingOffModelsAreRecycledAndDestroyedAtOnce) {
  cache_->MaxCacheCount = 0;
  engine::SceneObject* model = Model("Hero");
  // Fetched up front, because the model already counts as gone when the probe is read.
  RecycleProbe* probe = model->GetComponent<RecycleProbe>();
  cache_->AddResToCache(1, model);
  EXPECT_EQ(probe->recycled, 1);
  EXPECT_TRUE(Gone(model));
  EXPECT_EQ(cache_->CurCacheCount(), 0);
  // A null model is ignored and leaves no entry for its id.
  cache_->AddResToCache(1, nullptr);
  EXPECT_EQ(cache_->CachedIdCount(), 0u);
}

TEST_F(ResCacheManTest, TheSweepRunsEvery601FramesAndDestroysAtMostFiveExpiredModels) {
  std::vector<engine::SceneObject*> models;
  for (int i = 0; i < 7; ++i) {
    models.push_back(Model("M" + std::to_string(i)));
    // Models 0 to 3 go under id 0 and 4 to 6 under id 1, so five removals in one sweep have to
    // cross from one id to the other.
    cache_->AddResToCache(i < 4 ? 0 : 1, models.back());
  }
  harness_.Step();
  EXPECT_TRUE(cache_->TickStep());  // the first sweep runs at once; nothing is old yet
  EXPECT_EQ(cache_->CurCacheCount(), 7);
  // The gap is counted in frames, not in calls of TickStep: after a sweep at frame n, frame n+600
  // is refused and n+601 sweeps again.
  harness_.Step(600);  // 20 s at 30 frames a second
  EXPECT_FALSE(cache_->TickStep());
  harness_.Step();
  EXPECT_TRUE(cache_->TickStep());
  // All seven are 601 / 30 = 20.03 s old by now, yet one sweep takes five; the other two wait for
  // the next.
  EXPECT_EQ(cache_->CurCacheCount(), 2);
  int destroyed = 0;
  for (engine::SceneObject* m : models) destroyed += Gone(m) ? 1 : 0;
  EXPECT_EQ(destroyed, 5);
  harness_.Step(601);
  EXPECT_TRUE(cache_->TickStep());
  EXPECT_EQ(cache_->CurCacheCount(), 0);
  EXPECT_EQ(cache_->CachedIdCount(), 0u);
}

TEST_F(ResCacheManTest, OnlyModelsOlderThanTwentySecondsExpire) {
  harness_.Step();
  EXPECT_TRUE(cache_->TickStep());
  engine::SceneObject* old = Model("Old");
  cache_->AddResToCache(1, old);
  // The sweep comes 3 + 599 = 602 frames after the first one, so it is due. By then the old model
  // is 602 / 30 = 20.07 s old and the young one 599 / 30 = 19.97 s.
  harness_.Step(3);  // 0.1 s
  engine::SceneObject* young = Model("Young");
  cache_->AddResToCache(1, young);
  harness_.Step(599);  // the young one is a frame short of 20 s old, the old one just over
  EXPECT_TRUE(cache_->TickStep());
  EXPECT_TRUE(Gone(old));
  EXPECT_FALSE(Gone(young));
  EXPECT_EQ(cache_->CurCacheCount(), 1);
}

TEST_F(ResCacheManTest, BareEntityObjectsAreRecycledWithoutTheirMotors) {
  engine::SceneObject* fresh = cache_->GetEntityBaseRes();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetTransform().Parent(), nullptr);
  fresh->AddComponent<RecycleProbe>();
  fresh->AddComponent<MotorProbe>();
  fresh->GetTransform().SetPosition({5, 0, 5});
  fresh->GetTransform().SetLocalScale({3, 3, 3});
  cache_->RecycleEntityBaseRes(fresh);
  // A null object is ignored: the count below stays at 1.
  cache_->RecycleEntityBaseRes(nullptr);
  EXPECT_EQ(cache_->RecycledBaseResCount(), 1u);
  EXPECT_EQ(fresh->GetTransform().Parent(), cache_->CacheRoot());
  EXPECT_EQ(fresh->GetComponent<RecycleProbe>()->recycled, 1);
  EXPECT_EQ(fresh->GetComponent<MotorProbe>(), nullptr);

  engine::SceneObject* reused = cache_->GetEntityBaseRes();
  EXPECT_EQ(reused, fresh);
  EXPECT_EQ(reused->GetTransform().Parent(), nullptr);
  EXPECT_EQ(reused->GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_EQ(reused->GetTransform().LocalScale(), glm::vec3(1.0f));
  // The only pooled object was handed out above, so this call has to supply another one.
  EXPECT_NE(cache_->GetEntityBaseRes(), fresh);
}

}  // namespace
}  // namespace client
