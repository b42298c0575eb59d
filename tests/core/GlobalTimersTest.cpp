/*
 * Checks that the global timers keep frame and late timers apart while removal and reset reach
 * both by id, and that server time is derived from client time and a settable gap. Both parts
 * replace a process-wide clock source with a fixed or hand-moved one and put it back afterwards,
 * so that other tests are not affected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientClock.h"
#include "core/GameClock.h"
#include "core/GlobalTimers.h"

namespace client {
namespace {

// The clock source reads now_ through this, so it is replaced in TearDown while the fixture still
// exists.
class GlobalTimersTest : public ::testing::Test {
 protected:
  void SetUp() override { GameClock::SetSource([this] { return now_; }); }
  void TearDown() override {
    timers_.Clear();
    GameClock::SetSource({});
  }
  double now_ = 0.0;
  GlobalTimers timers_;
};

TEST_F(GlobalTimersTest, LateTimersFireOnlyFromTheLateTick) {
  std::vector<std::string> fired;
  // The late timer is added first, so a single shared list would fire it first and fail the test.
  timers_.AddTimer(0.0f, true, [&] { fired.push_back("late"); }, true);
  timers_.AddTimer(0.0f, true, [&] { fired.push_back("frame"); }, false);
  timers_.TickFrame();
  EXPECT_EQ(fired, (std::vector<std::string>{"frame"}));
  timers_.TickLate();
  EXPECT_EQ(fired, (std::vector<std::string>{"frame", "late"}));
}

TEST_F(GlobalTimersTest, RemoveAndResetFindTheTimerInEitherListAndIgnoreNonPositiveIds) {
  int frameFired = 0;
  int lateFired = 0;
  const int frameId = timers_.AddTimer(2.0f, true, [&] { ++frameFired; }, false);
  const int lateId = timers_.AddTimer(2.0f, true, [&] { ++lateFired; }, true);
  // Neither call may touch a timer for 0 or a negative id; the count of 2 below confirms that
  // nothing was removed.
  for (const int ignored : {0, -5}) {
    timers_.RemoveTimer(ignored);
    timers_.ResetTimer(ignored);
  }
  EXPECT_EQ(timers_.TimerList.GetTimerCount() + timers_.LateTimerList.GetTimerCount(), 2);
  now_ = 1.5;
  timers_.ResetTimer(lateId);  // late timer now due at 3.5; the frame list is unchanged
  now_ = 2.0;
  timers_.TickFrame();
  timers_.TickLate();
  EXPECT_EQ(frameFired, 1);
  EXPECT_EQ(lateFired, 0);
  now_ = 3.5;
  timers_.TickLate();
  EXPECT_EQ(lateFired, 1);
  // With ttl 0 this repeating timer would fire on the very next late tick, so an unchanged count
  // proves the removal.
  const int removed = timers_.AddTimer(0.0f, false, [&] { ++lateFired; }, true);
  timers_.RemoveTimer(removed);
  timers_.TickLate();
  EXPECT_EQ(lateFired, 1);
  // An id has to be unique across both lists, since callers pass no list when they remove or
  // reset.
  EXPECT_NE(frameId, lateId);
}

// Times are in milliseconds with a fraction: 500 microseconds become .5. A gap of 1500 gives
// 1699999998623.5, and a negative gap of -250.25 puts the server ahead, at 1700000000373.75.
TEST(ClientClockTest, ServerTimeIsClientTimeMinusTheGap) {
  const auto fixed = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'123) +
                                                           std::chrono::microseconds(500));
  ClientClock::SetWallClock([fixed] { return fixed; });
  EXPECT_DOUBLE_EQ(ClientClock::ServerTimeGap(), 0.0);
  EXPECT_DOUBLE_EQ(ClientClock::GetClientTime(), 1'700'000'000'123.5);
  EXPECT_DOUBLE_EQ(ClientClock::GetServerTime(), ClientClock::GetClientTime());
  ClientClock::SetServerTimeGap(1500);
  EXPECT_DOUBLE_EQ(ClientClock::GetServerTime(), 1'700'000'000'123.5 - 1500);
  ClientClock::SetServerTimeGap(-250.25);
  EXPECT_DOUBLE_EQ(ClientClock::GetServerTime(), 1'700'000'000'123.5 + 250.25);
  // Gap and wall clock are static state, so both are restored for whatever runs next.
  ClientClock::SetServerTimeGap(0);
  ClientClock::SetWallClock({});
  const double real = ClientClock::GetClientTime();
  EXPECT_GT(real, 1'700'000'000'000.0);  // the system clock is back
}

}  // namespace
}  // namespace client
