// How each host type crosses the Lua stack: its check, its read and its push, written once and
// used by the binding glue, the typed calls of LuaFunction and the modules. A bound class makes
// its objects cross by specialising LuaClassOf for its type.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"

namespace client {

// Specialise for a bound class: `static const HostClass& Type()` and
// `static HostObject Wrap(T* object)` (a tracked object carries its life token).
template <class T>
struct LuaClassOf;

template <class T>
struct LuaStack;

template <>
struct LuaStack<bool> {
  static constexpr LuaType type = LuaTypes::Bool;
  static bool Read(lua_State* L, int pos) { return LuaScriptMgr::GetBoolean(L, pos); }
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
};

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct LuaStack<T> {
  static constexpr LuaType type = LuaTypes::Number;
  static T Read(lua_State* L, int pos) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(luaL_checknumber(L, pos));
    } else if constexpr (sizeof(T) <= 4 && std::is_signed_v<T>) {
      const std::int32_t wide = LuaScriptMgr::GetInt32(L, pos);
      if constexpr (sizeof(T) < 4) {
        constexpr std::int32_t lo = std::numeric_limits<T>::min();
        constexpr std::int32_t hi = std::numeric_limits<T>::max();
        return static_cast<T>(wide < lo ? lo : (wide > hi ? hi : wide));
      } else {
        return wide;
      }
    } else {
      const std::int64_t wide = LuaScriptMgr::GetInt64(L, pos);
      if constexpr (sizeof(T) < 8 || std::is_unsigned_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (wide < static_cast<std::int64_t>(Limits::min())) return Limits::min();
        if (static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(Limits::max()) &&
            wide > 0) {
          return Limits::max();
        }
      }
      return static_cast<T>(wide);
    }
  }
  static void Push(lua_State* L, T value) {
    if constexpr (std::is_floating_point_v<T>) {
      lua_pushnumber(L, static_cast<double>(value));
    } else if constexpr (sizeof(T) <= 4 && std::is_signed_v<T>) {
      lua_pushinteger(L, static_cast<std::int32_t>(value));
    } else {
      LuaScriptMgr::Push(L, static_cast<double>(value));
    }
  }
};

template <>
struct LuaStack<std::string> {
  static constexpr LuaType type = LuaTypes::String;
  static std::string Read(lua_State* L, int pos) { return LuaScriptMgr::GetString(L, pos); }
  static void Push(lua_State* L, const std::string& value) { LuaScriptMgr::Push(L, std::string_view(value)); }
};

// A string parameter a function only reads: no copy of a Lua string is made for the call.
template <>
struct LuaStack<std::string_view> {
  static constexpr LuaType type = LuaTypes::String;
  static std::string_view Read(lua_State* L, int pos) { return LuaScriptMgr::GetStringView(L, pos); }
  static void Push(lua_State* L, std::string_view value) { LuaScriptMgr::Push(L, value); }
};

template <>
struct LuaStack<std::optional<std::string>> {
  static constexpr LuaType type = LuaTypes::String;
  static std::optional<std::string> Read(lua_State* L, int pos) {
    return LuaScriptMgr::GetLuaString(L, pos);
  }
  static void Push(lua_State* L, const std::optional<std::string>& value) {
    if (value) {
      LuaScriptMgr::Push(L, std::string_view(*value));
    } else {
      LuaScriptMgr::Push(L, static_cast<const char*>(nullptr));
    }
  }
};

#define CLIENT_LUA_VALUE_STACK(HostType, Kind, Getter)                                        \
  template <>                                                                                 \
  struct LuaStack<HostType> {                                                                 \
    static constexpr LuaType type = LuaTypes::Kind;                                           \
    static HostType Read(lua_State* L, int pos) { return LuaScriptMgr::Getter(L, pos); }      \
    static void Push(lua_State* L, const HostType& value) { LuaScriptMgr::Push(L, value); }   \
  };
CLIENT_LUA_VALUE_STACK(glm::vec3, Vector3, GetVector3)
CLIENT_LUA_VALUE_STACK(glm::vec2, Vector2, GetVector2)
CLIENT_LUA_VALUE_STACK(glm::vec4, Vector4, GetVector4)
CLIENT_LUA_VALUE_STACK(glm::quat, Quaternion, GetQuaternion)
CLIENT_LUA_VALUE_STACK(LuaColor, Color, GetColor)
CLIENT_LUA_VALUE_STACK(LuaRect, Rect, GetRect)
CLIENT_LUA_VALUE_STACK(LuaRay, Ray, GetRay)
CLIENT_LUA_VALUE_STACK(LuaBounds, Bounds, GetBounds)
#undef CLIENT_LUA_VALUE_STACK

template <>
struct LuaStack<LuaFunctionPtr> {
  static constexpr LuaType type = LuaTypes::Function;
  static LuaFunctionPtr Read(lua_State* L, int pos) { return LuaScriptMgr::GetLuaFunction(L, pos); }
  static void Push(lua_State* L, const LuaFunctionPtr& value);
};

template <>
struct LuaStack<LuaTablePtr> {
  static constexpr LuaType type = LuaTypes::Table;
  static LuaTablePtr Read(lua_State* L, int pos) { return LuaScriptMgr::GetLuaTable(L, pos); }
  static void Push(lua_State* L, const LuaTablePtr& value);
};

template <>
struct LuaStack<LuaValue> {
  static constexpr LuaType type = LuaTypes::Object;
  static LuaValue Read(lua_State* L, int pos) { return LuaScriptMgr::GetVarObject(L, pos); }
  static void Push(lua_State* L, const LuaValue& value) { LuaScriptMgr::PushVarObject(L, value); }
};

// A host array argument is the array itself, so what the host writes into it the script sees.
template <>
struct LuaStack<HostArrayPtr> {
  static constexpr LuaType type = LuaTypes::Array;
  static HostArrayPtr Read(lua_State* L, int pos) { return LuaScriptMgr::GetHostArray(L, pos); }
  static void Push(lua_State* L, const HostArrayPtr& value) { LuaScriptMgr::PushArray(L, value); }
};

template <>
struct LuaStack<HostObject> {
  static constexpr LuaType type = LuaTypes::Object;
  static HostObject Read(lua_State* L, int pos) { return LuaScriptMgr::GetLuaObject(L, pos); }
  static void Push(lua_State* L, const HostObject& value) { LuaScriptMgr::PushObject(L, value); }
};

// Objects of bound classes cross as pointers: nil is null, a destroyed object reads as null.
template <class T>
  requires requires { LuaClassOf<T>::Type(); }
struct LuaStack<T*> {
  static LuaType Type() { return LuaType::Class(LuaClassOf<T>::Type()); }
  static T* Read(lua_State* L, int pos) {
    return LuaScriptMgr::GetEngineObject(L, pos, LuaClassOf<T>::Type()).template As<T>();
  }
  static void Push(lua_State* L, T* value) {
    if (value == nullptr) {
      LuaScriptMgr::PushObject(L, HostObject{});
    } else {
      LuaScriptMgr::PushObject(L, LuaClassOf<T>::Wrap(value));
    }
  }
};

// The check kind of a host type, whether it is a fixed kind or a bound class.
template <class T>
LuaType LuaTypeOf() {
  if constexpr (requires { LuaStack<T>::Type(); }) {
    return LuaStack<T>::Type();
  } else {
    return LuaStack<T>::type;
  }
}

}  // namespace client
