#include "core/ActiveLuaState.h"

namespace client {

namespace {
// Main thread only, like every user of the Lua state.
lua_State* g_state = nullptr;
}  // namespace

lua_State* ActiveLuaState::Get() { return g_state; }

void ActiveLuaState::Set(lua_State* state) { g_state = state; }

}  // namespace client
