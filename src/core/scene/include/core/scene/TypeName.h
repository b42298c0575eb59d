// The name a component type goes by in scene-object names and error texts: its registered name,
// else its C++ name without namespaces.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/ComponentTypeRegistry.h"

namespace client {

std::string CppTypeName(const std::type_info& type);
// The name without the scopes before it ("a::(anonymous namespace)::B" gives "B").
std::string WithoutScopes(std::string name);

template <class T>
std::string TypeNameOf() {
  const engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  const engine::ComponentTypeId id = registry.IdOf<T>();
  if (id != engine::kNoComponentType) return WithoutScopes(registry.Name(id));
  return CppTypeName(typeid(T));
}

}  // namespace client
