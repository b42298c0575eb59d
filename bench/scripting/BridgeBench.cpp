// Each benchmark times a batch of raw Lua C API work and the same work through the bridge, one
// after the other in every iteration, and reports both and their ratio (bridge / raw).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "nilo/LuaApi.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"

namespace client {
namespace {

constexpr int kBatch = 2000;

struct Probe {};
const HostClass kProbeClass{"Probe", "bench.Probe", nullptr};

LuaScriptMgr& OpenState() {
  LuaStatic::Load = [](std::string_view name) {
    return LuaStatic::DefaultLoader(std::string(CLIENT_SAMPLE_LUA) + "/" + std::string(name));
  };
  LuaScriptMgr& mgr = LuaScriptMgr::Instance();
  mgr.Start();
  return mgr;
}

template <class Raw, class Bridge>
void Compare(benchmark::State& state, Raw raw, Bridge bridge) {
  using Clock = std::chrono::steady_clock;
  Clock::duration rawTime{}, bridgeTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) raw();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) bridge();
    const auto t2 = Clock::now();
    rawTime += t1 - t0;
    bridgeTime += t2 - t1;
  }
  const double rawNs = std::chrono::duration<double, std::nano>(rawTime).count();
  const double bridgeNs = std::chrono::duration<double, std::nano>(bridgeTime).count();
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.counters["raw_ns"] = rawNs / calls;
  state.counters["bridge_ns"] = bridgeNs / calls;
  state.counters["ratio"] = rawNs > 0 ? bridgeNs / rawNs : 0;
}

// The host calls a Lua global with two numbers and reads one result.
void HostCallsLuaGlobal(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  mgr.DoString("function Add(a, b) return a + b end");
  const auto add = mgr.GetLuaFunction("Add");
  double sink = 0;
  Compare(
      state,
      [&] {
        lua_getglobal(L, "Add");
        lua_pushnumber(L, 1.5);
        lua_pushnumber(L, 2.5);
        if (lua_pcall(L, 2, 1, 0) == 0) sink += lua_tonumber(L, -1);
        lua_pop(L, 1);
      },
      [&] { sink += add->Invoke<double>(1.5, 2.5); });
  benchmark::DoNotOptimize(sink);
  add->Release();
  mgr.Destroy();
}
BENCHMARK(HostCallsLuaGlobal);

double SumVector(glm::vec3 v) { return v.x + v.y + v.z; }

int RawSumVector(lua_State* L) {
  lua_getfield(L, 1, "x");
  lua_getfield(L, 1, "y");
  lua_getfield(L, 1, "z");
  lua_pushnumber(L, lua_tonumber(L, -3) + lua_tonumber(L, -2) + lua_tonumber(L, -1));
  return 1;
}

// Lua calls a host function with a Vector3 argument.
void LuaCallsHostWithVector3(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  lua_pushcfunction(L, &RawSumVector);
  lua_setglobal(L, "rawSum");
  lua_pushcfunction(L, &LuaGlue::Static<&SumVector>);
  lua_setglobal(L, "bridgeSum");
  mgr.DoString(
      "local v = Vector3.New(1, 2, 3)\n"
      "function RunRaw() return rawSum(v) end\n"
      "function RunBridge() return bridgeSum(v) end");
  lua_getglobal(L, "RunRaw");
  const int rawRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "RunBridge");
  const int bridgeRef = luaL_ref(L, LUA_REGISTRYINDEX);
  const auto run = [L](int reference) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    lua_call(L, 0, 1);
    lua_pop(L, 1);
  };
  Compare(state, [&] { run(rawRef); }, [&] { run(bridgeRef); });
  mgr.Destroy();
}
BENCHMARK(LuaCallsHostWithVector3);

// Pushing a host object Lua already holds: the bridge's cache against a raw registry table read.
void PushCachedObject(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  Probe probe;
  const HostObject object = HostObject::Of(&probe, kProbeClass);
  LuaScriptMgr::PushObject(L, object);
  const int keep = luaL_ref(L, LUA_REGISTRYINDEX);  // Lua holds the userdata
  lua_newtable(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, keep);
  lua_rawseti(L, -2, 1);
  const int rawCache = luaL_ref(L, LUA_REGISTRYINDEX);
  Compare(
      state,
      [&] {
        lua_rawgeti(L, LUA_REGISTRYINDEX, rawCache);
        lua_rawgeti(L, -1, 1);
        lua_pop(L, 2);
      },
      [&] {
        LuaScriptMgr::PushObject(L, object);
        lua_pop(L, 1);
      });
  mgr.Destroy();
}
BENCHMARK(PushCachedObject);

}  // namespace
}  // namespace client
