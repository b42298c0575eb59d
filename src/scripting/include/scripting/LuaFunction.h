// A host handle on a Lua function (or a wrapped host function): the callbacks that timers,
// loaders, panels and the SDK call back into the scripts with.
#pragma once

#include <optional>

#include "nilo/LuaApi.h"
#include "scripting/LuaBase.h"
#include "scripting/LuaStack.h"
#include "scripting/LuaValue.h"

namespace client {

class LuaFunction : public LuaBase {
 public:
  LuaFunction(int reference, LuaState& state) : LuaBase(reference, state) {}
  LuaFunction(int reference, lua_State* L) : LuaBase(reference, L) {}
  // Wraps a host function: it has no registry reference.
  LuaFunction(lua_CFunction function, LuaState& state);

  void push(lua_State* L) const override;
  lua_CFunction HostFunction() const { return function_; }
  bool Equals(const LuaFunction& other) const;
  const char* ToString() const { return "function"; }

  // A protected call under the "traceback" handler. A Lua error throws LuaScriptException with
  // the message and the Lua stack; no results gives nullopt.
  std::optional<LuaValues> Call(const LuaValues& args) const;
  std::optional<LuaValues> Call() const;
  std::optional<LuaValues> Call(double number) const;

  // The typed form of Call for hot paths: no host value list is built either way.
  template <class R = void, class... Args>
  R Invoke(const Args&... args) const {
    PushHandler();
    const int top = lua_gettop(L_);
    PushValue(L_);
    (LuaStack<Args>::Push(L_, args), ...);
    if (lua_pcall(L_, static_cast<int>(sizeof...(Args)), std::is_void_v<R> ? 0 : 1, top) != 0) {
      RaiseCallError(top);
    }
    if constexpr (std::is_void_v<R>) {
      EndPCall(top);
    } else {
      R result = LuaStack<R>::Read(L_, -1);
      EndPCall(top);
      return result;
    }
  }

  // The handler protected calls run under, held here so that a call does not look it up: the
  // script manager sets it once the scripts' "traceback" exists and clears it before the state
  // closes. Without one, the handler is looked up by name.
  static void SetCallHandler(const LuaFunction* handler) { handler_ = handler; }

  // The pieces of a call for callers that push their own arguments: BeginPCall pushes the
  // handler and the function and answers the top below the function; PCall throws on error.
  int BeginPCall() const;
  bool PCall(int top, int nArgs, int nResults = -1) const;
  std::optional<LuaValues> PopValues(int top) const;
  void EndPCall(int top) const { lua_settop(L_, top - 1); }

 private:
  // What push does, without the virtual call.
  void PushValue(lua_State* L) const {
    if (function_ != nullptr) {
      lua_pushcfunction(L, function_);
    } else if (GetReference() > 0) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, GetReference());
    } else {
      lua_pushnil(L);
    }
  }
  void PushHandler() const;
  // Takes the error message off the stack and throws it as LuaScriptException.
  [[noreturn]] void RaiseCallError(int top) const;

  static inline const LuaFunction* handler_ = nullptr;
  lua_CFunction function_ = nullptr;
};

// Calls a one-shot Lua completion (a loader's, a request's or a camera move's) and releases it:
// the handle is emptied first, so a second call does nothing; a closed Lua state makes it do
// nothing, and a Lua error is logged and goes no further.
void CallLuaCompletion(LuaFunctionPtr& function, const LuaValues& args = {});
// The same for a handle the caller holds itself; left unreleased when the state is closed, it
// frees its reference as any dropped handle does.
void CallLuaCompletion(LuaFunction& function, const LuaValues& args = {});

}  // namespace client
