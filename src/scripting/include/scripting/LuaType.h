// The host-side kinds a Lua argument is checked against when a bound function picks its overload:
// the primitive kinds, the value types that cross as Lua tables, the Lua reference holders, and
// bound host classes (by their HostClass).
#pragma once

#include "scripting/HostClass.h"

namespace client {

enum class LuaKind {
  Object,    // accepts every Lua value
  Bool,
  Number,    // every integer and floating type of the host
  String,
  LuaTable,  // a held Lua table
  LuaFunction,
  Vector3,
  Vector2,
  Vector4,
  Quaternion,
  Color,
  Ray,
  Bounds,
  Rect,
  Array,     // a host array, or a Lua table read as one
  Class,     // an object of `cls` or of a class derived from it
};

struct LuaType {
  LuaKind kind = LuaKind::Object;
  const HostClass* cls = nullptr;

  static constexpr LuaType Of(LuaKind kind) { return LuaType{kind, nullptr}; }
  static constexpr LuaType Class(const HostClass& type) { return LuaType{LuaKind::Class, &type}; }
};

namespace LuaTypes {
inline constexpr LuaType Object = LuaType::Of(LuaKind::Object);
inline constexpr LuaType Bool = LuaType::Of(LuaKind::Bool);
inline constexpr LuaType Number = LuaType::Of(LuaKind::Number);
inline constexpr LuaType String = LuaType::Of(LuaKind::String);
inline constexpr LuaType Table = LuaType::Of(LuaKind::LuaTable);
inline constexpr LuaType Function = LuaType::Of(LuaKind::LuaFunction);
inline constexpr LuaType Vector3 = LuaType::Of(LuaKind::Vector3);
inline constexpr LuaType Vector2 = LuaType::Of(LuaKind::Vector2);
inline constexpr LuaType Vector4 = LuaType::Of(LuaKind::Vector4);
inline constexpr LuaType Quaternion = LuaType::Of(LuaKind::Quaternion);
inline constexpr LuaType Color = LuaType::Of(LuaKind::Color);
inline constexpr LuaType Ray = LuaType::Of(LuaKind::Ray);
inline constexpr LuaType Bounds = LuaType::Of(LuaKind::Bounds);
inline constexpr LuaType Rect = LuaType::Of(LuaKind::Rect);
inline constexpr LuaType Array = LuaType::Of(LuaKind::Array);
}  // namespace LuaTypes

}  // namespace client
