// The scripts' emoji functions: count the user emoji, show one on an image, append one to an input
// field as rich-text markup, and drop the loaded emoji set.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilText {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
