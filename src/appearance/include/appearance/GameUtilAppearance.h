// The scripts' GameUtil functions of entity material effects: starting and stopping a model's
// effects, re-binding them after a model change and carrying them over to a new model.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilAppearance {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
