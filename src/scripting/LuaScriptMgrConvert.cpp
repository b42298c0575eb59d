// The checks, getters and pushers of LuaScriptMgr: every value that crosses between the host and
// the scripts goes through here.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "RecycledBlockAllocator.h"
#include "nilo/BridgeUserdata.h"
#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/LuaStateHelpers.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"
#include "scripting/LuaTable.h"
#include "scripting/ObjectTranslator.h"

namespace client {
namespace {

// The "class" field of the value-type tables, by the kind that names it.
const char* ValueClassName(LuaKind kind) {
  // A kind without a name here yields nullptr, which makes CheckTableType refuse the table.
  switch (kind) {
    case LuaKind::Vector3: return "Vector3";
    case LuaKind::Vector2: return "Vector2";
    case LuaKind::Quaternion: return "Quaternion";
    case LuaKind::Color: return "Color";
    case LuaKind::Vector4: return "Vector4";
    case LuaKind::Ray: return "Ray";
    default: return nullptr;
  }
}

// The "class" field of the table at pos with normal indexing; empty when it is not text.
std::string TableClass(lua_State* L, int pos) {
  // Normal indexing lets the field come from a metatable, so an instance need not carry it itself.
  // The text is copied before the pop because Lua may collect the string afterwards.
  lua_getfield(L, pos, "class");
  const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  std::string text = name != nullptr ? name : "";
  lua_pop(L, 1);
  return text;
}

int Absolute(lua_State* L, int pos) {
  // Turns a relative index into one that stays right after pushes: with five values on the stack,
  // -1 becomes 5. Pseudo-indices such as the registry are passed through, as they do not depend on
  // the height.
  return pos > 0 || pos <= LUA_REGISTRYINDEX ? pos : lua_gettop(L) + pos + 1;
}

HostObject ObjectAt(lua_State* L, int pos) {
  // Never raises by itself: without a translator the answer is an empty object, and the caller
  // decides whether that is an error.
  ObjectTranslator* translator = LuaScriptMgr::GetTranslator(L);
  return translator != nullptr ? translator->GetRawNetObject(L, pos) : HostObject{};
}

bool IsBridgeUserdata(lua_State* L, int pos) {
  // A userdata made by some other library has no object number in the bridge, so it is not taken
  // for a host object.
  return lua_type(L, pos) == LUA_TUSERDATA && LuaDLL::luanet_rawnetobj(L, pos) >= 0;
}

[[noreturn]] void RaiseExpected(lua_State* L, std::string_view expected, std::string_view got) {
  // The texts are copied onto the Lua stack first: nothing of ours is alive when Lua unwinds.
  lua_pushlstring(L, expected.data(), expected.size());
  lua_pushstring(L, " expected, got ");
  lua_pushlstring(L, got.data(), got.size());
  // Joins the three pieces into one message, for example "Type expected, got nil".
  lua_concat(L, 3);
  lua_error(L);
  std::abort();  // lua_error does not return
}

[[noreturn]] void RaiseMissingConversion(lua_State* L, const char* type) {
  luaL_error(L, "%s conversion is not available: its Lua module is not loaded", type);
  std::abort();
}

int RequireRef(lua_State* L, int reference, const char* type) {
  // luaL_ref gives positive numbers for real values, while its markers for "no reference" and
  // "nil" are negative. Zero is treated as not set, too.
  if (reference <= 0) {
    RaiseMissingConversion(L, type);
  }
  return reference;
}


}  // namespace

// ---- checks ----

bool LuaScriptMgr::CheckType(lua_State* L, LuaType type, int pos) {
  // Used to choose among overloads, so it answers and does not raise. Nil fits each type, which
  // means that a call with nil can match several overloads and the order in which they are tried
  // decides.
  if (type.kind == LuaKind::Object) {
    return true;
  }
  switch (lua_type(L, pos)) {
    case LUA_TNIL:
      return true;
    case LUA_TBOOLEAN:
      return type.kind == LuaKind::Bool;
    case LUA_TNUMBER:
      return type.kind == LuaKind::Number || type.kind == LuaKind::Bool;
    case LUA_TSTRING:
      return type.kind == LuaKind::String;
    case LUA_TTABLE:
      return CheckTableType(L, type, pos);
    case LUA_TFUNCTION:
      return type.kind == LuaKind::LuaFunction;
    case LUA_TUSERDATA: {
      if (type.kind != LuaKind::Class || !IsBridgeUserdata(L, pos)) {
        return false;
      }
      const HostObject object = ObjectAt(L, pos);
      // A destroyed object fits any class, just as nil does. The getter that reads the argument
      // afterwards decides whether null is allowed.
      return object.type == nullptr || !object.IsAlive() || object.type->IsClassOf(type.cls);
    }
    default:
      return false;
  }
}

bool LuaScriptMgr::CheckTableType(lua_State* L, LuaType type, int pos) {
  if (!lua_istable(L, pos)) {
    return false;
  }
  // These three kinds take any table, a Vector3 included. The value types below are told apart by
  // their class field.
  if (type.kind == LuaKind::Object || type.kind == LuaKind::Array || type.kind == LuaKind::LuaTable) {
    return true;
  }
  const char* expected = ValueClassName(type.kind);
  return expected != nullptr && TableClass(L, pos) == expected;
}

bool LuaScriptMgr::CheckTypes(lua_State* L, int begin, std::initializer_list<LuaType> types) {
  // The types are matched against consecutive slots: begin 2 with two types tests slots 2 and 3.
  // The argument count is not tested here, so further arguments go unnoticed.
  int pos = begin;
  for (const LuaType& type : types) {
    if (!CheckType(L, type, pos++)) {
      return false;
    }
  }
  return true;
}

bool LuaScriptMgr::CheckParamsType(lua_State* L, LuaType type, int begin, int count) {
  // Tests a run of variable arguments against one type. A count of zero is accepted.
  for (int pos = begin; pos < begin + count; ++pos) {
    if (!CheckType(L, type, pos)) {
      return false;
    }
  }
  return true;
}

namespace {

// Registry table: bound function -> "Owner.name".
constexpr const char* kBoundNamesKey = "client.boundFunctionNames";

std::string CallSiteName(lua_State* L) {
  // Level 0 is the running function. The name is the one the calling code used, so a function
  // called through a local variable reports that variable's name, and a call without a name gives
  // "?".
  lua_Debug info{};
  if (lua_getstack(L, 0, &info) != 0 && lua_getinfo(L, "n", &info) != 0 && info.name != nullptr) {
    return info.name;
  }
  return "?";
}

// "Owner.name" of the running function when it was registered, else empty.
std::string RegisteredName(lua_State* L) {
  lua_Debug info{};
  if (lua_getstack(L, 0, &info) == 0) {
    return {};
  }
  lua_getfield(L, LUA_REGISTRYINDEX, kBoundNamesKey);
  // The order matters: with the "f" option lua_getinfo pushes the function, and it must not do so
  // when there is no names table, since the branch pops just one value.
  if (!lua_istable(L, -1) || lua_getinfo(L, "f", &info) == 0) {
    lua_pop(L, 1);
    return {};
  }
  // Replaces the pushed function by its name, so the names table and the result are left, which is
  // what the final pop of two removes.
  lua_rawget(L, -2);
  std::string name;
  if (lua_type(L, -1) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    name.assign(text, length);
  }
  lua_pop(L, 2);
  return name;
}

}  // namespace

void LuaScriptMgr::NameBoundFunction(lua_State* L, int index, std::string_view owner, std::string_view name) {
  // Fixed before anything is pushed, because the callers pass -1 and that would soon mean another
  // value.
  const int function = Absolute(L, index);
  lua_getfield(L, LUA_REGISTRYINDEX, kBoundNamesKey);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    // The copy is what lua_setfield consumes; the original stays as the table to write to.
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kBoundNamesKey);
  }
  lua_pushvalue(L, function);
  const std::string qualified = std::string(owner) + "." + std::string(name);
  lua_pushlstring(L, qualified.data(), qualified.size());
  lua_rawset(L, -3);
  // The stack ends at the height it had, which RegisterLib relies on when it stores the function
  // right after this call.
  lua_pop(L, 1);
}

