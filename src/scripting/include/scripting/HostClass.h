// The bridge's description of one host class that Lua can hold: its Lua name, the registry key of
// its class metatable, and its base. Bound classes declare one each; objects pushed to Lua carry
// theirs so that type checks, error texts and the class chain work without runtime reflection.
#pragma once

#include <string_view>

namespace client {

struct HostClass {
  std::string_view luaName;        // the name the scripts see ("SceneObject", "GText")
  std::string_view qualifiedName;  // unique per host type: the key of its class metatable
  const HostClass* base = nullptr;

  // True when this class is `parent` or derives from it.
  bool IsClassOf(const HostClass* parent) const {
    for (const HostClass* walk = this; walk != nullptr; walk = walk->base) {
      if (walk == parent) {
        return true;
      }
    }
    return false;
  }
};

}  // namespace client
