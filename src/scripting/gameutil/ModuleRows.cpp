/*
 * Registers a module's rows as one Lua library, then clears `present_` so that a repeated call
 * logs and answers false.
 */
#include "scripting/gameutil/ModuleRows.h"

#include "core/NiloDebuger.h"

namespace client {

bool ModuleRows::Register(lua_State* L, std::string_view libName) {
  if (!present_) {
    NiloDebuger::LogErrorFormat("{0}: the module's rows are already registered", libName);
    return false;
  }
  LuaScriptMgr::RegisterLib(L, libName, rows_);
  present_ = false;
  return true;
}

}  // namespace client
