// The EngineUtil Lua module: plays a clip of a scene object's legacy animation component at a
// speed (a negative speed plays it backwards from its end); three position and rotation names
// that the scripts still call only check their arguments.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {

inline constexpr ModuleInfo kEngineUtilModule{"EngineUtilWrap"};

class EngineUtilWrap {
 public:
  static std::span<const LuaMethod> Rows();
  // Registers the global table "EngineUtil" (once; see ModuleRows).
  static void Register(lua_State* L);
  static void PrepareRows();
};

}  // namespace client
