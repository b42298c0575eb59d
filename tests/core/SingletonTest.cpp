/*
 * Checks that a lazily made singleton is constructed once under concurrent first use, and that
 * clearing it makes the next use construct a fresh one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/Singleton.h"

namespace client {
namespace {

std::atomic<int> g_constructed{0};

class SlowManager : public Singleton<SlowManager> {
 public:
  SlowManager() {
    ++g_constructed;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widens the window for a second maker
  }
  int value = 0;
};

TEST(SingletonTest, FirstUseFromSeveralThreadsMakesOneInstance) {
  // An instance left by another test would keep the constructor from running, so it is dropped
  // before the count is zeroed.
  SlowManager::ClearInstance();
  g_constructed = 0;
  std::vector<SlowManager*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes its own element of a vector that no longer grows, so no lock is needed.
    threads.emplace_back([&seen, i] { seen[i] = &SlowManager::Instance(); });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(g_constructed.load(), 1);
  for (SlowManager* instance : seen) {
    EXPECT_EQ(instance, seen[0]);
  }
}

TEST(SingletonTest, ClearInstanceDropsItAndTheNextUseMakesAFreshOne) {
  SlowManager::Instance().value = 42;
  EXPECT_TRUE(SlowManager::HasInstance());
  SlowManager::ClearInstance();
  EXPECT_FALSE(SlowManager::HasInstance());
  EXPECT_EQ(SlowManager::Instance().value, 0);
}

}  // namespace
}  // namespace client
