// The userdata by which the bridge hands host objects to Lua: a small block holding the 32-bit
// index of the object in the bridge's translator, recognised by a marker so that other userdata
// (a UInt64, a shape) never pass for one. Main thread only.
#pragma once

#include "nilo/LuaApi.h"

namespace nilo {

// Pushes a new bridge userdata holding index (no metatable).
void luanet_newudata(lua_State* L, int index);
// The index of the bridge userdata at pos; -1 for any other value.
int luanet_rawnetobj(lua_State* L, int pos);
// The same, for callers that only want bridge userdata recognised (the marker is the test).
int luanet_tonetobject(lua_State* L, int pos);
// The index when the value at pos is a bridge userdata whose metatable is registry[metatableName].
int luanet_checkudata(lua_State* L, int pos, const char* metatableName);
// The constant tag pointer, pushed as a light userdata key (value 1) into bridge metatables.
void* luanet_gettag();
// Non-zero when the value at pos is a table carrying the tag key.
int luaL_checkmetatable(lua_State* L, int pos);

// Pushes weak[index] of the registry table weakRef and answers true; answers false (stack
// unchanged) when the cache no longer holds a userdata there.
bool tolua_pushudata(lua_State* L, int weakRef, int index);
// Pushes a new bridge userdata holding index with the metatable of registry slot metaRef and
// stores it into the registry table weakRef under index.
bool tolua_pushnewudata(lua_State* L, int metaRef, int weakRef, int index);

}  // namespace nilo
