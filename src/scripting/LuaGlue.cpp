/*
 * Turns argument and member errors met by the glue code into Lua errors, from which control does
 * not come back.
 */
#include "scripting/LuaGlue.h"

#include <cstdlib>

namespace client::glue_detail {

// The inner block ends the std::string before lua_error, which may leave by longjmp and skip
// destructors; Lua holds its own copy of the text.
void RaiseCount(lua_State* L, const HostClass& type) {
  {
    const std::string name = std::string(type.luaName) + "." + LuaScriptMgr::CurrentFunctionName(L);
    lua_pushfstring(L, "no overload for method '%s' takes '%d' arguments", name.c_str(), lua_gettop(L));
  }
  lua_error(L);
  std::abort();
}

void RaiseInvalidArguments(lua_State* L, const HostClass& type) {
  {
    const std::string name = std::string(type.luaName) + "." + LuaScriptMgr::CurrentFunctionName(L);
    lua_pushfstring(L, "invalid arguments to method: %s", name.c_str());
  }
  lua_error(L);
  std::abort();
}

void RaiseNullMember(lua_State* L, const char* member) {
  if (lua_istable(L, 1)) {
    luaL_error(L, "unknown member name %s", member);
  } else {
    luaL_error(L, "attempt to index %s on a nil value", member);
  }
  std::abort();
}

}  // namespace client::glue_detail
