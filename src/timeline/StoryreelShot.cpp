/*
 * A shot is a global action that switches its camera's scene object on when it starts and off when
 * it ends. ShotTrack calls Trigger and End; without a camera all three operations do nothing.
 */
#include "timeline/StoryreelShot.h"

#include "engine/SceneObject.h"

namespace client::Storyreel {

void StoryreelShot::DeclareFields(engine::FieldList<StoryreelShot>& fields) {
  fields.Add("shotCamera", &StoryreelShot::shotCamera);
  Helpers::RevertModes::DeclareFields(fields);
}

void StoryreelShot::Trigger() {
  if (engine::Camera* camera = shotCamera.Get()) camera->GetSceneObject().SetActive(true);
}

void StoryreelShot::End() {
  if (engine::Camera* camera = shotCamera.Get()) camera->GetSceneObject().SetActive(false);
}

void StoryreelShot::CacheState(std::vector<Helpers::RevertInfo>& records) {
  // Records the object's own active flag, the one state that Trigger and End change.
  if (engine::Camera* camera = shotCamera.Get()) records.push_back(Helpers::RevertInfo::Active(*this, camera->GetSceneObject()));
}

}  // namespace client::Storyreel