std::string LuaScriptMgr::CurrentFunctionName(lua_State* L) {
  const std::string registered = RegisteredName(L);
  if (registered.empty()) {
    return CallSiteName(L);
  }
  // Keeps what follows the last dot, so "Transform.Find" gives "Find".
  return registered.substr(registered.rfind('.') + 1);
}

std::string LuaScriptMgr::CurrentQualifiedName(lua_State* L) {
  std::string registered = RegisteredName(L);
  return registered.empty() ? CallSiteName(L) : registered;
}

void LuaScriptMgr::CheckArgsCount(lua_State* L, int count) {
  // Looks the name up on each call, even when the count is right. The other overload avoids that
  // for a caller that already knows the name.
  CheckArgsCount(L, count, CurrentQualifiedName(L));
}

void LuaScriptMgr::CheckArgsCount(lua_State* L, int count, std::string_view functionName) {
  // Counts the whole stack, self included, so it must run before the body pushes anything. Three
  // arguments where two are wanted give "no overload for method 'Transform.Find' takes '3'
  // arguments".
  const int actual = lua_gettop(L);
  if (actual != count) {
    lua_pushstring(L, "no overload for method '");
    lua_pushlstring(L, functionName.data(), functionName.size());
    lua_pushfstring(L, "' takes '%d' arguments", actual);
    lua_concat(L, 3);
    lua_error(L);
  }
}

// ---- getters ----

double LuaScriptMgr::GetNumber(lua_State* L, int pos) { return luaL_checknumber(L, pos); }

std::int32_t LuaScriptMgr::GetInt32(lua_State* L, int pos) {
  const double number = GetNumber(L, pos);
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so those values
  // are settled first: NaN gives 0, and 3e9 gives 2147483647. Others are cut toward zero, so -2.9
  // gives -2.
  if (std::isnan(number)) {
    return 0;
  }
  if (number >= 2147483647.0) {
    return 2147483647;
  }
  if (number <= -2147483648.0) {
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
    // not part of the literal.
    return -2147483647 - 1;
  }
  return static_cast<std::int32_t>(number);
}

std::int64_t LuaScriptMgr::GetInt64(lua_State* L, int pos) {
  const double number = GetNumber(L, pos);
  if (std::isnan(number)) {
    return 0;
  }
  // The literal rounds up to 2^63, the first value that does not fit, so >= catches exactly the
  // doubles too large for the cast. Above 2^53 a Lua number no longer holds each integer, so large
  // values may arrive rounded.
  if (number >= 9223372036854775807.0) {
    return INT64_MAX;
  }
  if (number <= -9223372036854775808.0) {
    return INT64_MIN;
  }
  return static_cast<std::int64_t>(number);
}

bool LuaScriptMgr::GetBoolean(lua_State* L, int pos) {
  // Only a real boolean passes. Nil and numbers raise an error and are not read by Lua's rules of
  // truth.
  if (lua_type(L, pos) != LUA_TBOOLEAN) {
    luaL_typerror(L, pos, "boolean");
  }
  return lua_toboolean(L, pos) != 0;
}

