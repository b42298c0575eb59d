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

void SendProtocol(lua_State* L, const ModuleCall& call) {
  const std::int32_t id = call.Int(1);
  // A payload that is no string holds nothing to send.
  if (LuaDLL::lua_type(L, 2) != LUA_TSTRING) return;
  std::size_t size = 0;
  const char* const bytes = LuaDLL::lua_tolstring(L, 2, &size);
  if (GameUtilSession::bLogProtocol) NiloDebuger::LogWarningFormat("Sending Protocol: {0}", id);
  Session().SendProtocol(id, std::span(reinterpret_cast<const std::uint8_t*>(bytes), size));
}

// Read without checks, as the scripts have always called it: anything but a number is 0 (a NaN as
// well; other numbers truncate and saturate).
void SetNetLatency(lua_State* L, const ModuleCall& call) {
  Session().LatencyMillisecond = call.Count() >= 1 && LuaDLL::lua_type(L, 1) == LUA_TNUMBER ? call.Int(1) : 0;
}

void GetPingTimeStamp(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushnumber(L, Session().GetPingTimeStamp()); }

// The id is checked: a NaN or a value that is no number would go out under an id the scripts never
// chose, so it is a bad call instead.
constexpr ModuleFunction kSendProtocol{"SendProtocol", {"ia"}, "", 0, &SendProtocol};
constexpr ModuleFunction kSetNetLatency{"SetNetLatency", {"*"}, "", 0, &SetNetLatency};
constexpr ModuleFunction kGetPingTimeStamp{"GetPingTimeStamp", {"*"}, "0", 1, &GetPingTimeStamp};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kSendProtocol>(),
    ModuleBinder::Row<kGameUtilModule, kSetNetLatency>(),
    ModuleBinder::Row<kGameUtilModule, kGetPingTimeStamp>(),
};

}  // namespace

bool GameUtilSession::bLogProtocol = false;

std::span<const LuaMethod> GameUtilSession::Rows() { return kRows; }

void GameUtilSession::UseSession(CGameSession* const session) { usedSession = session; }

}  // namespace client
