/*
 * Runs a module function from its row of data, reading the signatures as text: Call counts the
 * arguments, lets ChooseOverload find the first fitting signature, runs the body and checks the
 * result count. BadCall and Failed end a call that fits no signature or throws, both by pushing
 * the row's defaults above the arguments. The header's compiled path does its own matching but
 * shares these endings, and comes here for object and value-type checks and for overlong
 * signatures, so both paths must give the same answers.
 */
#include "scripting/gameutil/ModuleBinder.h"

#include <cmath>
#include <exception>

#include "core/NiloDebuger.h"
#include "luadll/LuaDLL.h"
#include "scripting/SceneObjectWrap.h"

namespace client {
namespace {

// Case matters: 'f' is a number and 'F' a function. The any-value letter 'a' has no case and takes
// the default. A new letter has to be added here, in SignatureCheck::Compile and in
// ModuleBinder::Valid.
LuaType KindOf(const char letter) {
  switch (letter) {
    case 'i':
    case 'f':
    case 'n':
      return LuaTypes::Number;
    case 'b':
      return LuaTypes::Bool;
    case 's':
    case 'y':
      return LuaTypes::String;
    case 'o':
      return LuaType::Class(LuaClassOf<engine::SceneObject>::Type());
    case 'v':
      return LuaTypes::Vector3;
    case 'q':
      return LuaTypes::Quaternion;
    case 'c':
      return LuaTypes::Color;
    case 'F':
      return LuaTypes::Function;
    case 't':
      return LuaTypes::Table;
    default:
      return LuaTypes::Object;
  }
}

// An int argument must name an int: NaN names none (infinities and large numbers saturate).
bool IntReadable(lua_State* L, const int pos) {
  // Anything but a number passes, because CheckType has already ruled on the type.
  return LuaDLL::lua_type(L, pos) != LUA_TNUMBER || !std::isnan(LuaDLL::lua_tonumber(L, pos));
}

// Strips the marks first and then matches what is left. "is+" with three arguments lists two
// letters, so the count passes, positions 1 and 2 are checked and the third is not looked at.
bool FitsText(lua_State* L, std::string_view signature, const int count) {
  if (signature == "*") {
    return true;
  }
  bool checked = true;
  if (!signature.empty() && signature.front() == '!') {
    checked = false;
    signature.remove_prefix(1);
  }
  bool atLeast = false;
  if (!signature.empty() && signature.back() == '+') {
    atLeast = true;
    signature.remove_suffix(1);
  }
  const int listed = static_cast<int>(signature.size());
  if (atLeast ? count < listed : count != listed) {
    return false;
  }
  // Comes after the count test, since '!' waives only the types.
  if (!checked) {
    return true;
  }
  for (int i = 0; i < listed; ++i) {
    const int pos = i + 1;
    if (!LuaScriptMgr::CheckType(L, KindOf(signature[i]), pos)) {
      return false;
    }
    if (signature[i] == 'i' && !IntReadable(L, pos)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// LUA_TNONE lies below LUA_TNIL, so a position past the last argument counts as nil too.
bool ModuleCall::IsNil(const int pos) const { return LuaDLL::lua_type(L_, pos) <= LUA_TNIL; }

std::int32_t ModuleCall::Int(const int pos) const { return LuaScriptMgr::GetInt32(L_, pos); }

std::optional<std::string> ModuleCall::Bytes(const int pos) const {
  std::optional<LuaStringBuffer> bytes = LuaScriptMgr::GetStringBuffer(L_, pos);
  if (!bytes) {
    return std::nullopt;
  }
  return std::move(bytes->buffer);
}

engine::SceneObject* ModuleCall::Object(const int pos) const {
  return LuaScriptMgr::GetEngineObject(L_, pos, LuaClassOf<engine::SceneObject>::Type())
      .As<engine::SceneObject>();
}

void ModuleBinder::LogParamError(const ModuleInfo& module, std::string_view name, const int count) {
  NiloDebuger::LogErrorFormat("invalid arguments to method: {0}.{1} count: {2}", module.wrapName, name,
                              count);
}

// A mismatch is only logged and nRet is answered regardless. With two arguments and one result the
// top must be 3.
int ModuleBinder::CheckReturnNum(lua_State* L, const int nTop, const int nRet) {
  if (LuaDLL::lua_gettop(L) - nTop != nRet) {
    LogReturnNum(nTop, nRet);
  }
  return nRet;
}

void ModuleBinder::LogReturnNum(const int nTop, const int nRet) {
  NiloDebuger::LogErrorFormat("CheckReturnNum Failed! nTop: {0}, nRet: {1}", nTop, nRet);
}

bool ModuleBinder::FitsBridgeType(lua_State* L, const char letter, const int pos) {
  return LuaScriptMgr::CheckType(L, KindOf(letter), pos);
}

bool ModuleBinder::FitsText(lua_State* L, const char* signature, const int count) {
  // The qualifier reaches the free function above, which the member of the same name hides.
  return client::FitsText(L, std::string_view(signature), count);
}

int ModuleBinder::BadCall(lua_State* L, const ModuleInfo& module, const ModuleFunction& function, const int count) {
  LogParamError(module, function.name, count);
  PushDefaults(L, function.defaults);
  return CheckReturnNum(L, count, function.results);
}

int ModuleBinder::Failed(lua_State* L, const ModuleInfo& module, const ModuleFunction& function, const int count,
                         const std::exception& error) {
  // Drops whatever the body pushed before it threw. With two arguments, one leftover value and one
  // default, the top would otherwise be 4 and the check would count two results instead of one.
  LuaDLL::lua_settop(L, count);
  NiloDebuger::LogErrorFormat("{0}.{1}: {2}", module.wrapName, function.name, error.what());
  PushDefaults(L, function.defaults);
  return CheckReturnNum(L, count, function.results);
}

// These letters are not the signature letters: 'f' is false here, not a float, and 't' is true,
// not a table. 'n' has no case and takes the default.
void ModuleBinder::PushDefaults(lua_State* L, std::string_view defaults) {
  for (const char letter : defaults) {
    switch (letter) {
      case '0':
        LuaDLL::lua_pushinteger(L, 0);
        break;
      case 'f':
        LuaDLL::lua_pushboolean(L, 0);
        break;
      case 't':
        LuaDLL::lua_pushboolean(L, 1);
        break;
      case 'e':
        LuaDLL::lua_pushstring(L, "");
        break;
      case 'm':
        LuaDLL::lua_pushinteger(L, -1);
        break;
      case 'v':
        LuaScriptMgr::Push(L, glm::vec3(0.0f));
        break;
      default:
        LuaDLL::lua_pushnil(L);
        break;
    }
  }
}

int ModuleBinder::ChooseOverload(lua_State* L, const ModuleFunction& function) {
  const int count = LuaDLL::lua_gettop(L);
  // The first fit wins, so a broad signature hides those after it: with "*" in front, no later one
  // is ever chosen. Null entries are skipped but keep their index, which the body reads as
  // Overload().
  for (std::size_t i = 0; i < function.overloads.size(); ++i) {
    if (function.overloads[i] != nullptr && client::FitsText(L, function.overloads[i], count)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int ModuleBinder::Call(lua_State* L, const ModuleInfo& module, const ModuleFunction& function) {
  const int count = LuaDLL::lua_gettop(L);
  const int overload = ChooseOverload(L, function);
  if (overload < 0) {
    return BadCall(L, module, function, count);
  }
  try {
    function.body(L, ModuleCall(L, count, overload));
  } catch (const std::exception& error) {
    return Failed(L, module, function, count, error);
  }
  return CheckReturnNum(L, count, function.results);
}

}  // namespace client
