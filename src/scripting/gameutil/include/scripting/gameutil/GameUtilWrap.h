// The GameUtil Lua module: the scripts' largest hand-written table of host functions. This class
// owns its registration list (the rows of the functions built so far, in the module's fixed
// order), the one-call and the frame-sliced registration, and the module's parameter-error and
// result-count helpers that every GameUtil function uses. The layers above the bridge hand in
// their rows with AddRows before the binding runs.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "scripting/BindRoutine.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {

inline constexpr ModuleInfo kGameUtilModule{"GameUtilWrap"};

class GameUtilWrap {
 public:
  // "invalid arguments to method: GameUtilWrap.<name> count: <count>", as an error.
  static void LogParamError(std::string_view name, int count);
  // The null path of the functions that want the scripts' own stack beside their error: the Lua
  // global "OnTraceBack" is called first (a missing one is skipped, its failure logged), then the
  // error is written.
  static void LogErrorWithTraceBack(std::string_view text);
  // Lets the scripts log their own stack at a failing call: the global "OnTraceBack" as a named
  // call, so a missing one is skipped and a failing one is logged, and the row goes on.
  static void TraceBack();
  static int CheckReturnNum(lua_State* L, int nTop, int nRet) {
    return ModuleBinder::CheckReturnNum(L, nTop, nRet);
  }

  // Rows built outside the bridge (templates, session, ...). A name the module does not have, or
  // one already given, is logged and left out. Takes effect for the next row list.
  static void AddRows(std::span<const LuaMethod> rows);

  // The registration list: every built row in the module's order. Made on first use; gone after
  // a registration (empty then).
  static const std::vector<LuaMethod>& common_regs();
  static bool HasRows();
  // Makes the list again, for a program that opens a second Lua state.
  static void PrepareRows();

  // Registers every row at once, then drops the list. False (logged) when the list is gone.
  static bool Register(lua_State* L);
  // The sliced registration the binding runs: yields after rows 0, 200 and 400 of the module's
  // order (whether or not those rows are built yet), so it always takes four steps; then clears
  // the stack and drops the list.
  static BindRoutine Register2(lua_State* L);

  // Points the bridge's binding at Register2.
  static void Install();
};

}  // namespace client
