#include "StateData.h"
#include "nilo/LuaModules.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace nilo {

namespace {

using Clock = std::chrono::steady_clock;

// The hook runs on whichever coroutine calls, so the profiled state is found through this.
detail::ProfilerState* gActive = nullptr;

std::string KeyOf(const lua_Debug& ar) {
  if (ar.what && std::string_view(ar.what) == "C") return std::string("[C] ") + (ar.name ? ar.name : "?");
  return std::string(ar.short_src) + ":" + std::to_string(ar.linedefined);
}

void Close(detail::ProfilerState& p, std::size_t frameIndex, Clock::time_point now) {
  // Frames above the one returning ended with it (tail calls report no return of their own).
  while (p.stack.size() > frameIndex) {
    detail::ProfilerFrame frame = std::move(p.stack.back());
    p.stack.pop_back();
    const double total = std::chrono::duration<double>(now - frame.start).count();
    detail::ProfilerRow& row = p.rows[frame.key];
    row.totalSeconds += total;
    row.selfSeconds += std::max(0.0, total - frame.childSeconds);
    if (!p.stack.empty()) p.stack.back().childSeconds += total;
  }
}

void Hook(lua_State* L, lua_Debug* ar) {
  detail::ProfilerState* p = gActive;
  if (!p || !p->running) return;
  const Clock::time_point now = Clock::now();
  if (!lua_getinfo(L, "Sn", ar)) return;
  std::string key = KeyOf(*ar);
  if (ar->event == LUA_HOOKCALL) {
    detail::ProfilerRow& row = p->rows[key];
    if (row.calls++ == 0) {
      row.name = ar->name ? ar->name : "?";
      row.source = ar->short_src;
      row.line = ar->linedefined;
    }
    p->stack.push_back({std::move(key), now, 0});
    return;
  }
  for (std::size_t i = p->stack.size(); i > 0; --i) {
    if (p->stack[i - 1].key == key) {
      Close(*p, i - 1, now);
      return;
    }
  }
}

int Start(lua_State* L) {
  detail::ProfilerState& p = detail::StateFor(L).profiler;
  if (gActive && gActive != &p) gActive->running = false;
  gActive = &p;
  p.running = true;
  p.stack.clear();
  lua_sethook(L, Hook, LUA_MASKCALL | LUA_MASKRET, 0);
  return 0;
}

int Stop(lua_State* L) {
  detail::ProfilerState& p = detail::StateFor(L).profiler;
  if (!p.running) return 0;
  Close(p, 0, Clock::now());
  p.running = false;
  lua_sethook(L, nullptr, 0, 0);
  if (gActive == &p) gActive = nullptr;
  return 0;
}

int Reset(lua_State* L) {
  detail::ProfilerState& p = detail::StateFor(L).profiler;
  p.rows.clear();
  p.stack.clear();
  return 0;
}

int Running(lua_State* L) {
  lua_pushboolean(L, detail::StateFor(L).profiler.running);
  return 1;
}

std::vector<detail::ProfilerRow> SortedRows(lua_State* L) {
  std::vector<detail::ProfilerRow> rows;
  for (const auto& [key, row] : detail::StateFor(L).profiler.rows) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.totalSeconds != b.totalSeconds ? a.totalSeconds > b.totalSeconds : a.name < b.name;
  });
  return rows;
}

int Report(lua_State* L) {
  lua_newtable(L);
  const int out = lua_gettop(L);
  int n = 0;
  for (const detail::ProfilerRow& row : SortedRows(L)) {
    lua_createtable(L, 0, 6);
    lua_pushstring(L, row.name.c_str());
    lua_setfield(L, -2, "name");
    lua_pushstring(L, row.source.c_str());
    lua_setfield(L, -2, "source");
    lua_pushnumber(L, row.line);
    lua_setfield(L, -2, "line");
    lua_pushnumber(L, static_cast<lua_Number>(row.calls));
    lua_setfield(L, -2, "calls");
    lua_pushnumber(L, row.totalSeconds);
    lua_setfield(L, -2, "total");
    lua_pushnumber(L, row.selfSeconds);
    lua_setfield(L, -2, "self");
    lua_rawseti(L, out, ++n);
  }
  return 1;
}

int Text(lua_State* L) {
  const auto limit = static_cast<std::size_t>(luaL_optnumber(L, 1, 50));
  std::string text = "calls      total(s)   self(s)    function\n";
  std::size_t shown = 0;
  for (const detail::ProfilerRow& row : SortedRows(L)) {
    if (shown++ == limit) break;
    char line[512];
    std::snprintf(line, sizeof line, "%-10lld %-10.6f %-10.6f %s (%s:%d)\n", static_cast<long long>(row.calls),
                  row.totalSeconds, row.selfSeconds, row.name.c_str(), row.source.c_str(), row.line);
    text += line;
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"start", Start}, {"stop", Stop}, {"reset", Reset}, {"running", Running},
    {"report", Report}, {"text", Text}, {nullptr, nullptr},
};

}  // namespace

namespace detail {
// clear_luastate drops the data the hook may point to.
void ForgetProfiler(ProfilerState* p) {
  if (gActive == p) gActive = nullptr;
}
}  // namespace detail

int luaopen_profiler(lua_State* L) {
  luaL_register(L, "profiler", kFunctions);
  return 1;
}

}  // namespace nilo