// Gives a text form for nearly any value; nil and a missing argument give nullopt, so the caller
// can tell them from an empty string.
std::optional<std::string> LuaScriptMgr::GetLuaString(lua_State* L, int pos) {
  switch (lua_type(L, pos)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return std::nullopt;
    case LUA_TBOOLEAN:
      // The words are capitalised, unlike what Lua's own tostring gives for a boolean.
      return std::string(lua_toboolean(L, pos) != 0 ? "True" : "False");
    case LUA_TNUMBER: {
      char buffer[32];
      // Formatted here because lua_tolstring would turn the stack slot itself into a string. With
      // 15 digits, 0.1 gives "0.1" and 3 gives "3".
      std::snprintf(buffer, sizeof buffer, "%.15g", lua_tonumber(L, pos));
      return std::string(buffer);
    }
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, pos, &length);
      // The length is passed along so that zero bytes inside a Lua string are kept.
      return std::string(text, length);
    }
    case LUA_TUSERDATA: {
      const HostObject object = ObjectAt(L, pos);
      if (!object.IsAlive()) {
        luaL_argerror(L, pos, "string expected, got nil");
      }
      // A live object is represented by the name of its class, not by its contents.
      return std::string(object.type->luaName);
    }
    default: {
      // The index is fixed first, because the next push would shift a negative one.
      const int at = Absolute(L, pos);
      lua_getglobal(L, "tostring");
      lua_pushvalue(L, at);
      lua_call(L, 1, 1);
      const char* text = lua_tostring(L, -1);
      // Copied before the pop, since the string may be collected once it leaves the stack. A
      // tostring replaced by a script may return something that is no string, which reads as
      // empty.
      std::string result = text != nullptr ? text : "";
      lua_pop(L, 1);
      return result;
    }
  }
}

std::string LuaScriptMgr::GetString(lua_State* L, int pos) {
  std::optional<std::string> text = GetLuaString(L, pos);
  // Turns the nullopt of GetLuaString into an error, for arguments where nil is not allowed.
  if (!text) {
    luaL_typerror(L, pos, "string");
  }
  return std::move(*text);
}

std::string_view LuaScriptMgr::GetStringView(lua_State* L, int pos) {
  // The view borrows memory that belongs to Lua: it holds as long as the slot keeps the string, so
  // it must be copied to outlast the call.
  std::size_t length = 0;
  if (lua_type(L, pos) != LUA_TSTRING) {
    // The text form takes the argument's own slot, so the stack keeps its height (the result
    // checks count what a body pushes) and the text lives as long as the call.
    const int at = Absolute(L, pos);
    const std::string text = GetString(L, at);
    lua_pushlstring(L, text.data(), text.size());
    lua_replace(L, at);
    pos = at;
  }
  const char* text = lua_tolstring(L, pos, &length);
  return {text, length};
}

std::optional<LuaStringBuffer> LuaScriptMgr::GetStringBuffer(lua_State* L, int pos) {
  // Nil gives nullopt, but a missing argument raises, as do numbers: nothing is converted to text
  // here, so the bytes are exactly the script's.
  if (lua_isnil(L, pos)) {
    return std::nullopt;
  }
  if (lua_type(L, pos) != LUA_TSTRING) {
    luaL_typerror(L, pos, "string");
  }
  std::size_t length = 0;
  const char* bytes = lua_tolstring(L, pos, &length);
  return LuaStringBuffer{std::string(bytes, length)};
}

HostObject LuaScriptMgr::GetLuaObject(lua_State* L, int pos) {
  // The lenient reader: anything that is no userdata gives an empty object, and a destroyed object
  // is returned as it is.
  return lua_type(L, pos) == LUA_TUSERDATA ? ObjectAt(L, pos) : HostObject{};
}

HostObject LuaScriptMgr::GetNetObject(lua_State* L, int pos, const HostClass& type) {
  const int luaType = lua_type(L, pos);
  // Nil and a missing argument are allowed and mean null. The checks below concern values that are
  // present; whether the object is still alive is not among them.
  if (luaType == LUA_TNIL || luaType == LUA_TNONE) {
    return HostObject{};
  }
  if (luaType != LUA_TUSERDATA) {
    RaiseExpected(L, type.luaName, luaL_typename(L, pos));
  }
  const HostObject object = ObjectAt(L, pos);
  // The userdata did not lead to a host object with a known class, so it is reported as nil.
  if (object.type == nullptr) {
    RaiseExpected(L, type.luaName, "nil");
  }
  // Derived classes pass, as IsClassOf follows the bases.
  if (!object.type->IsClassOf(&type)) {
    RaiseExpected(L, type.luaName, object.type->luaName);
  }
  return object;
}

HostObject LuaScriptMgr::GetEngineObject(lua_State* L, int pos, const HostClass& type) {
  const HostObject object = GetNetObject(L, pos, type);
  // Adds the test for life that GetNetObject leaves out. Nil still returns a null object, whereas
  // an object that was destroyed raises an error.
  if (!object.IsNull() && !object.IsAlive()) {
    RaiseExpected(L, type.luaName, "nil");
  }
  return object;
}

HostObject LuaScriptMgr::GetNetObjectSelf(lua_State* L, int pos, std::string_view typeName) {
  // For self, which may not be null: nil, a foreign value and a destroyed object all raise. The
  // class is not compared; typeName serves the message alone.
  const HostObject object = GetLuaObject(L, pos);
  if (!object.IsAlive()) {
    RaiseExpected(L, typeName, "nil");
  }
  return object;
}

HostObject LuaScriptMgr::GetEngineObjectSelf(lua_State* L, int pos, const HostClass& type) {
  const HostObject object = GetLuaObject(L, pos);
  // The test for life comes before the class is read, because an empty object has no type to
  // follow.
  if (!object.IsAlive()) {
    RaiseExpected(L, type.luaName, "nil");
  }
  if (!object.type->IsClassOf(&type)) {
    RaiseExpected(L, type.luaName, object.type->luaName);
  }
  return object;
}

