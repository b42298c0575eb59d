// The GameUtil functions that reach the start-up component: quitting the game and the debug
// console's commands, as rows of the module's binder. Handed to the module's registration list
// before the binding runs:
//   QuitGame(...): ends the game at the end of the frame, whatever the arguments.
//   DebugCommand(text): EntryPoint::OnDebugCmd.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class StartupGameUtil {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
