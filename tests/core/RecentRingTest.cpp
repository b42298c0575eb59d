/*
 * Pins down a fixed-capacity ring whose Push hands out a slot to fill in and which, once full,
 * drops its oldest record for each new one.
 */
#include "core/RecentRing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace client {
namespace {

std::vector<std::string> Kept(const RecentRing<std::string, 3>& ring) {
  std::vector<std::string> kept;
  ring.ForEach([&](const std::string& text) { kept.push_back(text); });
  return kept;
}

TEST(RecentRingTest, KeepsTheLatestRecordsOldestFirst) {
  struct Case {
    int pushed;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {0, {}},
      {2, {"r1", "r2"}},
      {3, {"r1", "r2", "r3"}},
      {4, {"r2", "r3", "r4"}},
      {8, {"r6", "r7", "r8"}},
  };
  for (const Case& c : cases) {
    RecentRing<std::string, 3> ring;
    for (int i = 1; i <= c.pushed; ++i) {
      // The slot may still hold a dropped record's text, so it is overwritten with assign before
      // anything is appended; on the fourth push r4 lands where r1 stood.
      std::string& slot = ring.Push();
      slot.assign("r").append(std::to_string(i));
    }
    EXPECT_EQ(Kept(ring), c.kept) << c.pushed << " pushed";
    EXPECT_EQ(ring.size(), c.kept.size());
    if (!c.kept.empty()) {
      EXPECT_EQ(ring[0], c.kept.front());
    }
  }
}

TEST(RecentRingTest, ANewRecordReusesTheDroppedSlotAndClearForgetsAll) {
  RecentRing<std::string, 2> ring;
  // Reserving 100 characters keeps the short texts below from reallocating, so comparing data()
  // pointers tells whether the slot itself was reused.
  ring.PrepareSlots([](std::string& slot) { slot.reserve(100); });
  ring.Push().assign("first");
  const char* const room = ring[0].data();
  ring.Push().assign("second");
  std::string& third = ring.Push();
  // The slot handed back is the oldest one's, with its room: the caller writes over it.
  EXPECT_EQ(third.data(), room);
  EXPECT_EQ(third, "first");
  third.assign("third");
  EXPECT_EQ(ring[0], "second");
  EXPECT_EQ(ring[1], "third");
  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.Push().assign("again");
  EXPECT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0], "again");
}

}  // namespace
}  // namespace client
