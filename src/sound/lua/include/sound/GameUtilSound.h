// The scripts' GameUtil sound functions (music, effects, voices, volumes, language, switches)
// and the two footstep receiver functions, each a table of its own.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilSound {
 public:
  static std::span<const LuaMethod> Rows();
};

class GameUtilFootstep {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
