// The scripts' GameUtil camera functions: binder rows over the camera controller manager and its
// follow camera.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilCamera {
 public:
  static std::span<const LuaMethod> Rows();
  // Lets the follow and close-up cameras call the scripts' globals they answer to.
  static void InstallLuaHooks();
};

}  // namespace client
