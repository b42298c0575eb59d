// Each benchmark times a batch of raw Lua C API work and the same work through the bridge, one
// after the other in every iteration, and reports both and their ratio (bridge / raw).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/ComponentTypeRegistry.h"
#include "nilo/LuaApi.h"
#include "scripting/BoundClasses.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"
#include "scripting/ObjectTranslator.h"
#include "RatioReporter.h"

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
  bench::TimeSideBySide(
      state, kBatch, "raw", "bridge", [&] { for (int i = 0; i < kBatch; ++i) raw(); },
      [&] { for (int i = 0; i < kBatch; ++i) bridge(); });
}

// The host calls a Lua function with two numbers and reads one result. The raw side holds the
// function at a registry reference, as the bridge does; `withHandler` gives the raw call the same
// "traceback" handler the bridge calls under, otherwise it runs without one.
void HostCallsLuaFunction(benchmark::State& state, const bool withHandler) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  mgr.DoString("function Add(a, b) return a + b end");
  const auto add = mgr.GetLuaFunction("Add");
  lua_getglobal(L, "Add");
  const int addRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "traceback");
  const int handlerRef = luaL_ref(L, LUA_REGISTRYINDEX);
  double sink = 0;
  const auto raw = [&] {
    int handler = 0;
    if (withHandler) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef);
      handler = lua_gettop(L);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, addRef);
    lua_pushnumber(L, 1.5);
    lua_pushnumber(L, 2.5);
    if (lua_pcall(L, 2, 1, handler) == 0) sink += lua_tonumber(L, -1);
    lua_settop(L, handler == 0 ? -2 : handler - 1);
  };
  Compare(state, raw, [&] { sink += add->Invoke<double>(1.5, 2.5); });
  benchmark::DoNotOptimize(sink);
  luaL_unref(L, LUA_REGISTRYINDEX, addRef);
  luaL_unref(L, LUA_REGISTRYINDEX, handlerRef);
  add->Release();
  mgr.Destroy();
}
BENCHMARK_CAPTURE(HostCallsLuaFunction, with_handler, true);
BENCHMARK_CAPTURE(HostCallsLuaFunction, without_handler, false);

double SumVector(glm::vec3 v) { return v.x + v.y + v.z; }

// The cheapest reading of the same fields a hand-written binding could make: the keys are kept
// as the function's upvalues, so no name is hashed on the way, and read raw, as the bridge reads
// its kept keys from the registry.
int RawSumVector(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_rawget(L, 1);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_rawget(L, 1);
  lua_pushvalue(L, lua_upvalueindex(3));
  lua_rawget(L, 1);
  lua_pushnumber(L, lua_tonumber(L, -3) + lua_tonumber(L, -2) + lua_tonumber(L, -1));
  return 1;
}

// Lua calls a host function with a Vector3 argument.
void LuaCallsHostWithVector3(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  lua_pushliteral(L, "x");
  lua_pushliteral(L, "y");
  lua_pushliteral(L, "z");
  lua_pushcclosure(L, &RawSumVector, 3);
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
  // Both sides must read the same vector before their times mean anything.
  for (const int reference : {rawRef, bridgeRef}) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    lua_call(L, 0, 1);
    const double sum = lua_tonumber(L, -1);
    lua_pop(L, 1);
    if (sum != 6.0) {
      state.SkipWithError("a side does not read the vector (1, 2, 3)");
      mgr.Destroy();
      return;
    }
  }
  Compare(state, [&] { run(rawRef); }, [&] { run(bridgeRef); });
  mgr.Destroy();
}
BENCHMARK(LuaCallsHostWithVector3);

// Pushing a host object Lua already holds: the bridge's cache against the plain form of such a
// cache, a weak-valued table keyed by the object's address as light userdata.
void PushCachedObject(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  Probe probe;
  const HostObject object = HostObject::Of(&probe, kProbeClass);
  LuaScriptMgr::PushObject(L, object);
  const int keep = luaL_ref(L, LUA_REGISTRYINDEX);  // Lua holds the userdata
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, &probe);
  lua_rawgeti(L, LUA_REGISTRYINDEX, keep);
  lua_rawset(L, -3);
  const int rawCache = luaL_ref(L, LUA_REGISTRYINDEX);
  bool missed = false;
  Compare(
      state,
      [&] {
        lua_rawgeti(L, LUA_REGISTRYINDEX, rawCache);
        lua_pushlightuserdata(L, &probe);
        lua_rawget(L, -2);
        missed |= lua_isnil(L, -1);
        lua_replace(L, -2);
        lua_pop(L, 1);
      },
      [&] {
        LuaScriptMgr::PushObject(L, object);
        lua_pop(L, 1);
      });
  if (missed) state.SkipWithError("the weak table lost the userdata");
  luaL_unref(L, LUA_REGISTRYINDEX, rawCache);
  luaL_unref(L, LUA_REGISTRYINDEX, keep);
  mgr.Destroy();
}
BENCHMARK(PushCachedObject);

