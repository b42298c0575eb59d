/*
 * Passes the session's notices to global Lua functions. Each method pushes its arguments in a
 * lambda that returns how many it pushed, and CallGlobal runs it on the state the source supplies
 * at that moment.
 */
#include "session/LuaSessionScript.h"

#include <lua.hpp>

#include "core/ActiveLuaState.h"
#include "scripting/LuaCall.h"

namespace client {

namespace {

void PushBytes(lua_State* L, const std::span<const std::uint8_t> bytes) {
  // The length is passed along, so zero bytes inside a payload survive.
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

LuaSessionScript::LuaSessionScript() : source_(&ActiveLuaState::Get) {}

LuaSessionScript::LuaSessionScript(StateSource source) : source_(std::move(source)) {}

void LuaSessionScript::CallGlobal(const char* name, const std::function<int(lua_State*)>& pushArguments) const {
  // Asked anew for each notice, so a replaced state is picked up; with no state the notice is
  // dropped silently.
  lua_State* const L = source_ ? source_() : nullptr;
  if (L == nullptr) return;
  // The session's notices run without the traceback handler: their log keeps the script's own text.
  client::CallGlobal(L, name, pushArguments);
}

void LuaSessionScript::ProcessProtocol(const std::int32_t id, const std::span<const std::uint8_t> payload,
                                       const bool isSimple) {
  CallGlobal("ProcessProtocol", [&](lua_State* L) {
    lua_pushinteger(L, id);
    PushBytes(L, payload);
    lua_pushboolean(L, 0);
    lua_pushboolean(L, isSimple ? 1 : 0);
    // Must equal the number of pushes above.
    return 4;
  });
}

// Same argument layout as "ProcessProtocol", with the last flag fixed at false.
void LuaSessionScript::ClearProtocol(const std::int32_t id, const std::span<const std::uint8_t> payload) {
  CallGlobal("ClearProtocol", [&](lua_State* L) {
    lua_pushinteger(L, id);
    PushBytes(L, payload);
    lua_pushboolean(L, 0);
    lua_pushboolean(L, 0);
    return 4;
  });
}

void LuaSessionScript::SendProtocolPing(const double utcMilliseconds) {
  CallGlobal("SendProtocol_Ping", [&](lua_State* L) {
    lua_pushnumber(L, utcMilliseconds);
    return 1;
  });
}

void LuaSessionScript::OnConnectionEvent(const std::int32_t code) {
  CallGlobal("OnConnectionEvent", [&](lua_State* L) {
    lua_pushnumber(L, code);
    return 1;
  });
}

}  // namespace client
