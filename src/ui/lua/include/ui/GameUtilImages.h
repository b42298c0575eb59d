// The scripts' functions that put pictures on UI images: atlas and packaged sprites, item icons
// with their fallback, head icons from picture files, grey looks, alpha, native size, sprite
// groups and their frame animations, the model camera's picture and the last screenshot.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilImages {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
