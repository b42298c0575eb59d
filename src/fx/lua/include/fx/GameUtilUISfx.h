// The scripts' GameUtil functions for effects on UI panels: play, stop, query and preload them,
// and put effect renderers at the sorting of the panel they draw in.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilUISfx {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
