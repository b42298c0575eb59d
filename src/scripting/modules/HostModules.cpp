/*
 * Hands the registrars of the three utility modules to the script manager as function pointers and
 * lets GameUtilWrap install itself; no Lua state is needed here.
 */
#include "scripting/modules/HostModules.h"

#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/modules/EngineUtilWrap.h"
#include "scripting/modules/TimerUtilWrap.h"
#include "scripting/modules/VoiceUtilWrap.h"

namespace client {

void HostModules::Install() {
  LuaScriptMgr::AddManualBinder(&TimerUtilWrap::Register);
  LuaScriptMgr::AddManualBinder(&EngineUtilWrap::Register);
  LuaScriptMgr::AddManualBinder(&VoiceUtilWrap::Register);
  GameUtilWrap::Install();
}

// Takes no Lua state either; each module prepares its own row list.
void HostModules::PrepareRows() {
  GameUtilWrap::PrepareRows();
  TimerUtilWrap::PrepareRows();
  EngineUtilWrap::PrepareRows();
  VoiceUtilWrap::PrepareRows();
}

}  // namespace client
