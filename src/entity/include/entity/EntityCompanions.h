// The small components that live beside an entity's ObjectBehaviour: the forwarder of weapon
// trigger hits, the weapon's owner mark, and the wing that stays level.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsEvents.h"

namespace client {

class ObjectBehaviour;

class CPhysicsEventTransfer : public engine::Component, public engine::PhysicsEventReceiver, public IRecyclable {
 public:
  void Link(ObjectBehaviour& ob);
  ObjectBehaviour* Linked() const { return _ObjectComp.Get(); }
  // Throws the model away: the collider stops being a trigger and the body falls, pushed from `dir`.
  void DieFly(const glm::vec3& dir, float force, float mass);
  void OnRecycle() override {}
  void OnTriggerEnter(engine::Collider& other) override;
  bool TicksEachFrame() const override { return false; }

 private:
  engine::Handle<ObjectBehaviour> _ObjectComp;
};

class CWeaponOwnerInfo : public engine::Component {
 public:
  std::int32_t Owner32BitID = 0;
  bool TicksEachFrame() const override { return false; }
};

class LockRotationComponent : public engine::Component {
 public:
  engine::Handle<engine::Transform> Root;

 protected:
  void Update() override {}
  void LateUpdate() override;
};

}  // namespace client
