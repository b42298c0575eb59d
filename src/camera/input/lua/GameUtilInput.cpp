/*
 * Exposes the idle countdown to the scripts as rows of the GameUtil module. Most row functions
 * forward to the InputManager singleton, while entering and leaving sleep also go through the
 * sleeping state on Main. A ModuleFunction beside them gives each one its script name, accepted
 * arguments and result count, and kRows gathers them for Rows.
 */
#include "camera/input/GameUtilInput.h"

#include "camera/input/InputManager.h"
#include "core/scene/Main.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

InputManager& Input() { return InputManager::Instance(); }

void HasTouchOne(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, InputManager::HasTouchOne()); }
void StartSleepingCD(lua_State*, const ModuleCall&) { Input().EnableSleepCD(true); }
void StopSleepingCD(lua_State*, const ModuleCall&) { Input().EnableSleepCD(false); }
// Stores the length only and leaves the running count alone. ResetSleepCD copies the length into
// the count, so a script that wants it to apply at once calls ResetSleepingCD afterwards.
void SetSleepingCD(lua_State*, const ModuleCall& call) { Input().SetSleepingCD(call.Float(1)); }
void ResetSleepingCD(lua_State*, const ModuleCall&) { Input().ResetSleepCD(); }
void EnterSleeping(lua_State*, const ModuleCall&) {
  // LeaveSleeping makes no matching EnableSleepCD(true) call of its own.
  Input().EnableSleepCD(false);
  Main::SetSleepingState(true);
}
void LeaveSleeping(lua_State*, const ModuleCall&) { Main::SetSleepingState(false); }

// The sleep rows ignore their arguments, as the scripts call some of them from handlers that
// pass the event along.
constexpr ModuleFunction kHasTouchOne{"HasTouchOne", {"*"}, "f", 1, &HasTouchOne};
constexpr ModuleFunction kStartSleepingCD{"StartSleepingCD", {"*"}, "", 0, &StartSleepingCD};
constexpr ModuleFunction kStopSleepingCD{"StopSleepingCD", {"*"}, "", 0, &StopSleepingCD};
// Unlike its neighbours this row reads an argument, so it names a float instead of accepting
// anything.
constexpr ModuleFunction kSetSleepingCD{"SetSleepingCD", {"f"}, "", 0, &SetSleepingCD};
constexpr ModuleFunction kResetSleepingCD{"ResetSleepingCD", {"*"}, "", 0, &ResetSleepingCD};
constexpr ModuleFunction kEnterSleeping{"EnterSleeping", {"*"}, "", 0, &EnterSleeping};
constexpr ModuleFunction kLeaveSleeping{"LeaveSleeping", {"*"}, "", 0, &LeaveSleeping};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kHasTouchOne>(),    ModuleBinder::Row<kGameUtilModule, kStartSleepingCD>(),
    ModuleBinder::Row<kGameUtilModule, kStopSleepingCD>(), ModuleBinder::Row<kGameUtilModule, kSetSleepingCD>(),
    ModuleBinder::Row<kGameUtilModule, kResetSleepingCD>(), ModuleBinder::Row<kGameUtilModule, kEnterSleeping>(),
    ModuleBinder::Row<kGameUtilModule, kLeaveSleeping>(),
};

}  // namespace

// The span views a static array, so it stays valid after the call.
std::span<const LuaMethod> GameUtilInput::Rows() { return kRows; }

}  // namespace client
