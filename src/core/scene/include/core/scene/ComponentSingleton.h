// The base of the managers that are scene components (asset bundle manager, effect cache, video
// player, ...): Instance() answers the live component of the type, finding the first one among
// the loaded scene objects or creating it on a new scene object named after the type. A
// component whose object was destroyed, or is about to be at the end of the frame, is never
// handed out: the next call finds or makes another.
//
//   class CFxCacheMan : public engine::Component, public ComponentSingleton<CFxCacheMan> { ... };
//   CFxCacheMan* fx = CFxCacheMan::Instance();
#pragma once

#include "core/scene/TypeName.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

template <class T>
class ComponentSingleton {
 public:
  // Null only when no engine is running.
  static T* Instance() {
    if (T* current = Live(Slot().Get())) return current;
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) return nullptr;
    T* found = nullptr;
    for (engine::SceneObject* object : engine->GetSceneManager().AllObjects(false)) {
      found = Live(object->GetComponent<T>());
      if (found != nullptr) break;
    }
    if (found == nullptr) found = &engine->CreateObject(TypeNameOf<T>()).template AddComponent<T>();
    Slot() = engine::Handle<T>(found);
    return found;
  }

  // Whether a live instance is held now (nothing is searched or made).
  static bool HasInstance() { return Live(Slot().Get()) != nullptr; }

 protected:
  ComponentSingleton() = default;

 private:
  static T* Live(T* component) {
    if (component == nullptr || !component->IsAlive() || component->GetSceneObject().IsPendingDestroy()) return nullptr;
    return component;
  }
  static engine::Handle<T>& Slot() {
    static engine::Handle<T> slot;
    return slot;
  }
};

}  // namespace client
