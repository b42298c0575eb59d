// The Lua state of the Lua state owner, as the core services see it: timer lists and other
// services that call Lua callbacks or release references read it here. The bridge sets it when it
// opens its state and clears it when it closes it; tests that open a plain state set it themselves.
#pragma once

#include <functional>

struct lua_State;

namespace client {

class ActiveLuaState {
 public:
  // The open native state, or null when no state is open.
  static lua_State* Get();
  // Sets the state; its traceback handler and caller are unknown until SetTracebackRef and SetCaller.
  static void Set(lua_State* state);
  static void Clear() { Set(nullptr); }

  // Registry reference of the message handler that protected calls use ("traceback"), or the
  // no-reference value (-2) when the owner has none: calls then run without a handler.
  static int TracebackRef();
  static void SetTracebackRef(int ref);

  // How the owner makes a core service's protected call: the function under the `nArgs`
  // arguments on top of the stack, no results kept, the stack left as found, under the registered
  // handler when there is one. A failure goes to `logError` alone, with the error's text or null
  // when the error value is not text. The scripting layer fills it with its one calling shape;
  // null until it does (Set clears it), and the core services then call the state themselves.
  using ProtectedCall = bool (*)(lua_State* L, int nArgs, const std::function<void(const char* text)>& logError);
  static ProtectedCall Caller();
  static void SetCaller(ProtectedCall call);
};

}  // namespace client
