/*
 * Calls Lua functions from the host under an error handler and returns their results as LuaValues.
 * A call pushes the handler, then the function and its arguments; PCall runs it, PopValues
 * collects what lies above the handler, and EndPCall follows. The handler's stack index, passed
 * along as top, ties these steps together. A failed call is thrown as a LuaScriptException.
 */
#include "scripting/LuaFunction.h"

#include "core/NiloDebuger.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaException.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"

namespace client {

LuaFunction::LuaFunction(lua_CFunction function, LuaState& state)
    : LuaBase(0, state), function_(function) {}

// The base version would push nil for a handle built from a C function, whose registry reference
// is 0.
void LuaFunction::push(lua_State* L) const { PushValue(L); }

void LuaFunction::PushHandler() const {
  if (handler_ != nullptr) {
    handler_->PushValue(L_);
  } else {
    LuaScriptMgr::PushTraceBack(L_);
  }
}

bool LuaFunction::Equals(const LuaFunction& other) const {
  if (function_ != nullptr || other.function_ != nullptr) {
    return function_ == other.function_;
  }
  return LuaBase::Equals(other);
}

int LuaFunction::BeginPCall() const {
  PushHandler();
  const int top = lua_gettop(L_);
  PushValue(L_);
  return top;
}

bool LuaFunction::PCall(int top, int nArgs, int nResults) const {
  if (lua_pcall(L_, nArgs, nResults, top) == 0) {
    return true;
  }
  RaiseCallError(top);
}

void LuaFunction::RaiseCallError(const int top) const {
  const char* message = lua_tostring(L_, -1);
  // Copied before the stack is cut, since Lua may collect the string once it is off the stack.
  std::string text = message != nullptr ? message : "Unknown Lua Error";
  lua_settop(L_, top - 1);
  throw LuaScriptException(text, "");
}

// With the handler at 5 and the stack top at 7, slots 6 and 7 are returned and the handler stays
// in place.
std::optional<LuaValues> LuaFunction::PopValues(int top) const {
  const int now = lua_gettop(L_);
  if (now <= top) {
    lua_settop(L_, top);
    return std::nullopt;
  }
  LuaValues values;
  values.reserve(static_cast<std::size_t>(now - top));
  for (int i = top + 1; i <= now; ++i) {
    values.push_back(LuaScriptMgr::GetVarObject(L_, i));
  }
  lua_settop(L_, top);
  return values;
}

std::optional<LuaValues> LuaFunction::Call(const LuaValues& args) const {
  PushHandler();
  const int top = lua_gettop(L_);
  if (lua_checkstack(L_, static_cast<int>(args.size()) + 6) == 0) {
    // Just the handler has been pushed so far, so one pop restores the stack.
    lua_pop(L_, 1);
    throw LuaException("Lua stack overflow");
  }
  PushValue(L_);
  for (const LuaValue& arg : args) {
    LuaScriptMgr::PushVarObject(L_, arg);
  }
  PCall(top, static_cast<int>(args.size()), LUA_MULTRET);
  std::optional<LuaValues> results = PopValues(top);
  EndPCall(top);
  return results;
}

std::optional<LuaValues> LuaFunction::Call() const { return Call(LuaValues{}); }

std::optional<LuaValues> LuaFunction::Call(double number) const {
  const int top = BeginPCall();
  lua_pushnumber(L_, number);
  PCall(top, 1, LUA_MULTRET);
  std::optional<LuaValues> results = PopValues(top);
  EndPCall(top);
  return results;
}

void CallLuaCompletion(LuaFunction& function, const LuaValues& args) {
  if (function.IsDisposed() || !LuaScriptMgr::HasInstance() || LuaScriptMgr::Instance().GetL() == nullptr) return;
  try {
    function.Call(args);
  } catch (const LuaException& error) {
    NiloDebuger::LogLuaError(error.what());
  }
  function.Release();
}

void CallLuaCompletion(LuaFunctionPtr& function, const LuaValues& args) {
  // Moved out before the call, so a completion stored by the callback itself is not released here.
  LuaFunctionPtr held = std::move(function);
  if (held) CallLuaCompletion(*held, args);
}

}  // namespace client
