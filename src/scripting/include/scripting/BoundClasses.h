// The descriptors of every class the scripts see: Lua name, metatable key and base, as one table.
// A layer that binds a class's members takes its descriptor from here, so that class ids, type
// checks and the class chain agree whichever layer registers first.
#pragma once

#include <span>
#include <string_view>

#include "scripting/HostClass.h"

namespace client {

class BoundClasses {
 public:
  // The descriptor of the class with that Lua name (the last part of its Lua path); null if none.
  static const HostClass* Find(std::string_view luaName);
  // Like Find, for names the table is known to hold.
  static const HostClass& Get(std::string_view luaName);
  // The Lua path of a class ("EntityComponent.AnimationUnit", "GNewUI.GUIScene", "SceneObject").
  static std::string_view LuaPath(const HostClass& type);
  static std::span<const HostClass> All();
};

}  // namespace client
