/*
 * Turns a model about its own axis while one finger drags sideways across it. Start takes the axis
 * from the capsule collider, adding a capsule if there is none so that the touch ray has something
 * to hit. LateUpdate decides when a touch begins whether it belongs to this model and keeps the
 * answer in flags, and later move events turn the model only if those flags allow it.
 */
#include "companions/ModelRotationComponent.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "camera/input/InputManager.h"
#include "core/scene/CEngineUtil.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MainCamera.h"

namespace client {

void ModelRotationComponent::DeclareFields(engine::FieldList<ModelRotationComponent>& fields) {
  fields.Add("speed", &ModelRotationComponent::speed);
}

void ModelRotationComponent::RegisterType() {
  // Each constructor calls this function; the static local makes the registration run just once.
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<ModelRotationComponent>("ModelRotationComponent");
    return true;
  }();
  (void)registered;
}

void ModelRotationComponent::Start() {
  auto* capsule = GetSceneObject().GetComponent<engine::CapsuleCollider>();
  if (capsule == nullptr) {
    capsule = &GetSceneObject().AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0.0f, 1.0f, 0.0f});
    capsule->SetHeight(2.05f);
  }
  // With y fixed at 1 the vector can't have zero length, so it can be normalized as the turn axis;
  // a capsule centred at x = z = 0 gives the plain up axis.
  _RotationCenter = {capsule->Center().x, 1.0f, capsule->Center().z};
}

engine::Camera* ModelRotationComponent::RoleCam() {
  if (_RoleCam.Get() != nullptr) return _RoleCam.Get();
  const std::vector<engine::Camera*>& cameras = engine::AllEnabledCameras(GetEngine());
  if (cameras.size() < 2) return nullptr;
  for (engine::Camera* camera : cameras) {
    if (camera->GetSceneObject().Layer() != CEngineUtil::Layer_UI) {
      _RoleCam = camera;
      break;
    }
  }
  return _RoleCam.Get();
}

void ModelRotationComponent::LateUpdate() {
  engine::Camera* camera = RoleCam();
  if (camera == nullptr || !InputManager::HasInstance()) return;
  InputManager& input = InputManager::Instance();
  if (input.TouchCount() != 1) return;
  const TouchState& slot = input.TouchStates()[0];
  const CommonTouch& touch = slot._ThisTouch;
  switch (touch.phase()) {
    case engine::TouchPhase::Began: {
      _IsPointerBeginOnUI = input.IsPointerOverUIObject(touch);
      _OneFingerId = touch.fingerId();
      const engine::Ray ray = camera->ScreenPointToRay(touch.position());
      engine::RaycastHit hit;
      _IsPointerBeginOnThis = engine::Physics::Raycast(ray.origin, ray.direction, hit) && hit.Object() == &GetSceneObject();
      break;
    }
    case engine::TouchPhase::Moved: {
      // The flags and finger id date from the Began event, so a drag that started elsewhere stays
      // ignored even after it slides onto the model.
      if (!_IsPointerBeginOnThis || _IsPointerBeginOnUI || touch.fingerId() != _OneFingerId) return;
      const float dx = touch.position().x - slot._LastTouch.position().x;
      // With the default speed one degree per pixel, turning against the drag's sign.
      if (std::abs(dx) <= 0.5f) return;
      engine::Transform& t = GetTransform();
      // At speed 5, a drag of 20 pixels gives 20 / -10 * 5 = -10 degrees.
      const glm::quat turn = glm::angleAxis(glm::radians(dx / -10.0f * speed), glm::normalize(_RotationCenter));
      t.SetLocalRotation(t.LocalRotation() * turn);
      break;
    }
    default:
      break;
  }
}

}  // namespace client
