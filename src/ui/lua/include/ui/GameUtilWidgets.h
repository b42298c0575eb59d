// The scripts' functions over the widgets: the GameUtil tween and cooldown rows, and the GUI
// module of small chores on controls held as scene objects.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilWidgets {
 public:
  static std::span<const LuaMethod> Rows();
};

class GUIWrap {
 public:
  // Adds the module to the bindings of every new state; registered once per process.
  static void Install();
  static void Register(lua_State* L);
  static void PrepareRows();
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
