/*
 * Keeps the library's own data for each Lua state and offers helpers for calling Lua from native
 * code. The data sits in one map keyed by the state's address: setup_luastate starts an entry
 * afresh and clear_luastate releases what it holds. The call helpers take functions as registry
 * references and keep the stack balanced, apart from the results they promise.
 */
#include "nilo/LuaStateHelpers.h"

#include "PbPool.h"
#include "StateData.h"
#include "nilo/SkillShape.h"

#include <string>

namespace nilo {

namespace detail {

StateData::StateData() : pb(std::make_unique<PbPool>()) {}
StateData::~StateData() = default;

namespace {
std::unordered_map<lua_State*, std::unique_ptr<StateData>>& States() {
  // The values are pointers, so a StateData keeps its address when the map rehashes; references
  // from StateFor hold until DropState.
  static std::unordered_map<lua_State*, std::unique_ptr<StateData>> states;
  return states;
}
}  // namespace

// Creates the data on first use, whereas FindState answers null for an unknown state.
StateData& StateFor(lua_State* L) {
  auto& slot = States()[L];
  if (!slot) slot = std::make_unique<StateData>();
  return *slot;
}

StateData* FindState(lua_State* L) {
  const auto it = States().find(L);
  return it == States().end() ? nullptr : it->second.get();
}

void DropState(lua_State* L) {
  // The profiler lives inside the StateData, so it must be forgotten before the erase frees it.
  if (const auto it = States().find(L); it != States().end()) ForgetProfiler(&it->second->profiler);
  States().erase(L);
}

}  // namespace detail

void setup_luastate(lua_State* L) {
  // Fresh data even when a closed state once had this address and skipped clear_luastate.
  detail::DropState(L);
  detail::StateFor(L);
  lua_checkstack(L, LUA_MINSTACK);
}

// Needs L still open, since a running profiler's hook is taken off it. A second call finds no data
// and does nothing.
void clear_luastate(lua_State* L) {
  detail::StateData* data = detail::FindState(L);
  if (!data) return;
  if (data->profiler.running) lua_sethook(L, nullptr, 0, 0);
  detail::ForgetProfiler(&data->profiler);
  for (const std::uint64_t shape : data->shapes) SC_DestroyShape(shape);
  detail::DropState(L);
}

namespace {

// Puts the registry handler below the function and its arguments; answers its stack slot.
int PushHandlerBelow(lua_State* L, int nArgs, int registryIndex, int handlerRef) {
  // Taken before the handler is pushed: with 5 slots in use and 2 arguments the function is at 3.
  // The handler then takes slot 3 and the function moves to 4.
  const int funcSlot = lua_gettop(L) - nArgs;
  lua_rawgeti(L, registryIndex, handlerRef);
  lua_insert(L, funcSlot);
  return funcSlot;
}

}  // namespace

bool lua_pcall_handler(lua_State* L, int nArgs, int nResults, int registryIndex, int handlerRef) {
  const int handlerSlot = PushHandlerBelow(L, nArgs, registryIndex, handlerRef);
  // A slot that holds no function must not turn the call's error into "error in error handling".
  const int errfunc = lua_isfunction(L, handlerSlot) ? handlerSlot : 0;
  const int status = lua_pcall(L, nArgs, nResults, errfunc);
  // The handler still lies under the results, or under the error message on failure; removing it
  // leaves just those.
  lua_remove(L, handlerSlot);
  return status == 0;
}

// Answers null on success. Otherwise the text is a thread-local copy, valid until the next failing
// call on the same thread; Lua may collect its own string once popped.
const char* lua_call_handler(lua_State* L, int nArgs, int registryIndex, int handlerRef) {
  thread_local std::string message;
  if (lua_pcall_handler(L, nArgs, 0, registryIndex, handlerRef)) return nullptr;
  const char* text = lua_tostring(L, -1);
  message = text ? text : "Unknown Lua Error";
  lua_pop(L, 1);
  return message.c_str();
}

namespace {

// Leaves the function's one result on the stack. The call is unprotected, so a Lua error passes on
// to the caller.
void CallRef(lua_State* L, int ref, std::initializer_list<float> values) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  for (const float v : values) lua_pushnumber(L, v);
  lua_call(L, static_cast<int>(values.size()), 1);
}

void GetFloats(lua_State* L, int ref, int pos, std::initializer_list<float*> outs) {
  // Pushing the function would shift a relative index, so it is made absolute first: -1 with 5
  // slots in use gives 5. Registry and upvalue pseudo-indices stay as they are.
  const int abs = pos > 0 || pos <= LUA_REGISTRYINDEX ? pos : lua_gettop(L) + pos + 1;
  const int top = lua_gettop(L);
  const int n = static_cast<int>(outs.size());
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushvalue(L, abs);
  lua_call(L, 1, n);
  int i = top + 1;
  // Results the function did not return arrive as nil and read as 0.
  for (float* out : outs) *out = static_cast<float>(lua_tonumber(L, i++));
  lua_settop(L, top);
}

}  // namespace

void tolua_pushfloat2(lua_State* L, int ref, float x, float y) { CallRef(L, ref, {x, y}); }
void tolua_pushfloat3(lua_State* L, int ref, float x, float y, float z) { CallRef(L, ref, {x, y, z}); }
void tolua_pushfloat4(lua_State* L, int ref, float x, float y, float z, float w) { CallRef(L, ref, {x, y, z, w}); }
void tolua_getfloat2(lua_State* L, int ref, int pos, float* x, float* y) { GetFloats(L, ref, pos, {x, y}); }
void tolua_getfloat3(lua_State* L, int ref, int pos, float* x, float* y, float* z) { GetFloats(L, ref, pos, {x, y, z}); }
void tolua_getfloat4(lua_State* L, int ref, int pos, float* x, float* y, float* z, float* w) {
  GetFloats(L, ref, pos, {x, y, z, w});
}
void tolua_getfloat6(lua_State* L, int ref, int pos, float* a, float* b, float* c, float* d, float* e, float* f) {
  GetFloats(L, ref, pos, {a, b, c, d, e, f});
}

namespace {
// Expects the metatable on top of the stack and leaves it there; anything but a table is left
// alone.
void SetMetaField(lua_State* L, const char* field, const char* registryKey) {
  if (!lua_istable(L, -1)) return;
  lua_pushstring(L, field);
  lua_getfield(L, LUA_REGISTRYINDEX, registryKey);
  lua_rawset(L, -3);
}
}  // namespace

void tolua_setindex(lua_State* L) { SetMetaField(L, "__index", "ToLua_Index"); }
void tolua_setnewindex(lua_State* L) { SetMetaField(L, "__newindex", "ToLua_NewIndex"); }

}  // namespace nilo
