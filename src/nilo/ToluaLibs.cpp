/*
 * Fills the global tolua table with small helpers for bridge objects and weak tables, plus a tag
 * field holding luanet_gettag's address as a light userdata.
 */
#include "nilo/BridgeUserdata.h"
#include "nilo/LuaModules.h"

#include <cstring>

namespace nilo {

namespace {

int Index(lua_State* L) {
  lua_pushnumber(L, luanet_rawnetobj(L, 1));
  return 1;
}

int IsBridgeMeta(lua_State* L) {
  lua_pushboolean(L, luaL_checkmetatable(L, 1));
  return 1;
}

int WeakTable(lua_State* L) {
  const char* mode = luaL_optstring(L, 1, "v");
  if (std::strcmp(mode, "k") != 0 && std::strcmp(mode, "v") != 0 && std::strcmp(mode, "kv") != 0)
    return luaL_argerror(L, 1, "mode must be \"k\", \"v\" or \"kv\"");
  lua_newtable(L);
  // Each table gets its own metatable, so changing one table's mode later leaves the others alone.
  lua_createtable(L, 0, 1);
  lua_pushstring(L, mode);
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"index", Index}, {"isbridgemeta", IsBridgeMeta}, {"weaktable", WeakTable}, {nullptr, nullptr},
};

}  // namespace

int tolua_openlibs(lua_State* L) {
  luaL_register(L, "tolua", kFunctions);
  lua_pushlightuserdata(L, luanet_gettag());
  lua_setfield(L, -2, "tag");
  return 1;
}

}  // namespace nilo
