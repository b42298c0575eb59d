// The Lua state of the Lua state owner, as the core services see it: timer lists and other
// services that call Lua callbacks or release references read it here. The bridge sets it when it
// opens its state and clears it when it closes it; tests that open a plain state set it themselves.
#pragma once

struct lua_State;

namespace client {

class ActiveLuaState {
 public:
  // The open native state, or null when no state is open.
  static lua_State* Get();
  // Sets the state; its traceback handler is unknown until SetTracebackRef.
  static void Set(lua_State* state);
  static void Clear() { Set(nullptr); }

  // Registry reference of the message handler that protected calls use ("traceback"), or the
  // no-reference value (-2) when the owner has none: calls then run without a handler.
  static int TracebackRef();
  static void SetTracebackRef(int ref);
};

}  // namespace client
