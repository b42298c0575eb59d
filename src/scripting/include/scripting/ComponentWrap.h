// The engine's components as the scripts hold them: each component crosses with the descriptor of
// its own registered type (bound or not), so `GetComponent(23)` answers an object whose class
// chain leads to "Component", and the base classes `Object`, `Component` and `Transform` get
// their class tables.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentTypeId.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "scripting/HostObject.h"
#include "scripting/LuaStack.h"

namespace client {

class ComponentWrap {
 public:
  // The descriptor of an engine component type: the bound one of its name, else one made once
  // for that type, derived from the descriptor of its registered base.
  static const HostClass& ClassOf(engine::ComponentTypeId type);
  // The engine type id behind a bound class, kNoComponentType when the engine has none.
  static engine::ComponentTypeId TypeOf(const HostClass& type);
  static HostObject Wrap(engine::Component* component);
  static bool Alive(std::uint32_t slot, std::uint32_t generation);

  // Registers "Object", "Component" and "Transform", and makes the descriptors of the types
  // registered so far, so that a component first handed to the scripts in a frame finds its own.
  static void Register(lua_State* L);

 private:
  static void DescribeRegisteredTypes();
};

template <>
struct LuaClassOf<engine::Component> {
  static const HostClass& Type();
  static HostObject Wrap(engine::Component* component) { return ComponentWrap::Wrap(component); }
};

template <>
struct LuaClassOf<engine::Transform> {
  static const HostClass& Type();
  static HostObject Wrap(engine::Transform* transform) { return ComponentWrap::Wrap(transform); }
};

}  // namespace client
