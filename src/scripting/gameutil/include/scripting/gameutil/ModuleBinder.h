// The one calling shape of the hand-written Lua modules (GameUtil, TimerUtil, EngineUtil,
// VoiceUtil, and the GUI and platform modules after them): a function is one row of data (its
// accepted argument signatures, its results after a bad call, its declared result count) plus a
// body that only does the work. The binder counts the arguments, picks the overload, runs the
// type check, logs the module's parameter error and pushes the defaults, keeps host exceptions
// out of the Lua state and checks the result count. Main thread only.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "nilo/LuaApi.h"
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
//   e the empty string, m -1, v the zero vector.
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
  double Number(int pos) const { return luaL_checknumber(L_, pos); }
  bool Bool(int pos) const { return LuaScriptMgr::GetBoolean(L_, pos); }
  std::string String(int pos) const { return LuaScriptMgr::GetString(L_, pos); }
  // String's text without a copy, valid for the rest of the call.
  std::string_view StringView(int pos) const { return LuaScriptMgr::GetStringView(L_, pos); }
  // nil reads as nothing; other values as their text form.
  std::optional<std::string> OptString(int pos) const { return LuaScriptMgr::GetLuaString(L_, pos); }
  // The raw bytes of a Lua string, zero bytes included; nil reads as nothing.
  std::optional<std::string> Bytes(int pos) const;
  // nil reads as null; a destroyed object raises "SceneObject expected, got nil".
  engine::SceneObject* Object(int pos) const;
  // As Object, and an argument the script left out reads as null too: the optional object
  // parameters of the GameUtil functions stand at the end of their rows.
  engine::SceneObject* ObjectOrNull(int pos) const { return pos > count_ || IsNil(pos) ? nullptr : Object(pos); }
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

// One accepted argument list, worked out from its letters when the row compiles, so that a call
// checks its arguments against constants instead of reading the signature text.
struct SignatureCheck {
  static constexpr int kMaxListed = 16;

  bool used = false;      // a signature is given at this position of the list
  bool anything = false;  // "*"
  bool checked = true;    // no leading '!'
  bool atLeast = false;   // a trailing '+'
  bool tooLong = false;   // more letters than kMaxListed: checked from the text instead
  int listed = 0;
  // Per argument, the Lua types (as 1 << (lua_type + 1)) that certainly pass the letter's check.
  std::array<std::uint16_t, kMaxListed> passes{};
  // Per argument, whether a type outside `passes` needs the bridge's own check (objects and the
  // value-type tables); otherwise it fails.
  std::array<char, kMaxListed> bridgeLetter{};
  std::uint32_t ints = 0;  // bit k: argument k+1 is an int, so a NaN fails

  static constexpr std::uint16_t Bit(int luaType) { return static_cast<std::uint16_t>(1u << (luaType + 1)); }

  static constexpr SignatureCheck Compile(const char* text) {
    SignatureCheck check;
    if (text == nullptr) {
      return check;
    }
    check.used = true;
    std::string_view letters = text;
    if (letters == "*") {
      check.anything = true;
      return check;
    }
    if (!letters.empty() && letters.front() == '!') {
      check.checked = false;
      letters.remove_prefix(1);
    }
    if (!letters.empty() && letters.back() == '+') {
      check.atLeast = true;
      letters.remove_suffix(1);
    }
    check.listed = static_cast<int>(letters.size());
    if (letters.size() > kMaxListed) {
      check.tooLong = true;
      return check;
    }
    for (std::size_t k = 0; k < letters.size(); ++k) {
      // nil passes every check; the body's getter raises its error if it cannot read it.
      std::uint16_t passes = Bit(LUA_TNIL);
      switch (letters[k]) {
        case 'i':
          check.ints |= 1u << k;
          passes |= Bit(LUA_TNUMBER);
          break;
        case 'f':
        case 'n':
          passes |= Bit(LUA_TNUMBER);
          break;
        case 'b':
          passes |= Bit(LUA_TBOOLEAN) | Bit(LUA_TNUMBER);
          break;
        case 's':
        case 'y':
          passes |= Bit(LUA_TSTRING);
          break;
        case 'F':
          passes |= Bit(LUA_TFUNCTION);
          break;
        case 't':
          passes |= Bit(LUA_TTABLE);
          break;
        case 'a':
          passes = 0xFFFF;
          break;
        default:  // o v q c
          check.bridgeLetter[k] = letters[k];
          break;
      }
      check.passes[k] = passes;
    }
    return check;
  }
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

