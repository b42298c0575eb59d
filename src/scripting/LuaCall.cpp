#include "scripting/LuaCall.h"

#include "core/NiloDebuger.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"

namespace client {

bool CallOnStack(lua_State* L, const int nArgs, const LuaCallShape& shape) {
  const int function = lua_gettop(L) - nArgs;
  int handler = 0;
  if (shape.handler == LuaHandler::TraceBack) {
    // Below the function, so the call's results start right above it.
    LuaScriptMgr::PushTraceBack(L);
    lua_insert(L, function);
    handler = function;
  }
  const int base = handler != 0 ? function : function - 1;
  bool succeeded = false;
  if (lua_pcall(L, nArgs, shape.nResults, handler) != 0) {
    // An empty text stands for an error value that is not text: the log names it unknown.
    const char* message = lua_tostring(L, -1);
    NiloDebuger::LogLuaError(message != nullptr ? message : "");
  } else {
    if (shape.readResults) {
      try {
        shape.readResults(L, base + 1);
      } catch (...) {
        lua_settop(L, function - 1);
        throw;
      }
    }
    succeeded = true;
  }
  lua_settop(L, function - 1);
  return succeeded;
}

bool CallGlobal(lua_State* L, const char* name, const std::function<int(lua_State*)>& pushArgs,
                const LuaCallShape& shape) {
  lua_getglobal(L, name);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  const int nArgs = pushArgs ? pushArgs(L) : 0;
  return CallOnStack(L, nArgs, shape);
}

}  // namespace client
