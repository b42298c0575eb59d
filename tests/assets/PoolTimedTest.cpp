/*
 * Tests pools whose entries have a limited life, counted down by TimedPoolManager's LateTick. One
 * kind hands out whatever waits in it; the other keeps one element per key and leaves it in place
 * on Get. An accepted element goes to the pool hook, and an expired, refused or cleared one to the
 * delete hook. Both kinds are obtained from the manager, and time moves only when a test calls
 * LateTick, so a life can be checked at its exact end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/TimedPoolManager.h"

namespace client {
namespace {

using Item = std::shared_ptr<std::string>;

Item Make(const char* name) { return std::make_shared<std::string>(name); }

// Records the names passed to each hook, in order. The callbacks hold a pointer to this object, so
// it must outlive the pools that use them.
struct Hooks {
  std::vector<std::string> pooled;
  std::vector<std::string> deleted;
  EngineTimedPool<Item>::Callback OnPool() {
    return [this](Item& item) { pooled.push_back(*item); };
  }
  EngineTimedPool<Item>::Callback OnDelete() {
    return [this](Item& item) { deleted.push_back(*item); };
  }
};

class TimedPoolTest : public ::testing::Test {
 protected:
  void TearDown() override { TimedPoolManager::ClearInstance(); }
  Hooks hooks_;
};

TEST_F(TimedPoolTest, PoolEntrySurvivesItsExactLifeAndGoesAfter) {
  auto pool = TimedPoolManager::Instance().GetEngineTimedPool<Item>(4, 1.0f, hooks_.OnPool(), hooks_.OnDelete());
  pool->Pool(Make("a"));
  TimedPoolManager::Instance().LateTick(1.0f);  // life exactly 0: kept
  EXPECT_EQ(pool->Count(), 1);
  // The life falls from 0 to -0.01, and only now does the entry go; the dict tested below already
  // drops its entry at 0.
  TimedPoolManager::Instance().LateTick(0.01f);
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(hooks_.deleted, (std::vector<std::string>{"a"}));
}

TEST_F(TimedPoolTest, FullPoolHandsTheObjectStraightToTheDeleteHook) {
  auto pool = TimedPoolManager::Instance().GetEngineTimedPool<Item>(1, 5.0f, hooks_.OnPool(), hooks_.OnDelete());
  pool->Pool(Make("kept"));
  // The single place is taken, so this object never reaches the pool hook and is deleted at once.
  pool->Pool(Make("extra"));
  EXPECT_EQ(hooks_.pooled, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(hooks_.deleted, (std::vector<std::string>{"extra"}));
  EXPECT_EQ(*pool->Get(), "kept");
  EXPECT_EQ(pool->Get(), nullptr);
}

TEST_F(TimedPoolTest, DictEntryLivesWhileUsedAndGoesAtItsExactLife) {
  // The first argument is 0, yet the dict accepts both entries.
  auto dict = TimedPoolManager::Instance().GetEngineTimedDict<Item>(0, 1.0f, hooks_.OnPool(), hooks_.OnDelete());
  dict->Pool("used", Make("used"));
  dict->Pool("idle", Make("idle"));
  TimedPoolManager::Instance().LateTick(0.75f);
  // After 0.75 both lives stand at 0.25, and this Get puts "used" back to 1. The next 0.25 ends
  // "idle" and leaves "used" at 0.75. These steps are exact in binary floating point, so the
  // comparison with 0 is reliable.
  ASSERT_NE(dict->Get("used"), nullptr);  // life restarts at 1
  TimedPoolManager::Instance().LateTick(0.25f);  // idle reaches exactly 0 and goes
  EXPECT_EQ(hooks_.deleted, (std::vector<std::string>{"idle"}));
  EXPECT_EQ(*dict->Get("used"), "used");
  TimedPoolManager::Instance().LateTick(1.0f);
  EXPECT_EQ(dict->Count(), 0);
  EXPECT_EQ(dict->Get("used"), nullptr);
}

TEST_F(TimedPoolTest, DictHandsARefusedElementToTheDeleteHook) {
  auto dict = TimedPoolManager::Instance().GetEngineTimedDict<Item>(0, 1.0f, hooks_.OnPool(), hooks_.OnDelete());
  const Item first = Make("first");
  dict->Pool("key", first);
  dict->Pool("key", first);  // the same object again: nothing changes
  // A different object under a key in use is refused and deleted; the first one keeps its place.
  dict->Pool("key", Make("second"));
  EXPECT_EQ(hooks_.pooled, (std::vector<std::string>{"first"}));
  EXPECT_EQ(hooks_.deleted, (std::vector<std::string>{"second"}));
  EXPECT_EQ(dict->Get("key"), first);
}

TEST_F(TimedPoolTest, ReleasedPoolIsClearedUnregisteredAndInert) {
  auto pool = TimedPoolManager::Instance().GetEngineTimedPool<Item>(4, 1.0f, hooks_.OnPool(), hooks_.OnDelete());
  pool->Pool(Make("a"));
  EXPECT_EQ(TimedPoolManager::Instance().RegisteredCount(), 1);
  // Releasing clears the pool through the delete hook and ends its registration. The caller's
  // pointer remains usable, but the pool then takes nothing in and gives nothing out.
  TimedPoolManager::Instance().ReleasePool(pool);
  EXPECT_EQ(TimedPoolManager::Instance().RegisteredCount(), 0);
  EXPECT_EQ(hooks_.deleted, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(pool->IsValid());
  pool->Pool(Make("b"));
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(pool->Get(), nullptr);
}

}  // namespace
}  // namespace client

namespace client {
namespace {

TEST(TimedPoolReentryTest, DeleteHooksMayPoolIntoTheSamePoolDuringATick) {
  std::vector<std::string> deleted;  // outlives the pools, whose end runs the hooks
  bool repool = true;
  // Both pointers are declared before they are assigned because the hooks capture them by
  // reference and pool into them later.
  std::shared_ptr<EngineTimedPool<Item>> pool;
  std::shared_ptr<EngineTimedDict<Item>> dict;
  pool = TimedPoolManager::Instance().GetEngineTimedPool<Item>(8, 1.0f, {}, [&](Item& item) {
    deleted.push_back(*item);
    if (repool && *item == "a") {
      pool->Pool(Make("reborn"));
    }
  });
  dict = TimedPoolManager::Instance().GetEngineTimedDict<Item>(0, 1.0f, {}, [&](Item& item) {
    deleted.push_back(*item);
    if (repool) {
      dict->Pool("k", Make("again"));  // the same key, while its old entry goes
    }
  });
  for (const char* name : {"a", "b", "c"}) {
    pool->Pool(Make(name));
  }
  dict->Pool("k", Make("d"));
  // One tick of 2 ends every life of 1. The entries pooled by the hooks meanwhile are not aged by
  // that same tick, so "reborn" and "again" are still there afterwards.
  TimedPoolManager::Instance().LateTick(2.0f);
  // Deleting what is left at the end runs the hooks once more, and they must not refill the pools
  // then.
  repool = false;
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_EQ(*pool->Get(), "reborn");
  EXPECT_EQ(*dict->Get("k"), "again");
  TimedPoolManager::ClearInstance();
}

// The manager walks its pools from a list it keeps between frames; a hook that ticks the manager
// again must not pull that list from under the walk in progress.
TEST(TimedPoolReentryTest, AHookMayTickTheManagerAgainDuringATick) {
  std::vector<std::string> deleted;
  bool nested = false;
  auto first = TimedPoolManager::Instance().GetEngineTimedPool<Item>(4, 1.0f, {}, [&](Item& item) {
    deleted.push_back(*item);
    if (!nested) {
      // Set before the nested tick, so the hook starts only one.
      nested = true;
      // This inner walk also reaches the second pool and deletes "b". When the outer walk gets
      // there it finds nothing left, so "b" is recorded once.
      TimedPoolManager::Instance().LateTick(2.0f);
    }
  });
  auto second = TimedPoolManager::Instance().GetEngineTimedPool<Item>(4, 1.0f, {}, [&](Item& item) {
    deleted.push_back(*item);
  });
  first->Pool(Make("a"));
  second->Pool(Make("b"));
  TimedPoolManager::Instance().LateTick(2.0f);
  EXPECT_TRUE(nested);
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));
  // Both walks are over: the next frame ticks every pool once more.
  second->Pool(Make("c"));
  TimedPoolManager::Instance().LateTick(2.0f);
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "c"}));
  TimedPoolManager::ClearInstance();
}

}  // namespace
}  // namespace client
