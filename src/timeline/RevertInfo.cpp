/*
 * Takes a snapshot of one property of a scene object, transform or camera, and writes it back
 * later. The three factories fill a record with its target, a RevertType for the class of the
 * target, a RevertValueType for the property, and the current value. Revert uses the two tags to
 * find the member of _Value that was filled and the setter that belongs to it, so each factory
 * case needs its counterpart there. A factory must run before the property is changed, as it reads
 * the value at the moment of the call.
 */
#include "timeline/RevertInfo.h"

#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"

namespace client::Storyreel::Helpers {

RevertInfo RevertInfo::Active(engine::Component& owner, engine::SceneObject& actor) {
  RevertInfo info;
  info.Owner = &owner;
  info._Actor = &actor;
  info._Value.active = actor.ActiveSelf();
  info._RevertType = RevertType::SceneObject;
  info._RevertValueType = RevertValueType::Active;
  return info;
}

RevertInfo RevertInfo::OfTransform(engine::Component& owner, engine::Transform& actor, RevertValueType valueType) {
  RevertInfo info;
  info.Owner = &owner;
  info._Actor = &actor;
  info._RevertType = RevertType::Transform;
  info._RevertValueType = valueType;
  // Each case fills the member of _Value that Revert reads for the same tag. Position and
  // LocalPosition share the vector member, so the tag alone tells world from local coordinates.
  switch (valueType) {
    case RevertValueType::Position: info._Value.vector = actor.Position(); break;
    case RevertValueType::LocalPosition: info._Value.vector = actor.LocalPosition(); break;
    case RevertValueType::Rotation: info._Value.rotation = actor.Rotation(); break;
    case RevertValueType::LocalEulerAngles: info._Value.vector = actor.LocalEulerAngles(); break;
    case RevertValueType::Scale: info._Value.vector = actor.LocalScale(); break;
    case RevertValueType::Parent: info._Value.parent = actor.Parent(); break;
    // A tag that doesn't belong to a transform, such as Fov, stores no value; Revert ignores the
    // same tags for transforms, so such a record changes nothing.
    default: break;
  }
  return info;
}

RevertInfo RevertInfo::OfCamera(engine::Component& owner, engine::Camera& actor, RevertValueType valueType) {
  RevertInfo info;
  info.Owner = &owner;
  info._Actor = &actor;
  info._RevertType = RevertType::Camera;
  info._RevertValueType = valueType;
  switch (valueType) {
    case RevertValueType::Fov: info._Value.number = actor.FieldOfView(); break;
    case RevertValueType::Near: info._Value.number = actor.NearClipPlane(); break;
    case RevertValueType::Far: info._Value.number = actor.FarClipPlane(); break;
    default: break;
  }
  return info;
}

void RevertInfo::Revert() const {
  engine::Object* actor = _Actor.Get();
  // Each branch casts the target to the class its tag promises. The cast gives null for a null
  // target or one of another class, and the record is then skipped without a message.
  switch (_RevertType) {
    case RevertType::SceneObject:
      if (auto* object = dynamic_cast<engine::SceneObject*>(actor); object != nullptr && _RevertValueType == RevertValueType::Active) {
        object->SetActive(_Value.active);
      }
      break;
    case RevertType::Transform:
      if (auto* transform = dynamic_cast<engine::Transform*>(actor)) {
        switch (_RevertValueType) {
          case RevertValueType::Position: transform->SetPosition(_Value.vector); break;
          case RevertValueType::LocalPosition: transform->SetLocalPosition(_Value.vector); break;
          case RevertValueType::Rotation: transform->SetRotation(_Value.rotation); break;
          case RevertValueType::LocalEulerAngles: transform->SetLocalEulerAngles(_Value.vector); break;
          case RevertValueType::Scale: transform->SetLocalScale(_Value.vector); break;
          // The parent is held through a handle and looked up only now; a null result is passed on
          // to SetParent as it is.
          case RevertValueType::Parent: transform->SetParent(_Value.parent.Get()); break;
          default: break;
        }
      }
      break;
    case RevertType::Camera:
      if (auto* camera = dynamic_cast<engine::Camera*>(actor)) {
        switch (_RevertValueType) {
          case RevertValueType::Fov: camera->SetFieldOfView(_Value.number); break;
          case RevertValueType::Near: camera->SetNearClipPlane(_Value.number); break;
          case RevertValueType::Far: camera->SetFarClipPlane(_Value.number); break;
          default: break;
        }
      }
      break;
    case RevertType::None: NiloDebuger::LogError("RevertType Error!!!"); break;
  }
}

}  // namespace client::Storyreel::Helpers
