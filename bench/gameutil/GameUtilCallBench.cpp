// A Lua loop calls a cheap module function (one or two numbers in, one out) made by the module
// binder, and the same loop calls a raw C function doing the same work, one after the other in
// every iteration: the counters give both per call and their ratio (binder / raw). Two raw forms
// are measured: the bare one, which reads its numbers with the library's checking getter and
// nothing else, and the checked one, which also refuses a wrong count or type with the row's
// default, as a hand-written module function must to behave like a row.
#include <benchmark/benchmark.h>


#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "RatioReporter.h"

namespace client {
namespace {

constexpr ModuleInfo kBenchModule{"BenchWrap"};

void Twice(lua_State* L, const ModuleCall& call) { lua_pushnumber(L, 2 * call.Number(1)); }
constexpr ModuleFunction kTwice{"Twice", {"n"}, "0", 1, &Twice};

int RawTwice(lua_State* L) {
  lua_pushnumber(L, 2 * luaL_checknumber(L, 1));
  return 1;
}

void Add(lua_State* L, const ModuleCall& call) { lua_pushnumber(L, call.Number(1) + call.Number(2)); }
constexpr ModuleFunction kAdd{"Add", {"nn"}, "0", 1, &Add};

int RawAdd(lua_State* L) {
  lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
  return 1;
}

bool IsNumberOrNil(lua_State* L, int pos) {
  const int type = lua_type(L, pos);
  return type == LUA_TNUMBER || type == LUA_TNIL;
}

int CheckedRawTwice(lua_State* L) {
  if (lua_gettop(L) != 1 || !IsNumberOrNil(L, 1)) {
    lua_pushinteger(L, 0);
    return 1;
  }
  lua_pushnumber(L, 2 * luaL_checknumber(L, 1));
  return 1;
}

int CheckedRawAdd(lua_State* L) {
  if (lua_gettop(L) != 2 || !IsNumberOrNil(L, 1) || !IsNumberOrNil(L, 2)) {
    lua_pushinteger(L, 0);
    return 1;
  }
  lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
  return 1;
}

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kBenchModule, kTwice>(),
    {"RawTwice", &RawTwice},
    {"CheckedRawTwice", &CheckedRawTwice},
    ModuleBinder::Row<kBenchModule, kAdd>(),
    {"RawAdd", &RawAdd},
    {"CheckedRawAdd", &CheckedRawAdd},
};

constexpr int kCallsPerLoop = 2000;

// Runs `Bench.<name>` kCallsPerLoop times from a compiled Lua loop, with `args` as its arguments.
void PrepareLoop(lua_State* L, const char* global, const char* name, const char* args) {
  const std::string chunk = std::string("local f = Bench.") + name + " return function() local s = 0 for i = 1, " +
                            std::to_string(kCallsPerLoop) + " do s = s + f(" + args + ") end return s end";
  luaL_loadstring(L, chunk.c_str());
  lua_call(L, 0, 1);
  lua_setglobal(L, global);
}

double RunLoop(lua_State* L, const char* global) {
  lua_getglobal(L, global);
  lua_call(L, 0, 1);
  const double sum = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return sum;
}

void BinderAgainstRawCall(benchmark::State& state, const char* binderName, const char* rawName, const char* args) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  LuaScriptMgr::RegisterLib(L, "Bench", kRows);
  PrepareLoop(L, "viaBinder", binderName, args);
  PrepareLoop(L, "viaRaw", rawName, args);
  // Untimed warm-up, so that both loops are compiled before the first measurement.
  RunLoop(L, "viaBinder");
  RunLoop(L, "viaRaw");
  double sink = 0;
  bench::TimeSideBySide(
      state, kCallsPerLoop, "raw", "binder", [&] { sink += RunLoop(L, "viaRaw"); },
      [&] { sink += RunLoop(L, "viaBinder"); });
  benchmark::DoNotOptimize(sink);
  lua_close(L);
}
BENCHMARK_CAPTURE(BinderAgainstRawCall, one_number, "Twice", "RawTwice", "i");
BENCHMARK_CAPTURE(BinderAgainstRawCall, two_numbers, "Add", "RawAdd", "i, 2");
BENCHMARK_CAPTURE(BinderAgainstRawCall, one_number_checked_raw, "Twice", "CheckedRawTwice", "i");
BENCHMARK_CAPTURE(BinderAgainstRawCall, two_numbers_checked_raw, "Add", "CheckedRawAdd", "i, 2");

}  // namespace
}  // namespace client
