// The GameUtil functions that reach the start-up component: quitting the game and the debug
// console's commands. Handed to the module's registration list before the binding runs.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class StartupGameUtil {
 public:
  // GameUtil.QuitGame(): ends the game at the end of the frame.
  static int QuitGame(lua_State* L);
  // GameUtil.DebugCommand(text): EntryPoint::OnDebugCmd.
  static int DebugCommand(lua_State* L);
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
