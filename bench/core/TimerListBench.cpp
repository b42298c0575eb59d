// The cost of a timer list tick per timer, at 10, 1,000 and 100,000 repeating timers that all fire,
// against the baseline of calling the same callbacks from a plain vector in the same run. The
// "per_timer" counters of a list and its baseline at the same size give the list's overhead; the
// list's per-timer cost should stay flat as the count grows.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <functional>
#include <vector>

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

}  // namespace

BENCHMARK(BM_PlainCallbacks)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TimerListTick)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_PlainLuaCalls)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TimerListTickLua)->Arg(10)->Arg(1000)->Arg(100000);
