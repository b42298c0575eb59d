// A host handle on a Lua function (or a wrapped host function): the callbacks that timers,
// loaders, panels and the SDK call back into the scripts with.
#pragma once

#include <optional>

#include "scripting/LuaBase.h"
#include "scripting/LuaStack.h"
#include "scripting/LuaValue.h"

extern "C" {
typedef int (*lua_CFunction)(lua_State* L);
}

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
    const int top = BeginPCall();
    (LuaStack<Args>::Push(L_, args), ...);
    PCall(top, static_cast<int>(sizeof...(Args)), std::is_void_v<R> ? 0 : 1);
    if constexpr (std::is_void_v<R>) {
      EndPCall(top);
    } else {
      R result = LuaStack<R>::Read(L_, -1);
      EndPCall(top);
      return result;
    }
  }

  // The pieces of a call for callers that push their own arguments: BeginPCall pushes the
  // handler and the function and answers the top below the function; PCall throws on error.
  int BeginPCall() const;
  bool PCall(int top, int nArgs, int nResults = -1) const;
  std::optional<LuaValues> PopValues(int top) const;
  void EndPCall(int top) const;

 private:
  lua_CFunction function_ = nullptr;
};

}  // namespace client
