/*
 * Follows objects through an object pool: creation by a factory, handing out, reset on return, and
 * release when the pool is full, the reset fails or the pool is gone. Numbered probes write each
 * reset and release into a journal, which the tests compare with the pool's own counters. The last
 * test does the same with a wrapper that runs caller-supplied actions on a plain value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/PooledObjectWrapper.h"

namespace client {
namespace {

// Records what the pool does to each object, by serial number.
struct Journal {
  std::vector<int> resets;
  std::vector<int> releases;
};

// Keeps a plain pointer to the journal, so the journal must outlive each probe, including those
// still in a pool.
class Probe : public PooledObject {
 public:
  Probe(Journal* journal, int serial) : journal_(journal), serial_(serial) {}
  void OnResetState() override {
    // Noted before the throw, so a failed reset appears in the journal too.
    journal_->resets.push_back(serial_);
    if (failReset) {
      throw std::runtime_error("cannot reset");
    }
  }
  void OnReleaseResources() override { journal_->releases.push_back(serial_); }
  int serial() const { return serial_; }
  bool failReset = false;

 private:
  Journal* journal_;
  int serial_;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  // Serial numbers follow the order of creation, starting at 1. The factory captures the fixture,
  // which outlives the pools local to each test.
  ObjectPool<Probe>::Factory Factory() {
    return [this] { return std::make_unique<Probe>(&journal_, next_++); };
  }
  Journal journal_;
  int next_ = 1;
};

// The pool starts with 1 and 2. Handing out 1 makes 3, and handing out 2 makes 4, so two objects
// are waiting each time, four have been created, and no request found the pool empty.
TEST_F(ObjectPoolTest, HandsOutTheOldestAndRefillsToTheMinimum) {
  ObjectPool<Probe> pool(2, 3, Factory());
  EXPECT_EQ(pool.WaitingCount(), 2);
  auto first = pool.GetObject();
  EXPECT_EQ(first->serial(), 1);
  EXPECT_EQ(pool.WaitingCount(), 2);  // one more made at once
  auto second = pool.GetObject();
  EXPECT_EQ(second->serial(), 2);
  const ObjectPoolDiagnostics& d = pool.Diagnostics();
  EXPECT_EQ(d.PoolObjectHitCount, 2);
  EXPECT_EQ(d.PoolObjectMissCount, 0);
  EXPECT_EQ(d.TotalInstancesCreated, 4);
  EXPECT_EQ(d.TotalLiveInstancesCount(), 4);
}

// With a minimum of 0 nothing is made ahead, so the four requests are all misses. On return, 1 and
// 2 are reset and fill the pool; 3 and 4 find it full and are released without a reset.
TEST_F(ObjectPoolTest, ReturnsResetUntilFullThenReleaseEachOverflowOnce) {
  ObjectPool<Probe> pool(0, 2, Factory());
  std::vector<ObjectPool<Probe>::Handle> out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(pool.GetObject());
  }
  EXPECT_EQ(pool.Diagnostics().PoolObjectMissCount, 4);
  out.clear();  // returns 1, 2, 3, 4 in order
  EXPECT_EQ(pool.WaitingCount(), 2);
  EXPECT_EQ(journal_.resets, (std::vector<int>{1, 2}));
  EXPECT_EQ(journal_.releases, (std::vector<int>{3, 4}));
  const ObjectPoolDiagnostics& d = pool.Diagnostics();
  EXPECT_EQ(d.ReturnedToPoolCount, 2);
  EXPECT_EQ(d.PoolOverflowCount, 2);
  EXPECT_EQ(d.TotalInstancesDestroyed, 2);
  EXPECT_EQ(d.ReturnedToPoolByRessurectionCount, 0);
  EXPECT_EQ(pool.GetObject()->serial(), 1);  // reused, oldest first
}

TEST_F(ObjectPoolTest, AFailedResetReleasesTheObjectInsteadOfQueueingIt) {
  ObjectPool<Probe> pool(0, 5, Factory());
  auto handle = pool.GetObject();
  handle->failReset = true;
  // Dropping the handle starts the return to the pool. The exception from the reset must not
  // escape here; it is counted, and the object is released.
  handle.reset();
  EXPECT_EQ(pool.WaitingCount(), 0);
  EXPECT_EQ(pool.Diagnostics().ObjectResetFailedCount, 1);
  EXPECT_EQ(journal_.releases, (std::vector<int>{1}));
}

TEST_F(ObjectPoolTest, ZeroMinimumPoolStartsEmptyAndKeepsAtMostItsMaximum) {
  ObjectPool<Probe> pool(0, 1, Factory());
  EXPECT_EQ(pool.WaitingCount(), 0);
  auto a = pool.GetObject();
  auto b = pool.GetObject();
  a.reset();
  b.reset();
  EXPECT_EQ(pool.WaitingCount(), 1);
}

// Object 1 is handed out and 2 is made to replace it. The handle must notice that its pool is gone
// and release 1 directly, without a reset, since there is no queue to return to.
TEST_F(ObjectPoolTest, AHandleThatOutlivesItsPoolReleasesItsObject) {
  ObjectPool<Probe>::Handle survivor;
  {
    ObjectPool<Probe> pool(1, 2, Factory());
    survivor = pool.GetObject();
  }
  // The pool released what it kept (serial 2) when it went.
  EXPECT_EQ(journal_.releases, (std::vector<int>{2}));
  survivor.reset();
  EXPECT_EQ(journal_.releases, (std::vector<int>{2, 1}));
  EXPECT_TRUE(journal_.resets.empty());
}

TEST(ObjectPoolLimits, BadLimitsAreRefusedWithTheirMessages) {
  struct Case {
    int minimum;
    int maximum;
    std::string message;
  };
  const Case cases[] = {
      {-1, 5, "Minimum pool size must be greater or equals to zero."},
      {0, 0, "Maximum pool size must be greater than zero."},
      {3, 2, ""},
  };
  for (const Case& c : cases) {
    try {
      // No factory is passed; the refusal has to come from the constructor itself. Another
      // exception type would not be caught below and would fail the test.
      ObjectPool<PooledObjectWrapper<int>> pool(c.minimum, c.maximum);
      ADD_FAILURE() << "accepted " << c.minimum << ", " << c.maximum;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// The pool holds one wrapper at most. The first wrapper is reused as again and keeps the actions
// set on it, so its reset clears kept when it returns, and the pool's end records first: with
// nothing after it. The second finds the pool full and is released without a reset, so its value
// is still there to be recorded.
TEST(PooledObjectWrapperTest, RunsItsActionsOnTheWrappedValue) {
  std::vector<std::string> released;  // outlives the pool, whose end releases what it keeps
  {
    ObjectPool<PooledObjectWrapper<std::string>> pool(0, 1);
    auto handle = pool.GetObject();
    handle->InternalResource = "payload";
    handle->WrapperResetStateAction = [](std::string& s) { s.clear(); };
    handle->WrapperReleaseResourcesAction = [&](std::string& s) { released.push_back("first:" + s); };
    handle.reset();
    auto again = pool.GetObject();
    EXPECT_EQ(again->InternalResource, "");  // reset on its way back
    auto other = pool.GetObject();           // pool empty: a second wrapper
    other->InternalResource = "second";
    other->WrapperReleaseResourcesAction = [&](std::string& s) { released.push_back("other:" + s); };
    again->InternalResource = "kept";
    again.reset();  // queued
    other.reset();  // pool full: released at once
    EXPECT_EQ(released, (std::vector<std::string>{"other:second"}));
    EXPECT_EQ(pool.Diagnostics().PoolOverflowCount, 1);
  }
  EXPECT_EQ(released, (std::vector<std::string>{"other:second", "first:"}));
}

}  // namespace
}  // namespace client
