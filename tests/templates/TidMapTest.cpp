// The tid map under a data set's worth of records: growth past many table sizes, tids that
// crowd one probe run, order kept across replacements, and found values that stay in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "templates/TidMap.h"

namespace client {
namespace {

TEST(TidMapTest, FindsEveryTidInFileOrderAcrossGrowth) {
  TidMap<std::string> map;
  std::vector<std::int32_t> tids;
  // Runs of neighbours, negatives, extremes and multiples of large powers of two, which share
  // low bits and so meet in the table.
  for (std::int32_t i = 0; i < 3000; ++i) {
    tids.push_back(i % 2 == 0 ? i : -i);
    tids.push_back(i * 65536 + 7);
  }
  tids.push_back(INT32_MAX);
  tids.push_back(INT32_MIN);
  const std::string* first = nullptr;
  for (const std::int32_t tid : tids) {
    ASSERT_TRUE(map.Add(tid, std::to_string(tid))) << tid;
    if (first == nullptr) first = map.Find(tid);
  }
  EXPECT_EQ(map.Keys(), tids);
  EXPECT_EQ(map.Size(), tids.size());
  EXPECT_EQ(first, map.Find(tids.front())) << "a found value moved while the map grew";
  for (const std::int32_t tid : tids) {
    const std::string* value = map.Find(tid);
    ASSERT_NE(value, nullptr) << tid;
    EXPECT_EQ(*value, std::to_string(tid));
  }
  // A known tid is refused wherever its probe chain put it, and keeps its value.
  for (const std::int32_t tid : tids) {
    ASSERT_FALSE(map.Add(tid, "again")) << tid;
  }
  EXPECT_EQ(map.Size(), tids.size());
  EXPECT_EQ(*map.Find(tids.back()), std::to_string(tids.back()));
  for (const std::int32_t absent : {1, 3, 65536, -65536 * 3, 3000 * 65536 + 7}) {
    EXPECT_FALSE(map.Contains(absent)) << absent;
    EXPECT_EQ(map.Find(absent), nullptr) << absent;
  }
}

TEST(TidMapTest, ReplacingKeepsThePlaceAndAddingRefusesAKnownTid) {
  TidMap<std::string> map;
  map.Reserve(4);
  map.Set(9, "a");
  map.Set(-2, "b");
  map.Set(5, "c");
  map.Set(-2, "B");
  EXPECT_FALSE(map.Add(9, "z"));
  EXPECT_EQ(map.Keys(), (std::vector<std::int32_t>{9, -2, 5}));
  std::vector<std::string> seen;
  map.ForEach([&seen](std::int32_t tid, const std::string& value) { seen.push_back(std::to_string(tid) + value); });
  EXPECT_EQ(seen, (std::vector<std::string>{"9a", "-2B", "5c"}));
  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Find(9), nullptr);
  map.Set(9, "again");
  EXPECT_EQ(*map.Find(9), "again");
}

}  // namespace
}  // namespace client
