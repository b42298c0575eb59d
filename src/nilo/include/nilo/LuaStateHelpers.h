// What the Lua bridge needs of the library around its one Lua state: the set-up and clearing of
// the library's per-state data, the calls that take their message handler from a registry
// reference, and the value-type helpers that turn vectors into Lua values and back through Lua
// constructor and splitter functions held in the registry. Main thread only.
#pragma once

#include "nilo/LuaApi.h"

namespace nilo {

// Once right after the state exists and before the module openers: makes the library's per-state
// data (the pb schemas, the profiler, the skill shapes of the state).
void setup_luastate(lua_State* L);
// Once at quit, before the final collection and the close: stops the profiler hook, destroys the
// shapes the scripts still hold and drops the per-state data. Safe to call twice.
void clear_luastate(lua_State* L);

// Protected call of the function below nArgs arguments, with the message handler taken from
// registry slot handlerRef (registryIndex must be LUA_REGISTRYINDEX). True with the results on the
// stack; false with the handled message there instead. The handler slot is removed either way.
bool lua_pcall_handler(lua_State* L, int nArgs, int nResults, int registryIndex, int handlerRef);
// The same call keeping no results: null on success, else the handled error text, valid until the
// next call on this thread (the message is popped, so the stack is as before the function).
const char* lua_call_handler(lua_State* L, int nArgs, int registryIndex, int handlerRef);

// Call the registry function `ref` with 2, 3 or 4 numbers and leave its one result on the stack.
void tolua_pushfloat2(lua_State* L, int ref, float x, float y);
void tolua_pushfloat3(lua_State* L, int ref, float x, float y, float z);
void tolua_pushfloat4(lua_State* L, int ref, float x, float y, float z, float w);
// Call the registry function `ref` with the value at pos and store the numbers it returns; the
// stack is left as it was. A missing number reads as 0.
void tolua_getfloat2(lua_State* L, int ref, int pos, float* x, float* y);
void tolua_getfloat3(lua_State* L, int ref, int pos, float* x, float* y, float* z);
void tolua_getfloat4(lua_State* L, int ref, int pos, float* x, float* y, float* z, float* w);
void tolua_getfloat6(lua_State* L, int ref, int pos, float* a, float* b, float* c, float* d, float* e, float* f);

// "__index" / "__newindex" of the table at the top = registry "ToLua_Index" / "ToLua_NewIndex".
void tolua_setindex(lua_State* L);
void tolua_setnewindex(lua_State* L);

}  // namespace nilo
