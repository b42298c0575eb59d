// A host object as the bridge holds it: its address (the identity Lua sees), its class, and, for
// objects the engine can destroy while Lua still holds them, the slot and generation by which
// their liveness is asked without ever reading the (possibly freed) object.
#pragma once

#include <cstdint>

#include "scripting/HostClass.h"

namespace client {

struct HostObject {
  // Answers whether the object of a slot and generation still lives.
  using LivenessQuery = bool (*)(std::uint32_t slot, std::uint32_t generation);

  void* pointer = nullptr;
  const HostClass* type = nullptr;
  // Null for objects that live as long as the program (services, singletons).
  LivenessQuery alive = nullptr;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  bool IsNull() const { return pointer == nullptr; }
  bool operator==(const HostObject& other) const { return pointer == other.pointer && type == other.type; }
  // False for a null object and for a tracked object that has been destroyed.
  bool IsAlive() const { return pointer != nullptr && (alive == nullptr || alive(slot, generation)); }

  template <class T>
  T* As() const {
    return IsAlive() ? static_cast<T*>(pointer) : nullptr;
  }

  template <class T>
  static HostObject Of(T* object, const HostClass& type) {
    return HostObject{object, &type, nullptr, 0, 0};
  }
  template <class T>
  static HostObject Tracked(T* object, const HostClass& type, LivenessQuery alive, std::uint32_t slot,
                            std::uint32_t generation) {
    return HostObject{object, &type, alive, slot, generation};
  }
};

}  // namespace client
