/*
 * Passes weapon trigger hits on to a linked ObjectBehaviour, throws a body with physics, and
 * re-aims a transform late in the frame. Link comes first: it joins both sides, and until then a
 * hit is dropped.
 */
#include "entity/EntityCompanions.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "entity/ObjectBehaviour.h"

namespace client {

void CPhysicsEventTransfer::Link(ObjectBehaviour& ob) {
  _ObjectComp = &ob;
  ob.PhysicsHandler = this;
}

void CPhysicsEventTransfer::DieFly(const glm::vec3& dir, float force, float mass) {
  engine::SceneObject& object = GetSceneObject();
  auto* collider = object.GetComponent<engine::Collider>();
  auto* body = object.GetComponent<engine::Rigidbody>();
  if (collider == nullptr || body == nullptr) return;
  // A trigger would pass through the ground and a kinematic body ignores forces, so both are
  // switched off before the push.
  collider->SetIsTrigger(false);
  body->SetIsKinematic(false);
  body->SetUseGravity(true);
  body->SetMass(mass);
  body->AddExplosionForce(force, dir, 5.0f, 3.0f);
}

void CPhysicsEventTransfer::OnTriggerEnter(engine::Collider& other) {
  ObjectBehaviour* linked = _ObjectComp.Get();
  if (linked == nullptr) return;
  engine::SceneObject& weapon = other.GetSceneObject();
  if (!weapon.CompareTag("Weapon")) return;
  glm::vec3 hitPoint(0.0f);
  if (engine::Transform* mark = weapon.GetTransform().Find("JianCe")) hitPoint = mark->Position();
  linked->OnPhysicsEventEnter(weapon, hitPoint);
}

void LockRotationComponent::LateUpdate() {
  engine::Transform& wing = GetTransform();
  engine::Transform* parent = wing.Parent();
  engine::Transform* root = Root.Get();
  if (parent == nullptr || root == nullptr) return;
  // Pitch follows the parent, yaw follows Root, and roll stays level.
  wing.SetEulerAngles({parent->EulerAngles().x, root->EulerAngles().y, 0.0f});
}

}  // namespace client
