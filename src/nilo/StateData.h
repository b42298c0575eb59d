// What the library keeps per Lua state between setup_luastate and clear_luastate. Main thread only.
#pragma once

#include "nilo/LuaApi.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nilo::detail {

class PbPool;

struct ProfilerRow {
  std::string name;
  std::string source;
  int line = 0;
  std::int64_t calls = 0;
  double totalSeconds = 0;  // time inside the function, its callees included
  double selfSeconds = 0;   // time inside the function itself
};

struct ProfilerFrame {
  std::string key;
  std::chrono::steady_clock::time_point start;
  double childSeconds = 0;
};

struct ProfilerState {
  bool running = false;
  std::unordered_map<std::string, ProfilerRow> rows;
  std::vector<ProfilerFrame> stack;
};

struct StateData {
  StateData();
  ~StateData();
  std::unique_ptr<PbPool> pb;
  ProfilerState profiler;
  std::unordered_set<std::uint64_t> shapes;  // SC_* handles created by this state's scripts
  // The pb module's per-state caches: the field-name strings by key id and the defaults
  // metatables by message row, rebuilt when the schemas change; and its encode buffer.
  int pbKeysRef = LUA_NOREF;
  int pbMetasRef = LUA_NOREF;
  std::uint64_t pbCacheGeneration = ~0ull;
  std::vector<std::uint8_t> pbScratch;
};

// Stops the profiler hook from reaching data about to be dropped.
void ForgetProfiler(ProfilerState* p);

// The data of the state, made on first use when setup_luastate did not run.
StateData& StateFor(lua_State* L);
// Null when the state has none.
StateData* FindState(lua_State* L);

}  // namespace nilo::detail
