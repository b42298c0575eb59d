// The scripts' GameUtil diagnostics functions: the frame-rate and ping labels, the log views, the memory
// figures and the collection monitor, the log level and the engine tuning switches.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilDiagnostics {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