HostObject LuaScriptMgr::GetTrackedObject(lua_State* L, int pos, const HostClass& type) {
  // Follows the rules of GetEngineObject, so nil is accepted and a destroyed object is not.
  return GetEngineObject(L, pos, type);
}

HostObject LuaScriptMgr::GetTrackedObjectSelf(lua_State* L, int pos, std::string_view typeName) {
  return GetNetObjectSelf(L, pos, typeName);
}

const HostClass& LuaScriptMgr::TypeObjectClass() {
  // There must be one instance, because GetTypeObject recognises a type object by the address of
  // this class.
  static const HostClass type{"Type", "client.Type", nullptr};
  return type;
}

HostObject LuaScriptMgr::TypeObject(const HostClass& type) {
  // The descriptor is never written through: the pointer only names it.
  return HostObject::Of(const_cast<HostClass*>(&type), TypeObjectClass());
}

const HostClass* LuaScriptMgr::GetTypeObject(lua_State* L, int pos) {
  const HostObject object = GetLuaObject(L, pos);
  // Compared by address, so a value whose class merely has the same name does not pass. This also
  // guards the cast below: objects of this class are made by TypeObject with a HostClass pointer.
  if (object.type != &TypeObjectClass()) {
    RaiseExpected(L, "Type", object.IsAlive() && object.type != nullptr ? object.type->luaName : std::string_view("nil"));
  }
  return static_cast<const HostClass*>(object.pointer);
}

bool LuaScriptMgr::SetValueObject(lua_State* L, int pos, const HostObject& value) {
  ObjectTranslator* translator = GetTranslator(L);
  return translator != nullptr && translator->SetValueObject(L, pos, value);
}

LuaValue LuaScriptMgr::GetVarObject(lua_State* L, int pos) {
  // Picks the host value from the Lua type alone, without a wanted type, and does not raise for
  // types it has no form for: those become an empty value, as nil does.
  switch (lua_type(L, pos)) {
    case LUA_TBOOLEAN:
      return lua_toboolean(L, pos) != 0;
    case LUA_TNUMBER:
      return lua_tonumber(L, pos);
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, pos, &length);
      return std::string(text, length);
    }
    case LUA_TTABLE:
      return GetVarTable(L, pos);
    case LUA_TFUNCTION: {
      // luaL_ref pops what it stores, so a copy is pushed and the argument stays in place. The
      // registry entry keeps the function from being collected after the call has ended.
      lua_pushvalue(L, pos);
      return std::make_shared<LuaFunction>(luaL_ref(L, LUA_REGISTRYINDEX), L);
    }
    case LUA_TUSERDATA: {
      const HostObject object = ObjectAt(L, pos);
      // A null object becomes the empty value, so callers have a single form of nil to test for.
      if (object.IsNull()) {
        return LuaValue{};
      }
      return object;
    }
    default:
      return LuaValue{};
  }
}

LuaValue LuaScriptMgr::GetVarTable(lua_State* L, int pos) {
  // The class field chooses the value type. A table with another name or none is kept as a table
  // by reference, so the host then sees later changes made by the script.
  const std::string name = TableClass(L, pos);
  if (name == "Vector3") return GetVector3(L, pos);
  if (name == "Vector2") return GetVector2(L, pos);
  if (name == "Quaternion") return GetQuaternion(L, pos);
  if (name == "Color") return GetColor(L, pos);
  if (name == "Vector4") return GetVector4(L, pos);
  if (name == "Ray") return GetRay(L, pos);
  if (name == "Bounds") return GetBounds(L, pos);
  lua_pushvalue(L, pos);
  return std::make_shared<LuaTable>(luaL_ref(L, LUA_REGISTRYINDEX), L);
}

glm::vec3 LuaScriptMgr::GetVector3(lua_State* L, int pos) {
  // The host's own Vector3 tables are read field by field; anything else goes through the
  // scripts' splitter, as the value-type modules define it.
  if (valueRefs_.vec3ClassTable != nullptr && lua_type(L, pos) == LUA_TTABLE && lua_getmetatable(L, pos) != 0) {
    const bool own = lua_topointer(L, -1) == valueRefs_.vec3ClassTable;
    lua_pop(L, 1);
    if (own) {
      // Its fields are its own (New and Set store them), so a raw read finds what v.x finds; a
      // missing one reads nil either way.
      const int at = Absolute(L, pos);
      // Each key is fetched by its registry number and lua_rawget replaces it with the field's
      // value, so no key text has to be looked up. After three rounds x, y and z lie at -3, -2 and
      // -1, and a nil reads as 0.
      lua_rawgeti(L, LUA_REGISTRYINDEX, valueRefs_.keyX);
      lua_rawget(L, at);
      lua_rawgeti(L, LUA_REGISTRYINDEX, valueRefs_.keyY);
      lua_rawget(L, at);
      lua_rawgeti(L, LUA_REGISTRYINDEX, valueRefs_.keyZ);
      lua_rawget(L, at);
      const glm::vec3 v(lua_tonumber(L, -3), lua_tonumber(L, -2), lua_tonumber(L, -1));
      lua_pop(L, 3);
      return v;
    }
  }
  glm::vec3 v;
  // The splitter is a Lua function held in the registry. If its module was not loaded, RequireRef
  // raises an error naming the type before any call is made.
  LuaDLL::tolua_getfloat3(L, RequireRef(L, valueRefs_.unpackVec3, "Vector3"), pos, v.x, v.y, v.z);
  return v;
}

