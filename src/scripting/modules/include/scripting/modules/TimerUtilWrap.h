// The TimerUtil Lua module: timers whose callback is a Lua function, on one entity's own timer
// list or on the start-up component's frame and late lists. The lists own the callbacks'
// registry references from the moment a timer is added.
#pragma once

#include <functional>
#include <span>

#include "core/CTimerList.h"
#include "core/GlobalTimers.h"
#include "engine/SceneObject.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {

inline constexpr ModuleInfo kTimerUtilModule{"TimerUtilWrap"};

class TimerUtilWrap {
 public:
  // The timer list of an entity's ObjectBehaviour, made on first use; null when the object has
  // no ObjectBehaviour. The entity layer installs it.
  using ObjectTimerLookup = std::function<CTimerList*(engine::SceneObject&)>;
  static void SetObjectTimerLookup(ObjectTimerLookup lookup);
  // The global lists the start-up component owns; null while there are none.
  static void UseGlobalTimers(GlobalTimers* timers);

  static std::span<const LuaMethod> Rows();
  // Registers the global table "TimerUtil" (once; see ModuleRows).
  static void Register(lua_State* L);
  static void PrepareRows();
};

}  // namespace client
