#include "scripting/LuaCall.h"

#include "core/ActiveLuaState.h"
#include "core/NiloDebuger.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"

namespace client {

namespace {

// Pushes the owner's registered handler when it holds a function; false when there is none.
bool PushRegisteredHandler(lua_State* L) {
  const int ref = ActiveLuaState::TracebackRef();
  if (ref == LUA_NOREF) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  // A slot that holds no function must not turn the call's error into "error in error handling".
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace

bool CallOnStack(lua_State* L, const int nArgs, const LuaCallShape& shape) {
  return CallOnStack(L, nArgs, shape, [](const char* message) {
    // An empty text stands for an error value that is not text: the log names it unknown.
    NiloDebuger::LogLuaError(message != nullptr ? message : "");
  });
}

bool CallOnStack(lua_State* L, const int nArgs, const LuaCallShape& shape, const LuaErrorLog& logError) {
  const int function = lua_gettop(L) - nArgs;
  int handler = 0;
  bool pushed = false;
  if (shape.handler == LuaHandler::TraceBack) {
    LuaScriptMgr::PushTraceBack(L);
    pushed = true;
  } else if (shape.handler == LuaHandler::Registered) {
    pushed = PushRegisteredHandler(L);
  }
  if (pushed) {
    // Below the function, so the call's results start right above it.
    lua_insert(L, function);
    handler = function;
  }
  const int base = handler != 0 ? function : function - 1;
  bool succeeded = false;
  if (lua_pcall(L, nArgs, shape.nResults, handler) != 0) {
    if (logError) logError(lua_tostring(L, -1));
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
