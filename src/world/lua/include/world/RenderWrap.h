// The rendering-state classes the scripts reach: the Camera's view values and the Light's values,
// members of the bound classes "Camera" and "Light".
#pragma once

#include "engine/physics/Camera.h"
#include "engine/render/Light.h"
#include "scripting/ComponentWrap.h"

namespace client {

class RenderWrap {
 public:
  // Adds the classes' binder to the next binding.
  static void Install();
  static void Register(lua_State* L);
};

template <>
struct LuaClassOf<engine::Camera> {
  static const HostClass& Type();
  static HostObject Wrap(engine::Camera* camera) { return ComponentWrap::Wrap(camera); }
};

template <>
struct LuaClassOf<engine::Light> {
  static const HostClass& Type();
  static HostObject Wrap(engine::Light* light) { return ComponentWrap::Wrap(light); }
};

}  // namespace client
