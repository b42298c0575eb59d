#include "core/ActiveLuaState.h"

namespace client {

namespace {
constexpr int kNoRef = -2;  // LUA_NOREF
// Main thread only, like every user of the Lua state.
lua_State* g_state = nullptr;
int g_tracebackRef = kNoRef;
}  // namespace

lua_State* ActiveLuaState::Get() { return g_state; }

void ActiveLuaState::Set(lua_State* state) {
  g_state = state;
  g_tracebackRef = kNoRef;
}

int ActiveLuaState::TracebackRef() { return g_tracebackRef; }

void ActiveLuaState::SetTracebackRef(int ref) { g_tracebackRef = ref; }

}  // namespace client
