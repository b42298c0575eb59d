/*
 * Keeps an effect on the line from a target toward the main camera, at a set distance from the
 * target. Apply stores the target, takes a height offset from its capsule and starts the slot on
 * the same object; Update then derives the position from those stored values. Apply(false) stops
 * the slot and clears the target, which also ends the work in Update.
 */
#include "fx/CFxFollowTarget.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "camera/CCamCtrlMan.h"
#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/physics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "fx/CFxOne.h"

namespace client {

void CFxFollowTarget::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CFxFollowTarget>("CFxFollowTarget");
    return true;
  }();
  (void)registered;
}

void CFxFollowTarget::OnEnable() { _FxOneComp = GetComponent<CFxOne>(); }

void CFxFollowTarget::Apply(bool show, engine::SceneObject* target, float distance, float targetId) {
  if (!_FxOneComp) _FxOneComp = GetComponent<CFxOne>();
  if (!show) {
    if (CFxOne* slot = _FxOneComp.Get()) slot->Stop();
    FollowTarget = nullptr;
    Distance = 0.0f;
    return;
  }
  if (target == nullptr) return;
  FollowTarget = target;
  Distance = distance;
  _TargetId = targetId;
  if (auto* capsule = target->GetComponentInChildren<engine::CapsuleCollider>()) {
    _Offset.y = capsule->Height() * 0.5f;
    _Radius = capsule->Radius();
  } else {
    NiloDebuger::LogWarning("EffectiveModel does not have CapsuleCollider: " + target->Name());
    _Offset.y = 1.0f;
  }
  // A negative duration sets no life timer, so the effect plays until something stops it.
  if (CFxOne* slot = _FxOneComp.Get()) slot->Play(-1.0f);
}

void CFxFollowTarget::Update() {
  engine::Camera* camera = CCamCtrlMan::Instance().MainCamera();
  engine::SceneObject* target = FollowTarget.Get();
  if (camera == nullptr || !camera->IsActiveAndEnabled() || target == nullptr || std::abs(Distance) < 1e-5f) return;
  if (_TargetId == kSpecialModelId) {
    auto* capsule = target->GetComponentInChildren<engine::CapsuleCollider>();
    // _Radius was recorded in Apply, so this asks whether the capsule has grown since then.
    if (capsule != nullptr && capsule->Radius() > _Radius) {
      _Offset = {_Offset.x, 3.0f, -5.0f};
      Distance = 35.0f;
    } else {
      _Offset = {_Offset.x, 5.0f, 0.0f};
      Distance = 25.0f;
    }
  }
  const glm::vec3 targetPos = target->GetTransform().Position();
  const glm::vec3 toCamera = camera->GetTransform().Position() - targetPos;
  const float length = glm::length(toCamera);
  // A camera exactly on the target would mean dividing by zero. Otherwise, with the target at the
  // origin, the camera at (0, 0, 10), Distance 2 and an offset of (0, 1, 0), the effect lands at
  // (0, 1, 2).
  const glm::vec3 direction = length > 0.0f ? toCamera / length : glm::vec3(0.0f);
  GetTransform().SetLocalPosition(targetPos + direction * Distance + _Offset);
}

}  // namespace client
