// A scene component that keeps scene objects made from one template for reuse: waiting objects
// sit under an inactive "_Pool" child, so they are not drawn, and at most a cap of them wait.
// The scripts reach Regist, Get and Release through the bound class. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client {

class GameObjectPool : public engine::Component {
 public:
  // Sets the template and the cap; a missing template is logged and set all the same.
  void Regist(engine::SceneObject* templateObject, int maxCount);
  // A waiting object (still under the pool until its user moves it), else a new active instance
  // of the template; null when no template is set.
  engine::SceneObject* Get();
  // Keeps the element for reuse; an element already waiting is refused (logged) and keeps its
  // one place, and an element beyond the cap is destroyed.
  void Release(engine::SceneObject* element);

  // Makes the pool a component type of its own name, so that scripts add it by class id.
  static void RegisterType();

  int WaitingCount() const;
  int MaxCacheCount() const { return _MaxCacheCount; }
  engine::Transform* PoolParent() const { return _Parent.Get(); }

 protected:
  void Awake() override;
  bool TicksEachFrame() const override { return false; }

 private:
  void DropDeadEntries();

  engine::Handle<engine::Transform> _Parent;
  engine::Handle<engine::SceneObject> _Template;
  int _MaxCacheCount = 5;
  std::vector<engine::Handle<engine::SceneObject>> _Stack;
};

}  // namespace client
