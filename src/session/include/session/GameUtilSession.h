// The scripts' way to the game server: the GameUtil functions that send an encoded message, set
// the simulated receive latency and read the ping's time stamp, as rows of the module's binder:
//   SendProtocol(id, bytes): exactly two arguments, the id an int (NaN is a bad call); a payload
//     that is not a string (nil included) sends nothing.
//   SetNetLatency(ms): the number cut to an integer.
//   GetPingTimeStamp(): the milliseconds since 1970 UTC that the session's ping carries.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class CGameSession;

class GameUtilSession {
 public:
  // The three rows {Lua name, function}, for the module's registration list.
  static std::span<const LuaMethod> Rows();

  // The module's protocol-logging switch: each sent id is logged as "Sending Protocol: {0}".
  static bool bLogProtocol;

  // Tests point the functions at a session of their own; null means CGameSession::Instance().
  static void UseSession(CGameSession* session);
};

}  // namespace client
