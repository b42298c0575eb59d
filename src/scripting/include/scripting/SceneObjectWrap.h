// The Lua class `SceneObject`: the engine's scene objects as the scripts handle them, with the
// transform's properties put on the object itself and plain-number position and direction reads.
// The members are listed in src/scripting/BoundSurface.md.
#pragma once

#include <string_view>

#include "engine/SceneObject.h"
#include "scripting/HostObject.h"
#include "scripting/LuaStack.h"

namespace client {

template <>
struct LuaClassOf<engine::SceneObject> {
  static const HostClass& Type();
  // Tracked by the engine's slot and generation: a destroyed object reads as nil.
  static HostObject Wrap(engine::SceneObject* object);
};

class SceneObjectWrap {
 public:
  // Registers the class table "SceneObject" (after the engine's base object class).
  static void Register(lua_State* L);
  // The path search of FindChild: "a/b" walks children by name; an empty name between two
  // separators matches nothing; a trailing separator is ignored.
  static engine::SceneObject* FindChild(engine::SceneObject* self, std::string_view path);
};

}  // namespace client
