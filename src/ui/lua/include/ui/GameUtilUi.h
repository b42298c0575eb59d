// The scripts' GameUtil functions of panel sorting, visibility, canvases, UI events, input
// validation, tips and the standard controls, as binder rows.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilUi {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