glm::vec2 LuaScriptMgr::GetVector2(lua_State* L, int pos) {
  glm::vec2 v;
  LuaDLL::tolua_getfloat2(L, RequireRef(L, valueRefs_.unpackVec2, "Vector2"), pos, v.x, v.y);
  return v;
}

glm::vec4 LuaScriptMgr::GetVector4(lua_State* L, int pos) {
  glm::vec4 v;
  LuaDLL::tolua_getfloat4(L, RequireRef(L, valueRefs_.unpackVec4, "Vector4"), pos, v.x, v.y, v.z, v.w);
  return v;
}

glm::quat LuaScriptMgr::GetQuaternion(lua_State* L, int pos) {
  float x = 0, y = 0, z = 0, w = 1;
  LuaDLL::tolua_getfloat4(L, RequireRef(L, valueRefs_.unpackQuat, "Quaternion"), pos, x, y, z, w);
  // glm takes w first, while the scripts' order is x, y, z, w. Passing them in script order would
  // give a different rotation without any error.
  return glm::quat(w, x, y, z);
}

LuaColor LuaScriptMgr::GetColor(lua_State* L, int pos) {
  LuaColor c;
  LuaDLL::tolua_getfloat4(L, RequireRef(L, valueRefs_.unpackColor, "Color"), pos, c.r, c.g, c.b, c.a);
  return c;
}

LuaRect LuaScriptMgr::GetRect(lua_State* L, int pos) {
  LuaRect r;
  // Read with the splitter for Vector4, whose four numbers become x, y, width and height.
  LuaDLL::tolua_getfloat4(L, RequireRef(L, valueRefs_.unpackVec4, "Rect"), pos, r.x, r.y, r.width, r.height);
  return r;
}

LuaRay LuaScriptMgr::GetRay(lua_State* L, int pos) {
  LuaRay r;
  // The splitter returns one flat run of six numbers, origin first and direction second, although
  // Push builds the ray from two vectors.
  LuaDLL::tolua_getfloat6(L, RequireRef(L, valueRefs_.unpackRay, "Ray"), pos, r.origin.x, r.origin.y,
                        r.origin.z, r.direction.x, r.direction.y, r.direction.z);
  return r;
}

LuaBounds LuaScriptMgr::GetBounds(lua_State* L, int pos) {
  LuaBounds b;
  // The second three numbers are the size, matching the center and size that Push hands to the
  // constructor.
  LuaDLL::tolua_getfloat6(L, RequireRef(L, valueRefs_.unpackBounds, "Bounds"), pos, b.center.x,
                        b.center.y, b.center.z, b.size.x, b.size.y, b.size.z);
  return b;
}

// The target is assigned after the read has succeeded, so an argument that raises an error leaves
// it unchanged.
void LuaScriptMgr::SetVector3FromLua(lua_State* L, int pos, glm::vec3& value) { value = GetVector3(L, pos); }

void LuaScriptMgr::SetQuaternionFromLua(lua_State* L, int pos, glm::quat& value) { value = GetQuaternion(L, pos); }

std::shared_ptr<LuaFunction> LuaScriptMgr::ToLuaFunction(lua_State* L, int pos) {
  // Does not look at the type, so the caller must have checked that a function is there. The copy
  // is for luaL_ref, which pops it.
  lua_pushvalue(L, pos);
  // The object and its reference count share one block, taken from the recycling allocator.
  return std::allocate_shared<LuaFunction>(RecycledBlockAllocator<LuaFunction>(), luaL_ref(L, LUA_REGISTRYINDEX), L);
}

std::shared_ptr<LuaTable> LuaScriptMgr::ToLuaTable(lua_State* L, int pos) {
  lua_pushvalue(L, pos);
  return std::allocate_shared<LuaTable>(RecycledBlockAllocator<LuaTable>(), luaL_ref(L, LUA_REGISTRYINDEX), L);
}

std::shared_ptr<LuaFunction> LuaScriptMgr::GetFunction(lua_State* L, int pos) {
  // Any other value gives a null pointer without an error; GetLuaFunction is the strict form.
  if (!lua_isfunction(L, pos)) {
    return nullptr;
  }
  lua_pushvalue(L, pos);
  return std::allocate_shared<LuaFunction>(RecycledBlockAllocator<LuaFunction>(), luaL_ref(L, LUA_REGISTRYINDEX), L);
}

std::shared_ptr<LuaFunction> LuaScriptMgr::GetLuaFunction(lua_State* L, int pos) {
  // Nil is let through and becomes a null pointer, whereas a missing argument is not nil to Lua
  // and raises an error.
  if (!lua_isnil(L, pos) && !lua_isfunction(L, pos)) {
    luaL_typerror(L, pos, "function");
  }
  return GetFunction(L, pos);
}

std::shared_ptr<LuaTable> LuaScriptMgr::GetTable(lua_State* L, int pos) {
  // Follows the same split as the function readers: this one is lenient, and GetLuaTable raises
  // for a wrong type.
  if (!lua_istable(L, pos)) {
    return nullptr;
  }
  lua_pushvalue(L, pos);
  return std::allocate_shared<LuaTable>(RecycledBlockAllocator<LuaTable>(), luaL_ref(L, LUA_REGISTRYINDEX), L);
}

std::shared_ptr<LuaTable> LuaScriptMgr::GetLuaTable(lua_State* L, int pos) {
  if (!lua_isnil(L, pos) && !lua_istable(L, pos)) {
    luaL_typerror(L, pos, "table");
  }
  return GetTable(L, pos);
}

