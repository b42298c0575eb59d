// Cached look-ups of the UI cameras ("BackUICamera", "UICamera") and of the UI root canvas that
// Main holds. A cached object that was destroyed is looked up again.
#pragma once

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"

namespace client {

class GameObjectUtil {
 public:
  static engine::SceneObject* GetBackUICamera();
  static engine::Camera* GetUICamera();
  static engine::SceneObject* GetUIRoot();
  static engine::Transform* GetUIRootTranform();
  static engine::Transform* GetGameObjTransform(engine::SceneObject* obj) {
    return obj == nullptr ? nullptr : &obj->GetTransform();
  }
};

}  // namespace client
