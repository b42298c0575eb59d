// The scripts' GameUtil idle-countdown functions: binder rows over the input manager.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilInput {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