namespace {

// "invalid arguments to method: <Class.method>, pos <n>". The name is put on the Lua stack before
// the error so that no host object of ours is alive when Lua unwinds.
[[noreturn]] void RaiseArrayArgument(lua_State* L, int pos) {
  {
    // The name lives in a block of its own, so its memory is released before lua_error leaves the
    // function.
    const std::string name = LuaScriptMgr::CurrentQualifiedName(L);
    lua_pushfstring(L, "invalid arguments to method: %s, pos %d", name.c_str(), pos);
  }
  lua_error(L);
  std::abort();
}

HostArrayPtr ArrayAt(lua_State* L, int pos) {
  // Answers null instead of raising, so callers can use it to ask whether the value is an array at
  // all.
  if (lua_type(L, pos) != LUA_TUSERDATA) {
    return nullptr;
  }
  ObjectTranslator* translator = LuaScriptMgr::GetTranslator(L);
  return translator != nullptr ? translator->GetArray(L, pos) : nullptr;
}

bool ElementKindFits(const HostArray& array, LuaKind wanted) {
  const LuaKind kind = array.ElementType().kind;
  // An array of plain objects is accepted where a class is wanted, because GetArrayObject then
  // tests its elements one by one.
  return kind == wanted || (wanted == LuaKind::Class && kind == LuaKind::Object);
}

// Calls read(value) for each element of a host array of the wanted element kind, or read(at) for
// the elements 1, 2, ... of a Lua table up to the first nil. The caller checks the value first
// (CheckValue), so that nothing is raised while the caller's list is being filled.
template <class ReadStack, class ReadHost>
void ForEachElement(lua_State* L, int pos, LuaKind wanted, ReadStack readStack, ReadHost readHost) {
  if (const HostArrayPtr array = ArrayAt(L, pos); array != nullptr && ElementKindFits(*array, wanted)) {
    for (std::size_t i = 0; i < array->Length(); ++i) {
      readHost(array->Get(i));
    }
    return;
  }
  // CheckArrayArgument has already refused whatever is neither a fitting array nor a table, so the
  // raw reads below work on a table.
  const int at = Absolute(L, pos);
  for (int i = 1;; ++i) {
    lua_rawgeti(L, at, i);
    // The first nil ends the list, so {1, nil, 3} yields one element.
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      return;
    }
    // The callback gets an absolute index, which stays right if it pushes, but it must leave the
    // height unchanged because the element is popped right after it.
    readStack(lua_gettop(L));
    lua_pop(L, 1);
  }
}

// Raises the array readers' error before any list exists: the value must be a table or a host
// array of the wanted kind; for objects every table element must read as an object of the class.
void CheckArrayArgument(lua_State* L, int pos, LuaKind wanted, const HostClass* type) {
  if (const HostArrayPtr array = ArrayAt(L, pos); array != nullptr && ElementKindFits(*array, wanted)) {
    return;
  }
  if (!lua_istable(L, pos)) {
    RaiseArrayArgument(L, pos);
  }
  // Without a class there is nothing more to test: the scalar readers turn an element that does
  // not fit into a default value.
  if (type == nullptr) {
    return;
  }
  const int at = Absolute(L, pos);
  for (int i = 1;; ++i) {
    lua_rawgeti(L, at, i);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      return;
    }
    // Called for its errors; the result is not used. A destroyed object passes, as GetNetObject
    // does not test for life.
    LuaScriptMgr::GetNetObject(L, lua_gettop(L), *type);
    lua_pop(L, 1);
  }
}

double NumberOf(const LuaValue& value) {
  // An empty or differently typed element counts as 0, so the list keeps its length.
  const double* number = std::get_if<double>(&value);
  return number != nullptr ? *number : 0.0;
}

}  // namespace

HostArrayPtr LuaScriptMgr::GetHostArray(lua_State* L, int pos) {
  const int luaType = lua_type(L, pos);
  if (luaType == LUA_TNIL || luaType == LUA_TNONE) {
    return nullptr;
  }
  // The first lookup is a temporary that is gone before the error is raised. Storing it in a
  // variable would hold a share of the array while Lua unwinds, which is why the lookup is
  // repeated below.
  if (ArrayAt(L, pos) == nullptr) {
    lua_pushfstring(L, "Array expected, got %s", luaL_typename(L, pos));
    lua_error(L);
  }
  return ArrayAt(L, pos);
}

