// The one way the host calls into Lua: a protected call whose failure is logged with the game's
// own text, "LuaScriptException: <message>" ("Unknown Lua Error!" for an error value that is not
// text), and that leaves the stack as it found it, failed or not.
#pragma once

#include <functional>

struct lua_State;

namespace client {

// The message handler a call runs under.
enum class LuaHandler {
  // None: the error's own text is what gets logged.
  None,
  // The scripts' traceback handler: the logged text also says where the scripts stood.
  TraceBack,
  // The handler the state's owner registered for the core services (ActiveLuaState::TracebackRef);
  // the call runs without one while none is registered or the reference holds no function.
  Registered,
};

struct LuaCallShape {
  LuaHandler handler = LuaHandler::None;
  // As lua_pcall's count; LUA_MULTRET (-1) keeps every result.
  int nResults = 0;
  // Runs only after a successful call, while the results stand on the stack: the first at
  // `first`, the last at the top.
  std::function<void(lua_State* L, int first)> readResults;
};

// Calls the function that stands below the `nArgs` arguments on top of the stack, and drops the
// function, its arguments and its results. The caller pushes the function however it finds it:
// a control event looks its handler up by name each time, and holding a registry reference per
// lookup would cost one for every click. False when the call failed.
bool CallOnStack(lua_State* L, int nArgs, const LuaCallShape& shape = {});

// For a caller whose failures log a line of its own (a timer names itself in it): it receives the
// error's text, or null when the error value is not text, and nothing else is logged.
using LuaErrorLog = std::function<void(const char* text)>;
bool CallOnStack(lua_State* L, int nArgs, const LuaCallShape& shape, const LuaErrorLog& logError);

// The global `name` with the arguments `pushArgs` pushes (it answers how many). A nil global is
// skipped: false, nothing logged, nothing pushed.
bool CallGlobal(lua_State* L, const char* name, const std::function<int(lua_State*)>& pushArgs,
                const LuaCallShape& shape = {});

}  // namespace client
