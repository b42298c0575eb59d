// For the libFuzzer programs whose checks are written in Lua, as the scripts would use a module:
// one state for the whole run, holding the check as the global function "check", which answers
// nil when the input passed and otherwise what went wrong.
#pragma once

#include <lua.hpp>

#include <string>

#include "fuzz/FuzzSupport.h"

namespace fuzz {

// A state with the standard libraries, what `open` adds, and `chunk` compiled as "check".
inline lua_State* NewCheckState(const char* program, void (*open)(lua_State*), const char* chunk) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  open(L);
  lua_settop(L, 0);
  if (luaL_loadstring(L, chunk) != 0) Fail(program, lua_tostring(L, -1));
  lua_setglobal(L, "check");
  return L;
}

// Calls "check" with the `args` values pushed after it by the caller (who pushed the function
// with lua_getglobal(L, "check") first); a Lua error or an answer other than nil is a fault.
inline void RunCheck(lua_State* L, int args, const char* program, const std::string& what) {
  if (lua_pcall(L, args, 1, 0) != 0 || !lua_isnil(L, -1)) Fail(program, what + ": " + lua_tostring(L, -1));
  lua_settop(L, 0);
}

}  // namespace fuzz