HostArrayPtr LuaScriptMgr::GetByteArray(lua_State* L, int pos) {
  // A table is copied into a new array, so later writes by the host do not reach the script. A
  // host array is returned as the shared original.
  if (lua_istable(L, pos)) {
    const std::vector<double> numbers = GetArrayNumber(L, pos);
    auto array = std::make_shared<HostArray>(std::vector<std::uint8_t>(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      array->Set(i, numbers[i]);
    }
    return array;
  }
  // Noted in a flag so that the share is released before the error is raised.
  bool otherArray = false;
  {
    const HostArrayPtr array = ArrayAt(L, pos);
    otherArray = array != nullptr && !array->IsByteArray();
  }
  if (otherArray) {
    lua_pushstring(L, "byte Array expected, got Array");
    lua_error(L);
  }
  // Left are nil, which gives null, a byte array, and values that are no array, which raise there.
  return GetHostArray(L, pos);
}

std::vector<double> LuaScriptMgr::GetArrayNumber(lua_State* L, int pos) {
  // Must come before the vector exists: an error raised later could skip its destructor. For
  // numbers, {1, "2", true} reads as 1, 2 and 0.
  CheckArrayArgument(L, pos, LuaKind::Number, nullptr);
  std::vector<double> values;
  ForEachElement(
      L, pos, LuaKind::Number, [&](int at) { values.push_back(lua_tonumber(L, at)); },
      [&](const LuaValue& value) { values.push_back(NumberOf(value)); });
  return values;
}

std::vector<std::string> LuaScriptMgr::GetArrayString(lua_State* L, int pos) {
  // Elements are converted as GetLuaString does it, so {true, 5} gives "True" and "5".
  CheckArrayArgument(L, pos, LuaKind::String, nullptr);
  std::vector<std::string> values;
  ForEachElement(
      L, pos, LuaKind::String,
      [&](int at) {
        // A userdata element names its class; only a dead one would raise, so it reads as "".
        values.push_back(lua_type(L, at) == LUA_TUSERDATA && !ObjectAt(L, at).IsAlive()
                             ? std::string()
                             : GetLuaString(L, at).value_or(""));
      },
      [&](const LuaValue& value) {
        const std::string* text = std::get_if<std::string>(&value);
        values.push_back(text != nullptr ? *text : std::string());
      });
  return values;
}

std::vector<bool> LuaScriptMgr::GetArrayBool(lua_State* L, int pos) {
  // Table elements follow Lua's rules of truth, while an element of a host array that holds no
  // boolean counts as false.
  CheckArrayArgument(L, pos, LuaKind::Bool, nullptr);
  std::vector<bool> values;
  ForEachElement(
      L, pos, LuaKind::Bool, [&](int at) { values.push_back(lua_toboolean(L, at) != 0); },
      [&](const LuaValue& value) {
        const bool* flag = std::get_if<bool>(&value);
        values.push_back(flag != nullptr && *flag);
      });
  return values;
}

std::vector<HostObject> LuaScriptMgr::GetArrayObject(lua_State* L, int pos, const HostClass& type) {
  // Raises for a table element of the wrong class. Elements of a host array are not covered by
  // this check; they are tested while being read.
  CheckArrayArgument(L, pos, LuaKind::Class, &type);
  std::vector<HostObject> values;
  ForEachElement(
      L, pos, LuaKind::Class, [&](int at) { values.push_back(ObjectAt(L, at)); },
      [&](const LuaValue& value) {
        const HostObject* object = std::get_if<HostObject>(&value);
        // A dead or unfitting element becomes an empty object and is not left out, so positions
        // still match those in the array.
        values.push_back(object != nullptr && object->IsAlive() && object->type->IsClassOf(&type) ? *object
                                                                                               : HostObject{});
      });
  return values;
}

namespace {

// The first nil among count values from pos, raised before any value is read.
void CheckParams(lua_State* L, int pos, int count, const char* error) {
  // A missing argument counts as nil, so a count that reaches past the top of the stack raises an
  // error as well.
  for (int at = pos; at < pos + count; ++at) {
    if (lua_isnoneornil(L, at)) {
      lua_pushstring(L, error);
      lua_error(L);
    }
  }
}

}  // namespace

LuaValues LuaScriptMgr::GetParamsObject(lua_State* L, int pos, int count) {
  // All arguments are checked before the list is made, so this error cannot occur while the list
  // owns memory.
  CheckParams(L, pos, count, "object expected, got nil");
  LuaValues values;
  for (int at = pos; at < pos + count; ++at) {
    values.push_back(GetVarObject(L, at));
  }
  return values;
}

std::vector<std::string> LuaScriptMgr::GetParamsString(lua_State* L, int pos, int count) {
  CheckParams(L, pos, count, "string expected, got nil");
  for (int at = pos; at < pos + count; ++at) {
    // A dead userdata is the one value the string read raises on: raise it before the list.
    if (lua_type(L, at) == LUA_TUSERDATA && !ObjectAt(L, at).IsAlive()) {
      luaL_argerror(L, at, "string expected, got nil");
    }
  }
  std::vector<std::string> values;
  for (int at = pos; at < pos + count; ++at) {
    values.push_back(GetLuaString(L, at).value_or(""));
  }
  return values;
}

// ---- pushers ----

void LuaScriptMgr::Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
// A 32-bit value always fits. Wider integers go through double below: an unsigned 4294967295 stays
// positive, and 64-bit values are exact up to 2^53, so 9007199254740993 arrives as
// 9007199254740992.
void LuaScriptMgr::Push(lua_State* L, std::int32_t value) { lua_pushinteger(L, value); }
void LuaScriptMgr::Push(lua_State* L, std::int64_t value) { lua_pushnumber(L, static_cast<double>(value)); }
void LuaScriptMgr::Push(lua_State* L, std::uint32_t value) { lua_pushnumber(L, value); }
void LuaScriptMgr::Push(lua_State* L, float value) { lua_pushnumber(L, value); }
void LuaScriptMgr::Push(lua_State* L, double value) { lua_pushnumber(L, value); }
// Copies by length, so the text need not end in a zero byte and may contain some.
void LuaScriptMgr::Push(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }
// Needed as an overload of its own: without it a literal would choose the bool version, because a
// pointer converts to bool before it converts to string_view.
void LuaScriptMgr::Push(lua_State* L, const char* text) {
  if (text == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushstring(L, text);
  }
}
void LuaScriptMgr::Push(lua_State* L, const LuaStringBuffer& bytes) {
  lua_pushlstring(L, bytes.buffer.data(), bytes.buffer.size());
}

void LuaScriptMgr::Push(lua_State* L, const glm::vec3& value) {
  // Calls the scripts' constructor for the type, so the result is the same sort of table that a
  // script makes itself. It raises an error if the Vector3 module is not loaded.
  LuaDLL::tolua_pushfloat3(L, RequireRef(L, valueRefs_.packVec3, "Vector3"), value.x, value.y, value.z);
}
void LuaScriptMgr::Push(lua_State* L, const glm::vec2& value) {
  LuaDLL::tolua_pushfloat2(L, RequireRef(L, valueRefs_.packVec2, "Vector2"), value.x, value.y);
}
void LuaScriptMgr::Push(lua_State* L, const glm::vec4& value) {
  LuaDLL::tolua_pushfloat4(L, RequireRef(L, valueRefs_.packVec4, "Vector4"), value.x, value.y, value.z, value.w);
}
void LuaScriptMgr::Push(lua_State* L, const glm::quat& value) {
  // Passed in the order x, y, z, w, which is the order GetQuaternion reads back.
  LuaDLL::tolua_pushfloat4(L, RequireRef(L, valueRefs_.packQuat, "Quaternion"), value.x, value.y, value.z, value.w);
}
void LuaScriptMgr::Push(lua_State* L, const LuaColor& value) {
  LuaDLL::tolua_pushfloat4(L, RequireRef(L, valueRefs_.packColor, "Color"), value.r, value.g, value.b, value.a);
}
void LuaScriptMgr::Push(lua_State* L, const LuaRect& value) {
  LuaDLL::tolua_pushfloat4(L, RequireRef(L, valueRefs_.packRect, "Rect"), value.x, value.y, value.width, value.height);
}
void LuaScriptMgr::Push(lua_State* L, const LuaRay& value) {
  // The constructor goes onto the stack first and its two arguments follow, each a Vector3 table
  // built by Push. lua_call removes all three and leaves the ray.
  lua_rawgeti(L, LUA_REGISTRYINDEX, RequireRef(L, valueRefs_.packRay, "Ray"));
  Push(L, value.origin);
  Push(L, value.direction);
  lua_call(L, 2, 1);
}
void LuaScriptMgr::Push(lua_State* L, const LuaBounds& value) {
  // Needs the Vector3 module in addition to its own, as center and size are pushed as vectors.
  lua_rawgeti(L, LUA_REGISTRYINDEX, RequireRef(L, valueRefs_.packBounds, "Bounds"));
  Push(L, value.center);
  Push(L, value.size);
  lua_call(L, 2, 1);
}

void LuaScriptMgr::Push(lua_State* L, const LuaBase* value) {
  if (value == nullptr) {
    lua_pushnil(L);
  } else {
    value->push(L);
  }
}

void LuaScriptMgr::Push(lua_State* L, lua_CFunction function) {
  // Null is turned into nil, so a script sees a missing function and not one that would crash when
  // called.
  if (function == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushcfunction(L, function);
  }
}

void LuaScriptMgr::PushObject(lua_State* L, const HostObject& object) {
  ObjectTranslator* translator = GetTranslator(L);
  // An object without a class cannot be given a metatable, so it becomes nil, as does any object
  // when there is no translator.
  if (translator == nullptr || object.type == nullptr) {
    lua_pushnil(L);
    return;
  }
  translator->PushObject(L, object);
}

void LuaScriptMgr::PushMetaObject(lua_State* L, ObjectTranslator* translator, const HostObject& object,
                                  int metaRef) {
  if (translator == nullptr || object.type == nullptr) {
    lua_pushnil(L);
    return;
  }
  // The caller names the metatable by its registry reference, which serves objects whose class
  // does not decide it, such as enumeration values and type objects.
  translator->PushMetaObject(L, object, metaRef);
}

HostObject LuaScriptMgr::GetEnumObj(const HostClass& enumType, int value) {
  // Node-based, so an object's address stays what Lua's userdata was made for.
  static std::map<std::pair<const HostClass*, int>, EnumObject> enumMap;
  // try_emplace keeps an entry that is already there, so the same enumeration and value give the
  // same address each time, and scripts can compare two of them.
  EnumObject& entry = enumMap.try_emplace({&enumType, value}, EnumObject{&enumType, value}).first->second;
  return HostObject::Of(&entry, enumType);
}

void LuaScriptMgr::PushEnum(lua_State* L, const HostClass& enumType, int value) {
  const LuaScriptMgr* mgr = GetMgrFromLuaState(L);
  // The metatable reference is filled in by the last step of Bind; without a manager -1 is passed
  // on.
  PushMetaObject(L, GetTranslator(L), GetEnumObj(enumType, value), mgr != nullptr ? mgr->enumMetaRef_ : -1);
}

void LuaScriptMgr::PushType(lua_State* L, const HostClass& type) {
  const LuaScriptMgr* mgr = GetMgrFromLuaState(L);
  PushMetaObject(L, GetTranslator(L), TypeObject(type), mgr != nullptr ? mgr->typeMetaRef_ : -1);
}

void LuaScriptMgr::PushVarObject(lua_State* L, const LuaValue& value) {
  // The type held by the value selects the branch at compile time. A type added to LuaValue lands
  // in the last branch and needs a Push overload that matches it.
  std::visit(
      [L](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          lua_pushnil(L);
        } else if constexpr (std::is_same_v<T, std::string>) {
          Push(L, std::string_view(v));
        } else if constexpr (std::is_same_v<T, LuaFunctionPtr> || std::is_same_v<T, LuaTablePtr>) {
          // Cast to the common base so that functions and tables both reach the overload for
          // LuaBase, which also turns a null pointer into nil.
          Push(L, static_cast<const LuaBase*>(v.get()));
        } else if constexpr (std::is_same_v<T, HostObject>) {
          PushObject(L, v);
        } else {
          Push(L, v);
        }
      },
      value);
}

void LuaScriptMgr::PushArray(lua_State* L, const HostArrayPtr& array) {
  ObjectTranslator* translator = GetTranslator(L);
  if (translator == nullptr) {
    lua_pushnil(L);
    return;
  }
  translator->PushArray(L, array);
}

void LuaScriptMgr::PushArray(lua_State* L, LuaValues values, LuaType elementType) {
  // The values are moved into a new array. The element type given here is what NewIndexArray later
  // checks a script's writes against.
  PushArray(L, std::make_shared<HostArray>(elementType, std::move(values)));
}

}  // namespace client
