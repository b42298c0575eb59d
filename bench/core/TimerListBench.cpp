// The cost of a timer list tick per timer, at 10, 1,000 and 100,000 repeating timers that all fire,
// against the baseline of calling the same callbacks from a plain vector in the same run. The
// "per_timer" counters of a list and its baseline at the same size give the list's overhead; the
// list's per-timer cost should stay flat as the count grows. A last case removes a timer from
// inside a firing callback, as the scripts do when a timer ends another one, and is an error when
// such a tick allocates once warm.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "core/ActiveLuaState.h"
#include "core/CTimerList.h"
#include "core/GameClock.h"

namespace {

void SetPerTimer(benchmark::State& state, int timers) {
  state.counters["per_timer"] =
      benchmark::Counter(static_cast<double>(timers), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_PlainCallbacks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  long fired = 0;
  std::vector<std::function<void()>> callbacks(static_cast<std::size_t>(count), [&fired] { ++fired; });
  for (auto _ : state) {
    for (const auto& callback : callbacks) {
      callback();
    }
  }
  benchmark::DoNotOptimize(fired);
  SetPerTimer(state, count);
}

void BM_TimerListTick(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double now = 0.0;
  client::GameClock::SetSource([&now] { return now; });
  long fired = 0;
  client::CTimerList list;
  for (int i = 0; i < count; ++i) {
    list.AddTimer(0.0f, false, [&fired] { ++fired; });
  }
  for (auto _ : state) {
    now += 0.033;
    list.Tick(true);
  }
  benchmark::DoNotOptimize(fired);
  list.Clear();
  client::GameClock::SetSource({});
  SetPerTimer(state, count);
}

// Lua callbacks: the baseline calls the same registry functions with lua_pcall directly.
void BM_PlainLuaCalls(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  lua_State* L = luaL_newstate();
  luaL_dostring(L, "n = 0; return function() n = n + 1 end");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pcall(L, 0, 0, 0);
    }
  }
  lua_close(L);
  SetPerTimer(state, count);
}

void BM_TimerListTickLua(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  lua_State* L = luaL_newstate();
  client::ActiveLuaState::Set(L);
  double now = 0.0;
  client::GameClock::SetSource([&now] { return now; });
  luaL_dostring(L, "n = 0; return function() n = n + 1 end");
  const int shared = luaL_ref(L, LUA_REGISTRYINDEX);
  client::CTimerList list;
  for (int i = 0; i < count; ++i) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, shared);
    list.AddTimer(0.0f, false, luaL_ref(L, LUA_REGISTRYINDEX), "bench");
  }
  for (auto _ : state) {
    now += 0.033;
    list.Tick(true);
  }
  list.Clear();
  client::GameClock::SetSource({});
  client::ActiveLuaState::Clear();
  lua_close(L);
  SetPerTimer(state, count);
}

// A repeating timer that, on each firing, adds a once-timer and removes it again: the removal is
// held until the walk ends, and a warm list keeps the room for it.
void BM_RemoveWhileTicking(benchmark::State& state) {
  double now = 0.0;
  client::GameClock::SetSource([&now] { return now; });
  client::CTimerList list;
  long fired = 0;
  list.AddTimer(0.0f, false, [&list, &fired] {
    ++fired;
    list.RemoveTimer(list.AddTimer(1000.0f, true, [] {}));
  });
  constexpr int kWarmUp = 8;
  for (int i = 0; i < kWarmUp; ++i) {
    now += 0.033;
    list.Tick(true);
  }
  long long allocations = 0;
  long ticks = 0;
  for (auto _ : state) {
    now += 0.033;
    const long long before = bench::Allocations();
    list.Tick(true);
    allocations += bench::Allocations() - before;
    ++ticks;
  }
  const bool settled = list.GetTimerCount() == 1 && fired == kWarmUp + ticks;
  list.Clear();
  client::GameClock::SetSource({});
  state.counters["allocs_per_tick"] = ticks > 0 ? static_cast<double>(allocations) / static_cast<double>(ticks) : 0.0;
  if (!settled) {
    state.SkipWithError("the list did not fire once per tick and drop the removed timer");
  } else if (allocations > 0) {
    state.SkipWithError("a tick that removes a timer allocated once warm");
  }
}

}  // namespace

BENCHMARK(BM_RemoveWhileTicking);
BENCHMARK(BM_PlainCallbacks)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TimerListTick)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_PlainLuaCalls)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TimerListTickLua)->Arg(10)->Arg(1000)->Arg(100000);
