/*
 * Checks that the list pool hands back released vectors last in, first out, emptied but with their
 * storage kept, and that each element type has a stack of its own. The stacks outlive a single
 * test, so the tests either drain them or compare with an earlier count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ListPool.h"

namespace client {
namespace {

TEST(ListPoolTest, LastReleasedListComesBackFirstEmptiedWithItsCapacity) {
  // Lists left by other tests would upset the exact count of 3 below.
  while (ListPool<int>::WaitingCount() > 0) {
    ListPool<int>::Get();
  }
  std::vector<std::vector<int>> lists;
  for (int size : {10, 200, 3000}) {
    lists.push_back(ListPool<int>::Get());
    lists.back().assign(static_cast<std::size_t>(size), size);
  }
  std::vector<const int*> storage;
  for (std::vector<int>& list : lists) {
    // The address is noted before the move; moving a vector hands over its buffer, so the same
    // address must come back from Get.
    storage.push_back(list.data());
    ListPool<int>::Release(std::move(list));
  }
  EXPECT_EQ(ListPool<int>::WaitingCount(), 3u);
  const std::vector<int> last = ListPool<int>::Get();
  EXPECT_TRUE(last.empty());
  EXPECT_GE(last.capacity(), 3000u);
  EXPECT_EQ(last.data(), storage[2]);  // the very list, not a copy
  const std::vector<int> middle = ListPool<int>::Get();
  EXPECT_EQ(middle.data(), storage[1]);
}

TEST(ListPoolTest, EachElementTypeHasItsOwnStack) {
  std::vector<std::string> names = ListPool<std::string>::Get();
  names.push_back("a");
  // Taken as a baseline rather than assumed to be zero, since the test above leaves a list
  // waiting.
  const std::size_t intsBefore = ListPool<int>::WaitingCount();
  ListPool<std::string>::Release(std::move(names));
  EXPECT_EQ(ListPool<int>::WaitingCount(), intsBefore);
  EXPECT_TRUE(ListPool<std::string>::Get().empty());
}

}  // namespace
}  // namespace client
