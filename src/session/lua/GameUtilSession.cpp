#include "session/GameUtilSession.h"

#include <cstdint>

#include "core/NiloDebuger.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "session/CGameSession.h"

namespace client {
namespace {

CGameSession* usedSession = nullptr;

CGameSession& Session() { return usedSession != nullptr ? *usedSession : CGameSession::Instance(); }

constexpr LuaMethod kRows[] = {
    {"SendProtocol", &GameUtilSession::SendProtocol},
    {"SetNetLatency", &GameUtilSession::SetNetLatency},
    {"GetPingTimeStamp", &GameUtilSession::GetPingTimeStamp},
};

}  // namespace

bool GameUtilSession::bLogProtocol = false;

std::span<const LuaMethod> GameUtilSession::Rows() { return kRows; }

void GameUtilSession::UseSession(CGameSession* const session) { usedSession = session; }

int GameUtilSession::SendProtocol(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 2) {
    GameUtilWrap::LogParamError("SendProtocol", count);
    return GameUtilWrap::CheckReturnNum(L, count, 0);
  }
  const std::int32_t id = LuaScriptMgr::GetInt32(L, 1);
  if (LuaDLL::lua_type(L, 2) != LUA_TSTRING) return GameUtilWrap::CheckReturnNum(L, count, 0);
  std::size_t size = 0;
  const char* const bytes = LuaDLL::lua_tolstring(L, 2, &size);
  if (bLogProtocol) NiloDebuger::LogWarningFormat("Sending Protocol: {0}", id);
  Session().SendProtocol(id, std::span(reinterpret_cast<const std::uint8_t*>(bytes), size));
  return GameUtilWrap::CheckReturnNum(L, count, 0);
}

int GameUtilSession::SetNetLatency(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 1 || !LuaScriptMgr::CheckTypes(L, 1, LuaTypes::Number)) {
    GameUtilWrap::LogParamError("SetNetLatency", count);
    return GameUtilWrap::CheckReturnNum(L, count, 0);
  }
  Session().LatencyMillisecond = LuaScriptMgr::GetInt32(L, 1);
  return GameUtilWrap::CheckReturnNum(L, count, 0);
}

int GameUtilSession::GetPingTimeStamp(lua_State* L) {
  const int count = LuaDLL::lua_gettop(L);
  if (count != 0) {
    GameUtilWrap::LogParamError("GetPingTimeStamp", count);
    LuaDLL::lua_pushnumber(L, 0);
    return GameUtilWrap::CheckReturnNum(L, count, 1);
  }
  LuaDLL::lua_pushnumber(L, Session().GetPingTimeStamp());
  return GameUtilWrap::CheckReturnNum(L, count, 1);
}

}  // namespace client
