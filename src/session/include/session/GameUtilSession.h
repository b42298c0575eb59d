// The scripts' way to the game server: the GameUtil functions that send an encoded message, set
// the simulated receive latency and read the ping's time stamp. Each has the Lua C-function shape;
// a bad call is logged and answers its default.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class CGameSession;

class GameUtilSession {
 public:
  // GameUtil.SendProtocol(id, bytes): exactly two arguments; a payload that is not a string
  // (nil included) sends nothing.
  static int SendProtocol(lua_State* L);
  // GameUtil.SetNetLatency(ms): the number cut to an integer.
  static int SetNetLatency(lua_State* L);
  // GameUtil.GetPingTimeStamp(): the milliseconds since 1970 UTC that the session's ping carries.
  static int GetPingTimeStamp(lua_State* L);

  // The three rows {Lua name, function}, for the module's registration list.
  static std::span<const LuaMethod> Rows();

  // The module's protocol-logging switch: each sent id is logged as "Sending Protocol: {0}".
  static bool bLogProtocol;

  // Tests point the functions at a session of their own; null means CGameSession::Instance().
  static void UseSession(CGameSession* session);
};

}  // namespace client
