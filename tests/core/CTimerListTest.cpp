/*
 * Drives a timer list by hand on a fake clock and checks when timers fire, how ids and counts
 * behave, and what happens when a callback adds, removes, clears or throws in the middle of a
 * tick. Time moves only when a test changes now_, which the GameClock source reads, so due times
 * are exact. The later tests store Lua functions by registry reference and check that the
 * references are released and that script errors are logged with the timer's details.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "LuaFixture.h"
#include "core/CTimerList.h"
#include "core/GameClock.h"
#include "core/NiloDebuger.h"

namespace client {
namespace {

// Holds the clock value and the list under test. The clock source captures this, so TearDown has
// to replace it before the fixture is destroyed.
class TimerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameClock::SetSource([this] { return now_; });
    NiloDebuger::SetGameLogLevel(LogLevel::Warning);
  }
  void TearDown() override {
    list_.Clear();
    GameClock::SetSource({});
    NiloDebuger::SetGameLogLevel(LogLevel::None);
  }
  // The clock is set first because the tick judges due times by it. Passing true makes error
  // messages say Global Timer; false makes them say Object Timer.
  void TickAt(double time) {
    now_ = time;
    list_.Tick(true);
  }
  double now_ = 0.0;
  CTimerList list_;
};

// ticks and firesPerTick are read with the same index, so both need the same length.
struct FiringCase {
  const char* name;
  bool once;
  float ttl;
  std::vector<double> ticks;
  std::vector<int> firesPerTick;
};

// A repeating timer's next due time is its old due time plus ttl, not the firing time plus ttl.
// With ttl 1, the firing due at 2 happens late at 2.5, and the next is still due at 3, so 2.6 is
// quiet and 3.0 fires. In the catch-up row the due times 1 to 5 have been reached by 5.0 and are
// worked off one per tick: five ticks fire and the sixth does not.
TEST_F(TimerListTest, FiringRules) {
  const FiringCase cases[] = {
      {"once waits its ttl", true, 1.0f, {0.5, 1.0, 2.0}, {0, 1, 0}},
      {"repeating fires at once, then every ttl", false, 1.0f, {0.0, 0.5, 1.0, 2.5, 2.6, 3.0}, {1, 0, 1, 1, 0, 1}},
      {"repeating ttl 0 fires every tick", false, 0.0f, {0.0, 0.0, 0.1, 0.2}, {1, 1, 1, 1}},
      {"once ttl 0 fires on the next tick only", true, 0.0f, {0.0, 0.1, 0.2}, {1, 0, 0}},
      {"catch-up after a long frame, once per tick", false, 1.0f, {0.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0}, {1, 1, 1, 1, 1, 1, 0}},
  };
  for (const FiringCase& c : cases) {
    // Must come before AddTimer, since the due time is counted from the clock at that moment.
    now_ = 0.0;
    int fired = 0;
    list_.AddTimer(c.ttl, c.once, [&fired] { ++fired; });
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      const int before = fired;
      TickAt(c.ticks[i]);
      EXPECT_EQ(fired - before, c.firesPerTick[i]) << c.name << ", tick " << i;
    }
    // A once-timer has left the list by now. A repeating one stays, so the Clear below keeps it
    // from firing in the next row.
    EXPECT_EQ(list_.GetTimerCount(), c.once ? 0 : 1) << c.name;
    list_.Clear();
  }
}

// Added at 0 with ttl 5, the timer is first due at 5; the reset at 4 moves that to 4 + 5 = 9. The
// ticks at 5.0 and 8.9 show that the old due time no longer counts.
TEST_F(TimerListTest, ResetMovesTheDueTimeToNowPlusTtl) {
  int fired = 0;
  const int id = list_.AddTimer(5.0f, true, [&fired] { ++fired; });
  now_ = 4.0;
  list_.ResetTimer(id);
  TickAt(5.0);
  TickAt(8.9);
  EXPECT_EQ(fired, 0);
  TickAt(9.0);
  EXPECT_EQ(fired, 1);
  list_.ResetTimer(id);  // gone: nothing happens
  list_.RemoveTimer(12345);
  EXPECT_EQ(list_.GetTimerCount(), 0);
}

TEST_F(TimerListTest, IdsComeFromOneCounterAcrossLists) {
  CTimerList other;
  const int a = list_.AddTimer(1.0f, true, [] {});
  const int b = other.AddTimer(1.0f, true, [] {});
  const int c = list_.AddTimer(1.0f, true, [] {});
  // Other tests in the same process may have used ids already, so the first one is only known to
  // be positive.
  EXPECT_GE(a, 1);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  other.RemoveTimer(a);  // not in that list
  EXPECT_EQ(list_.GetTimerCount(), 2);
  // GetTimer takes a position, not an id: 1 is the second timer, and a position past the end gives
  // null.
  EXPECT_EQ(list_.GetTimer(1)->Id, c);
  EXPECT_EQ(list_.GetTimer(2), nullptr);
}

TEST_F(TimerListTest, ChangesMadeByCallbacksApplyAfterTheWalk) {
  std::vector<std::string> fired;
  int added = 0;
  int countSeenInside = -1;
  int self = 0;
  self = list_.AddTimer(0.0f, false, [&] {
    fired.push_back("self");
    list_.RemoveTimer(self);
  });
  list_.AddTimer(0.0f, false, [&] {
    fired.push_back("adder");
    if (added == 0) {
      added = list_.AddTimer(0.0f, true, [&] { fired.push_back("added"); });
      // Still 2 at this point: self is counted although its removal was requested, and the new
      // timer is not counted until the walk is over.
      countSeenInside = list_.GetTimerCount();
    }
  });
  TickAt(0.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"self", "adder"}));  // the new timer waits a tick
  EXPECT_EQ(countSeenInside, 2);
  EXPECT_EQ(list_.GetTimerCount(), 2);  // self gone, added counted
  // The merged timer sits at the end of the list, so it fires after adder.
  TickAt(0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"self", "adder", "adder", "added"}));
  EXPECT_FALSE(list_.IsTicking());
}

// A Clear from inside a callback ends the walk: the timers after it do not fire in that tick,
// although they were due. That is kept on purpose: a script clears its list when the things its
// timers act on are going away, and a timer that fired after the Clear would act on them.
TEST_F(TimerListTest, ClearDuringATickStopsTheWalkAndEmptiesTheList) {
  std::vector<std::string> fired;
  list_.AddTimer(0.0f, false, [&] { fired.push_back("first"); });
  list_.AddTimer(0.0f, false, [&] {
    fired.push_back("clearer");
    // Still pending when Clear is called, and dropped with the rest.
    list_.AddTimer(0.0f, false, [&] { fired.push_back("added"); });
    list_.Clear();
  });
  list_.AddTimer(0.0f, false, [&] { fired.push_back("later"); });
  TickAt(0.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "clearer"}));
  EXPECT_EQ(list_.GetTimerCount(), 0);
  EXPECT_FALSE(list_.IsTicking());
  TickAt(1.0);
  EXPECT_EQ(fired.size(), 2u);
  // The clear request must end with its tick; if it lingered, this new timer would be lost as
  // well.
  list_.AddTimer(0.0f, true, [&] { fired.push_back("after"); });
  TickAt(1.0);
  EXPECT_EQ(fired.back(), "after");
}

// A host exception leaves Tick, whereas a Lua error is logged and the walk goes on. The list must
// still end its tick on the way out: the ticking flag is reset, the once-timer that threw is
// removed and the pending timer is merged. The timer behind the thrower misses this tick and fires
// in the next.
TEST_F(TimerListTest, ThrowingHostCallbackLeavesTheListUsable) {
  std::vector<std::string> fired;
  int pendingId = 0;
  list_.AddTimer(0.0f, true, [&] {
    pendingId = list_.AddTimer(0.0f, true, [&] { fired.push_back("pending"); });
    throw std::runtime_error("host failure");
  });
  list_.AddTimer(0.0f, false, [&] { fired.push_back("other"); });
  EXPECT_THROW(TickAt(0.0), std::runtime_error);
  EXPECT_FALSE(list_.IsTicking());
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(list_.GetTimerCount(), 2);  // the thrower (once) settled, the pending one merged
  TickAt(0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"other", "pending"}));
  EXPECT_NE(pendingId, 0);
}

// An empty callback does not count as a firing, so even a once-timer stays in the list. It must
// not stop the timers behind it.
TEST_F(TimerListTest, DueTimerWithoutCallbackStaysAndTheTickCompletes) {
  int fired = 0;
  list_.AddTimer(0.0f, true, std::function<void()>());
  list_.AddTimer(0.0f, true, [&fired] { ++fired; });
  TickAt(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(list_.GetTimerCount(), 1);
}

// Adds a Lua state to the fixture. The state is destroyed before the list in the base class, but
// TearDown clears the list earlier, while references can still be released.
class LuaTimerListTest : public TimerListTest {
 protected:
  test::LuaFixture lua_;
};

// At 0.0 only the repeating timer is due; at 1.0 both are, and they fire in the order they were
// added, which gives b, then a b.
TEST_F(LuaTimerListTest, OnceTimersReleaseTheirReferenceWhenTheyFire) {
  list_.AddTimer(1.0f, true, lua_.Recorder("a"), "first");
  list_.AddTimer(0.0f, false, lua_.Recorder("b"), "second");
  TickAt(0.0);
  TickAt(1.0);
  EXPECT_EQ(lua_.Fired(), "b a b");
  EXPECT_TRUE(lua_.Released("a"));
  EXPECT_FALSE(lua_.Released("b"));
  EXPECT_EQ(lua_gettop(lua_.L()), 0);
}

TEST_F(LuaTimerListTest, FailingLuaCallbackIsLoggedEachFiringAndTheListGoesOn) {
  const int failing = list_.AddTimer(0.5f, false, lua_.Ref("error('bad timer')", "f"), "hud clock");
  list_.AddTimer(0.0f, false, lua_.Recorder("ok"), "");
  // Created before the ticks, because it collects messages only while it lives.
  test::LogCapture capture;
  TickAt(0.0);
  TickAt(0.5);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string expected = "bad timer at Global Timer Id:" + std::to_string(failing) +
                               ", ttl:0.5, once:False, debug:hud clock";
  EXPECT_NE(lines[0].find("LuaScriptException: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
  EXPECT_EQ(lua_.Fired(), "ok ok");
  // Error handling must leave nothing behind on the Lua stack, or each failed firing would make it
  // grow.
  EXPECT_EQ(lua_gettop(lua_.L()), 0);
}

TEST_F(LuaTimerListTest, ErrorsPassThroughTheOwnersTracebackHandler) {
  lua_.Run("function handler(message) return 'handled: ' .. tostring(message) end");
  lua_getglobal(lua_.L(), "handler");
  // luaL_ref pops the handler and returns the registry reference through which failing callbacks
  // reach it.
  ActiveLuaState::SetTracebackRef(luaL_ref(lua_.L(), LUA_REGISTRYINDEX));
  // Level 0 keeps Lua from putting a source position before the message, so the handler receives
  // exactly boom.
  list_.AddTimer(0.0f, true, lua_.Ref("error('boom', 0)", "t"), "");
  test::LogCapture capture;
  TickAt(0.0);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("LuaScriptException: handled: boom at Global"), std::string::npos) << lines[0];
  EXPECT_EQ(lua_gettop(lua_.L()), 0);
}

// The error value is a table, which has no text to log, so a fixed message takes its place.
TEST_F(LuaTimerListTest, ObjectListsNameThemselvesAndNonStringErrorsReadAsUnknown) {
  list_.AddTimer(0.0f, true, lua_.Ref("error({})", "t"), "pet");
  test::LogCapture capture;
  now_ = 0.0;
  list_.Tick(false);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("LuaScriptException: Unknown Lua Error! at Object Timer Id:"), std::string::npos);
  EXPECT_EQ(list_.GetTimerCount(), 0);  // a failed once-timer still goes
  EXPECT_TRUE(lua_.Released("t"));
}

TEST_F(LuaTimerListTest, RemoveAndClearReleaseReferencesAlsoOfPendingTimers) {
  const int removed = list_.AddTimer(9.0f, true, lua_.Recorder("removed"), "");
  list_.RemoveTimer(removed);
  EXPECT_TRUE(lua_.Released("removed"));
  list_.AddTimer(9.0f, true, lua_.Recorder("waiting"), "");
  // A host timer that clears the list and adds a Lua timer before the clear.
  list_.AddTimer(0.0f, true, [this] {
    list_.AddTimer(0.0f, true, lua_.Recorder("pending"), "");
    list_.Clear();
    // The three are the waiting timer, this host timer and the one after it; the pending timer is
    // not counted.
    EXPECT_EQ(list_.GetTimerCount(), 3);  // takes effect after the walk
  });
  list_.AddTimer(0.0f, true, lua_.Recorder("after"), "");
  TickAt(0.0);
  EXPECT_EQ(list_.GetTimerCount(), 0);
  EXPECT_EQ(lua_.Fired(), "");  // nothing fires once the list is cleared
  for (const char* name : {"waiting", "pending", "after"}) {
    EXPECT_TRUE(lua_.Released(name)) << name;
  }
}

// With the state closed there is no registry to release into, so Clear has to drop its timers
// without calling Lua.
TEST_F(LuaTimerListTest, ClearAfterTheStateIsGoneStillEmptiesTheList) {
  list_.AddTimer(1.0f, true, lua_.Recorder("a"), "");
  lua_.Close();
  list_.Clear();
  EXPECT_EQ(list_.GetTimerCount(), 0);
}

}  // namespace
}  // namespace client