  // The index of the first signature the arguments on the stack fit, or -1, read from the texts.
  static int ChooseOverload(lua_State* L, const ModuleFunction& function);
  // The whole calling shape of one function, reading its signatures as texts.
  static int Call(lua_State* L, const ModuleInfo& module, const ModuleFunction& function);

  // What ChooseOverload answers, from the row's compiled signatures and the argument count.
  template <const ModuleFunction& Function>
  static int Choose(lua_State* L, const int count) {
    return ChooseFrom<Function>(L, count, std::make_index_sequence<kChecks<Function>.size()>{});
  }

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
  template <const ModuleFunction& Function>
  static constexpr std::array<SignatureCheck, 4> kChecks = {
      SignatureCheck::Compile(Function.overloads[0]), SignatureCheck::Compile(Function.overloads[1]),
      SignatureCheck::Compile(Function.overloads[2]), SignatureCheck::Compile(Function.overloads[3])};

  // The out-of-line rest of a call: the bridge's check of one object or value-type argument, a
  // signature too long to compile, a bad call, a host exception and a result-count mismatch.
  static bool FitsBridgeType(lua_State* L, char letter, int pos);
  static bool FitsText(lua_State* L, const char* signature, int count);
  static int BadCall(lua_State* L, const ModuleInfo& module, const ModuleFunction& function, int count);
  static int Failed(lua_State* L, const ModuleInfo& module, const ModuleFunction& function, int count,
                    const std::exception& error);
  static void LogReturnNum(int nTop, int nRet);

  // Argument K of signature I: its letter is a constant here, so each check is one lua_type call
  // and a test against a constant mask.
  template <const ModuleFunction& Function, std::size_t I, std::size_t K>
  static bool ArgumentFits(lua_State* L) {
    constexpr const SignatureCheck& check = kChecks<Function>[I];
    constexpr int pos = static_cast<int>(K) + 1;
    const int type = lua_type(L, pos);
    if ((check.passes[K] & SignatureCheck::Bit(type)) != 0) {
      if constexpr ((check.ints >> K & 1u) != 0) {
        return type != LUA_TNUMBER || !std::isnan(lua_tonumber(L, pos));
      }
      return true;
    }
    if constexpr (check.bridgeLetter[K] != 0) {
      return FitsBridgeType(L, check.bridgeLetter[K], pos);
    }
    return false;
  }

  template <const ModuleFunction& Function, std::size_t I, std::size_t... K>
  static bool ArgumentsFit([[maybe_unused]] lua_State* L, std::index_sequence<K...>) {
    return (ArgumentFits<Function, I, K>(L) && ...);
  }

  template <const ModuleFunction& Function, std::size_t I>
  static bool Fits(lua_State* L, const int count) {
    constexpr const SignatureCheck& check = kChecks<Function>[I];
    if constexpr (!check.used) {
      return false;
    } else if constexpr (check.anything) {
      return true;
    } else {
      if (check.atLeast ? count < check.listed : count != check.listed) {
        return false;
      }
      if constexpr (!check.checked) {
        return true;
      } else if constexpr (check.tooLong) {
        return FitsText(L, Function.overloads[I], count);
      } else {
        return ArgumentsFit<Function, I>(L, std::make_index_sequence<static_cast<std::size_t>(check.listed)>{});
      }
    }
  }

  template <const ModuleFunction& Function, std::size_t... I>
  static int ChooseFrom(lua_State* L, const int count, std::index_sequence<I...>) {
    int chosen = -1;
    // In order, stopping at the first fit.
    (void)((Fits<Function, I>(L, count) ? (chosen = static_cast<int>(I), true) : false) || ...);
    return chosen;
  }

  template <const ModuleInfo& Module, const ModuleFunction& Function>
  static int Entry(lua_State* L) {
    const int count = lua_gettop(L);
    const int overload = Choose<Function>(L, count);
    if (overload < 0) {
      return BadCall(L, Module, Function, count);
    }
    // Only host exceptions are caught here: a Lua error raised by a getter must keep unwinding to
    // the calling script, and it is no std::exception.
    try {
      Function.body(L, ModuleCall(L, count, overload));
    } catch (const std::exception& error) {
      return Failed(L, Module, Function, count, error);
    }
    if (lua_gettop(L) - count != Function.results) {
      LogReturnNum(count, Function.results);
    }
    return Function.results;
  }
};

constexpr bool ModuleBinder::Valid(const ModuleFunction& function) {
  constexpr std::string_view kArgLetters = "ifnbsyovqcFta";
  constexpr std::string_view kDefaultLetters = "n0ftemv";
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
