// Lets the player spin a model shown in the world (an outfit preview, a mount) by dragging one
// finger across it; a drag that began on the UI or beside the model leaves it alone.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/physics/Camera.h"

namespace client {

class ModelRotationComponent : public engine::Component {
 public:
  ModelRotationComponent() { RegisterType(); }

  // The world camera the touch is cast from: with two cameras or more, the first that does not
  // draw the UI; with fewer, none.
  engine::Camera* RoleCam();

  static void DeclareFields(engine::FieldList<ModelRotationComponent>& fields);
  static void RegisterType();

  float speed = 10.0f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  glm::vec3 _RotationCenter{0.0f, 1.0f, 0.0f};
  engine::Handle<engine::Camera> _RoleCam;
  bool _IsPointerBeginOnUI = false;
  bool _IsPointerBeginOnThis = false;
  int _OneFingerId = 0;
};

}  // namespace client
