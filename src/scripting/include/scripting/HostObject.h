// A host object as the bridge holds it: its address (the identity Lua sees), its class, and, for
// objects the engine can destroy while Lua still holds them, a token that expires with the object.
#pragma once

#include <memory>

#include "scripting/HostClass.h"

namespace client {

struct HostObject {
  void* pointer = nullptr;
  const HostClass* type = nullptr;
  // Empty for objects that live as long as the program (services, singletons); otherwise the
  // object counts as destroyed once the token has expired, and its pointer is never read again.
  std::weak_ptr<const void> life;
  bool tracked = false;

  bool IsNull() const { return pointer == nullptr; }
  // False for a null object and for a tracked object whose token expired.
  bool IsAlive() const { return pointer != nullptr && (!tracked || !life.expired()); }

  template <class T>
  T* As() const {
    return IsAlive() ? static_cast<T*>(pointer) : nullptr;
  }

  template <class T>
  static HostObject Of(T* object, const HostClass& type) {
    return HostObject{object, &type, {}, false};
  }
  template <class T>
  static HostObject Tracked(T* object, const HostClass& type, std::weak_ptr<const void> life) {
    return HostObject{object, &type, std::move(life), true};
  }
};

}  // namespace client
