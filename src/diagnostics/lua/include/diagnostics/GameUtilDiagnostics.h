// The scripts' GameUtil functions of the frame-rate and ping labels.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilDiagnostics {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
