// The scripts' GameUtil graphics-setting functions: binder rows over the quality settings, the
// bloom and lights of a scene and the main cameras.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilFx {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
