// The scripts' access to the game data: the six template functions of the GameUtil module, as
// rows of the module's binder (which logs a bad call, answers its default and keeps host errors
// out of the Lua state).
#pragma once

#include <functional>
#include <span>
#include <string>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilTemplates {
 public:
  // The six rows {Lua name, function}, for the module's registration list.
  static std::span<const LuaMethod> Rows();

  // Where DetermineTemplatePath takes the resource directory and the user language code from;
  // the start-up component sets both.
  static void SetResourceContext(std::function<std::string()> resPath,
                                 std::function<std::string()> languageCode);
  // How PreloadGameData starts the preload routine: the start-up component runs it as one of its
  // step routines. Without a starter the shared routine is started and the caller steps it.
  static void SetPreloadStarter(std::function<void()> starter);
};

}  // namespace client
