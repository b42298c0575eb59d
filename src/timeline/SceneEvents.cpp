/*
 * Two actor events that change an object when the playhead crosses their fire time and undo the
 * change when it crosses back. ActorItemTrack calls Trigger and Reverse for each of its actors,
 * while CacheState adds one RevertInfo per actor for a later Revert.
 */
#include "timeline/SceneEvents.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client::Storyreel {

void EnableGameObject::DeclareFields(engine::FieldList<EnableGameObject>& fields) {
  Helpers::RevertModes::DeclareFields(fields);
}

void EnableGameObject::Trigger(engine::SceneObject& actor) {
  if (!actor.ActiveSelf()) actor.SetActive(true);
}

void EnableGameObject::Reverse(engine::SceneObject& actor) { actor.SetActive(false); }

void EnableGameObject::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) records.push_back(Helpers::RevertInfo::Active(*this, actor->GetSceneObject()));
}

void SetPositionEvent::DeclareFields(engine::FieldList<SetPositionEvent>& fields) {
  fields.Add("Position", &SetPositionEvent::Position)
      .Add("InitialPosition", &SetPositionEvent::InitialPosition);
  Helpers::RevertModes::DeclareFields(fields);
}

void SetPositionEvent::Trigger(engine::SceneObject& actor) {
  // The old position must be read before the move, or Reverse would have nothing to return to:
  // from x = 1 with a target of x = 5, Trigger stores 1 and Reverse puts it back.
  InitialPosition = actor.GetTransform().Position();
  actor.GetTransform().SetPosition(Position);
}

void SetPositionEvent::Reverse(engine::SceneObject& actor) { actor.GetTransform().SetPosition(InitialPosition); }

void SetPositionEvent::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) {
    records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::Position));
  }
}

}  // namespace client::Storyreel