// What the scripts see every frame: an event the host raises with one number, and a host object
// pushed to Lua for the first time and collected again. Once the translator has recycled its
// first nodes, neither takes memory from the host's allocator.
void EventsAndObjectPushes(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  mgr.DoString("weatherSeen = 0 function ChangeCurrentWeather(kind) weatherSeen = weatherSeen + kind end");
  Probe probe;
  const HostObject object = HostObject::Of(&probe, kProbeClass);
  const auto once = [&] {
    mgr.CallLuaOnWeatherEventFunc(1);
    LuaScriptMgr::PushObject(L, object);
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
  };
  constexpr int kWarmUp = 64;
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, kWarmUp, once);
  lua_getglobal(L, "weatherSeen");
  const bool seen = lua_tonumber(L, -1) == static_cast<double>(kWarmUp + counted.rounds);
  lua_pop(L, 1);
  const bool collected = ObjectTranslator::FromState(L) != nullptr && ObjectTranslator::FromState(L)->ObjectCount() == 0;
  mgr.Destroy();
  state.counters["allocs_per_round"] = counted.PerRound();
  if (!seen || !collected) {
    state.SkipWithError("the scripts missed an event or kept a pushed object");
  } else if (counted.allocations > 0) {
    state.SkipWithError("an event or an object push allocated after the warm-up");
  }
}
BENCHMARK(EventsAndObjectPushes);

// A script handing the host a function to call back once (a camera move's completion, say): the
// host takes it off the stack, calls it and drops it. Once warm the record it holds the function
// by takes no memory from the host's allocator.
void FunctionHandedToHost(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  mgr.DoString("completions = 0 function OnMoved() completions = completions + 1 end");
  const auto once = [L] {
    lua_getglobal(L, "OnMoved");
    std::shared_ptr<LuaFunction> function = LuaScriptMgr::GetLuaFunction(L, -1);
    lua_pop(L, 1);
    if (function != nullptr) function->Call();
  };
  constexpr int kWarmUp = 16;
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, kWarmUp, once);
  lua_getglobal(L, "completions");
  const bool called = lua_tonumber(L, -1) == static_cast<double>(kWarmUp + counted.rounds);
  lua_pop(L, 1);
  mgr.Destroy();
  state.counters["allocs_per_round"] = counted.PerRound();
  if (!called) {
    state.SkipWithError("the host did not call every function it was handed");
  } else if (counted.allocations > 0) {
    state.SkipWithError("a function handed to the host allocated after the warm-up");
  }
}
BENCHMARK(FunctionHandedToHost);

// The first object of a class pushed to Lua: a script asking for a component it has not held
// before in a timer, say. The translator keeps each class's metatable, and it makes the room for
// them when it is built, so a class first met in a frame takes none from the host's allocator.
constexpr int kFirstPushWarmUp = 4;
constexpr int kFirstPushRounds = 32;

void FirstObjectOfEachClass(benchmark::State& state) {
  LuaScriptMgr& mgr = OpenState();
  lua_State* L = mgr.GetL();
  // Classes of their own (each a distinct descriptor) sharing a bound base and one metatable key
  // longer than a short text holds in place, as the engine types the bindings do not name do.
  std::vector<HostClass> classes(kFirstPushWarmUp + kFirstPushRounds,
                                 HostClass{"Probe", "bench.FreshlyMetProbe", &BoundClasses::Get("Component")});
  Probe probe;
  size_t next = 0;
  bool pushed = true;
  const auto once = [&] {
    if (next == classes.size()) return;
    LuaScriptMgr::PushObject(L, HostObject::Of(&probe, classes[next++]));
    pushed = pushed && lua_isuserdata(L, -1);
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
  };
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, kFirstPushWarmUp, once);
  const bool collected = ObjectTranslator::FromState(L) != nullptr && ObjectTranslator::FromState(L)->ObjectCount() == 0;
  mgr.Destroy();
  state.counters["allocs_per_round"] = counted.PerRound();
  if (!pushed || !collected || next != classes.size()) {
    state.SkipWithError("an object of a new class was not pushed, or was kept");
  } else if (counted.allocations > 0) {
    state.SkipWithError("the first object of a class allocated");
  }
}
BENCHMARK(FirstObjectOfEachClass)->Iterations(kFirstPushRounds);

// Component types the scripts have not met, registered before the scripts start as the client's
// own types are.
template <int N>
struct UnboundPart : engine::Component {};

template <int... N>
std::vector<engine::ComponentTypeId> RegisterUnboundParts(std::integer_sequence<int, N...>) {
  return {engine::ComponentTypeRegistry::Instance().Register<UnboundPart<N>>("BenchUnboundPart" + std::to_string(N))...};
}

// The descriptor of a component type first handed to the scripts: made for every registered type
// when the scripts start, so a type first met in a frame finds its own.
void FirstComponentOfEachType(benchmark::State& state) {
  const std::vector<engine::ComponentTypeId> types =
      RegisterUnboundParts(std::make_integer_sequence<int, kFirstPushWarmUp + kFirstPushRounds>{});
  LuaScriptMgr& mgr = OpenState();
  BindRoutine bind = mgr.Bind();
  while (bind.MoveNext()) {
  }
  size_t next = 0;
  bool described = true;
  const auto once = [&] {
    if (next == types.size()) return;
    const engine::ComponentTypeId type = types[next++];
    const HostClass& found = ComponentWrap::ClassOf(type);
    described = described && found.luaName == engine::ComponentTypeRegistry::Instance().Name(type) &&
                found.IsClassOf(&BoundClasses::Get("Component"));
  };
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, kFirstPushWarmUp, once);
  mgr.Destroy();
  state.counters["allocs_per_round"] = counted.PerRound();
  if (!described || next != types.size()) {
    state.SkipWithError("a registered type did not cross with a descriptor of its own name");
  } else if (counted.allocations > 0) {
    state.SkipWithError("the first descriptor asked for a type allocated");
  }
}
BENCHMARK(FirstComponentOfEachType)->Iterations(kFirstPushRounds);

}  // namespace
}  // namespace client
