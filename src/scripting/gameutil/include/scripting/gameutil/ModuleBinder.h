// The one calling shape of the hand-written Lua modules (GameUtil, TimerUtil, EngineUtil,
// VoiceUtil, and the GUI and platform modules after them): a function is one row of data (its
// accepted argument signatures, its results after a bad call, its declared result count) plus a
// body that only does the work. The binder counts the arguments, picks the overload, runs the
// type check, logs the module's parameter error and pushes the defaults, keeps host exceptions
// out of the Lua state and checks the result count. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaValue.h"

namespace client {

// The module a function belongs to, by the name its parameter error shows ("GameUtilWrap").
struct ModuleInfo {
  std::string_view wrapName;
};

class ModuleCall;
using ModuleBody = void (*)(lua_State* L, const ModuleCall& call);

// One function of a module as data.
//
// `overloads`: the accepted argument lists, tried in order, one letter per argument:
//   i int (a NaN is a bad call; other numbers are truncated and saturated), f float, n number,
//   b bool, s string, y bytes, o scene object, v vector, q quaternion, c colour, F function,
//   t table, a any value. A trailing '+' also accepts more arguments than listed; a leading '!'
//   checks the count only; "*" accepts any arguments and never reports a bad call.
// `defaults`: what a bad call answers, one letter per result: n nil, 0 zero, f false, t true,
//   e the empty string, m -1.
// `results`: the declared result count, the one the result check holds the body to.
struct ModuleFunction {
  const char* name;
  std::array<const char*, 4> overloads;
  const char* defaults;
  int results;
  ModuleBody body;
};

// The arguments of one call, read with the bridge's getters: a value that passed the type check
// but cannot be read (nil for a number, a number for a boolean, a destroyed object) raises the
// getter's Lua error.
class ModuleCall {
 public:
  ModuleCall(lua_State* L, int count, int overload) : L_(L), count_(count), overload_(overload) {}

  int Count() const { return count_; }
  // The position of the accepted signature in the function's list.
  int Overload() const { return overload_; }
  bool IsNil(int pos) const;

  std::int32_t Int(int pos) const;
  float Float(int pos) const { return static_cast<float>(Number(pos)); }
  double Number(int pos) const { return LuaScriptMgr::GetNumber(L_, pos); }
  bool Bool(int pos) const { return LuaScriptMgr::GetBoolean(L_, pos); }
  std::string String(int pos) const { return LuaScriptMgr::GetString(L_, pos); }
  // nil reads as nothing; other values as their text form.
  std::optional<std::string> OptString(int pos) const { return LuaScriptMgr::GetLuaString(L_, pos); }
  // The raw bytes of a Lua string, zero bytes included; nil reads as nothing.
  std::optional<std::string> Bytes(int pos) const;
  // nil reads as null; a destroyed object raises "SceneObject expected, got nil".
  engine::SceneObject* Object(int pos) const;
  glm::vec3 Vector(int pos) const { return LuaScriptMgr::GetVector3(L_, pos); }
  glm::quat Quaternion(int pos) const { return LuaScriptMgr::GetQuaternion(L_, pos); }
  LuaColor Colour(int pos) const { return LuaScriptMgr::GetColor(L_, pos); }
  LuaFunctionPtr Function(int pos) const { return LuaScriptMgr::GetLuaFunction(L_, pos); }
  LuaTablePtr Table(int pos) const { return LuaScriptMgr::GetLuaTable(L_, pos); }

 private:
  lua_State* L_;
  int count_;
  int overload_;
};

class ModuleBinder {
 public:
  // "invalid arguments to method: <wrapName>.<name> count: <count>", as an error; no Lua error.
  static void LogParamError(const ModuleInfo& module, std::string_view name, int count);
  // Answers nRet; first logs "CheckReturnNum Failed! nTop: <nTop>, nRet: <nRet>" when the stack
  // does not hold exactly nRet values above nTop.
  static int CheckReturnNum(lua_State* L, int nTop, int nRet);
  // Pushes the results a bad call answers.
  static void PushDefaults(lua_State* L, std::string_view defaults);

  // The index of the first signature the arguments on the stack fit, or -1.
  static int ChooseOverload(lua_State* L, const ModuleFunction& function);
  // The whole calling shape of one function.
  static int Call(lua_State* L, const ModuleInfo& module, const ModuleFunction& function);

  // Whether a row is well formed: a name, known letters, one default per declared result.
  static constexpr bool Valid(const ModuleFunction& function);

  // The registration row {name, C function} of a function; each function gets a C function of
  // its own, so the rows stay plain `LuaMethod` rows.
  template <const ModuleInfo& Module, const ModuleFunction& Function>
  static constexpr LuaMethod Row() {
    static_assert(Valid(Function), "malformed module function row");
    return LuaMethod{Function.name, &Entry<Module, Function>};
  }

 private:
  template <const ModuleInfo& Module, const ModuleFunction& Function>
  static int Entry(lua_State* L) {
    return Call(L, Module, Function);
  }
};

constexpr bool ModuleBinder::Valid(const ModuleFunction& function) {
  constexpr std::string_view kArgLetters = "ifnbsyovqcFta";
  constexpr std::string_view kDefaultLetters = "n0ftem";
  // Only texts are inspected: comparing function addresses is no constant expression in every
  // build (the sanitizer builds among them).
  if (std::string_view(function.name).empty() || function.results < 0 ||
      std::string_view(function.defaults).size() != static_cast<std::size_t>(function.results)) {
    return false;
  }
  bool any = false;
  for (std::size_t i = 0; i < function.overloads.size(); ++i) {
    if (function.overloads[i] == nullptr) {
      continue;
    }
    const std::string_view given = function.overloads[i];
    any = true;
    if (given == "*") {
      continue;
    }
    const std::size_t first = !given.empty() && given.front() == '!' ? 1 : 0;
    std::size_t last = given.size();
    if (last > first && given[last - 1] == '+') {
      --last;
    }
    for (std::size_t k = first; k < last; ++k) {
      if (kArgLetters.find(given[k]) == std::string_view::npos) {
        return false;
      }
    }
  }
  for (const char letter : std::string_view(function.defaults)) {
    if (kDefaultLetters.find(letter) == std::string_view::npos) {
      return false;
    }
  }
  return any;
}

}  // namespace client
