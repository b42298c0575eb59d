// The scripts' GameUtil cut-scene and video functions, and their screen-effect and screenshot
// functions, each a table of rows.
#pragma once

#include <functional>
#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilCutscene {
 public:
  static std::span<const LuaMethod> Rows();
  // The Lua function at `pos` held by a registry reference until it is called once, or dropped.
  static std::function<void()> OneShot(lua_State* L, int pos);
};

// The camera and screen effects of skills and game states, and the screenshot.
class GameUtilScreenEffects {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
