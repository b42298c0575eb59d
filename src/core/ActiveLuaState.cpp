#include "core/ActiveLuaState.h"

namespace client {

namespace {
constexpr int kNoRef = -2;  // LUA_NOREF
// Main thread only, like every user of the Lua state.
lua_State* g_state = nullptr;
int g_tracebackRef = kNoRef;
ActiveLuaState::ProtectedCall g_caller = nullptr;
}  // namespace

lua_State* ActiveLuaState::Get() { return g_state; }

void ActiveLuaState::Set(lua_State* state) {
  g_state = state;
  g_tracebackRef = kNoRef;
  g_caller = nullptr;
}

int ActiveLuaState::TracebackRef() { return g_tracebackRef; }

void ActiveLuaState::SetTracebackRef(int ref) { g_tracebackRef = ref; }

ActiveLuaState::ProtectedCall ActiveLuaState::Caller() { return g_caller; }

void ActiveLuaState::SetCaller(ProtectedCall call) { g_caller = call; }

}  // namespace client
