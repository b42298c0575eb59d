// The scripts' GameUtil graphics-setting functions: binder rows over the quality settings, the
// bloom and lights of a scene, the main cameras and the effect cache's cap.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilFx {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
