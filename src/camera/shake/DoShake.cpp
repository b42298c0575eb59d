/*
 * Starts shake tweens on an actor when its timeline action triggers. Trigger picks the camera or
 * the transform form of each tween and hands it to the tween manager of the actor's engine. End
 * does nothing, so the duration given to each tween is what bounds the shake.
 */
#include "camera/shake/DoShake.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace client::Storyreel {

namespace {
// An exact comparison: a strength however small on a single axis still starts the tween.
bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The rotation shake of a plain actor keeps the tween engine's own defaults: the authored
// cut-scenes were tuned against that look, not against the item's fields.
constexpr int kActorRotationVibrato = 10;
constexpr float kActorRotationRandomness = 90.0f;
}  // namespace

void DoShake::DeclareFields(engine::FieldList<DoShake>& fields) {
  fields.Add("vibrato", &DoShake::vibrato)
      .Add("randomness", &DoShake::randomness)
      .Add("fadeOut", &DoShake::fadeOut)
      .Add("shakePosition", &DoShake::shakePosition)
      .Add("shakeRotation", &DoShake::shakeRotation)
      .Add("shakeScale", &DoShake::shakeScale);
  // Adds the revert settings inherited from RevertModes to the same list as the action's own
  // fields.
  Helpers::RevertModes::DeclareFields(fields);
}

void DoShake::RegisterType() {
  // Names StoryreelActorAction as the base next to the type itself.
  engine::ComponentTypeRegistry::Instance().Register<DoShake, StoryreelActorAction>("DoShake");
}

// The three strengths are tested separately, so one action can run position, rotation and scale
// tweens at once, all with the same duration.
void DoShake::Trigger(engine::SceneObject& actor) {
  engine::tween::TweenManager& tweens = engine::tween::TweenManager::Of(actor.GetEngine());
  engine::Transform& transform = actor.GetTransform();
  // Null for a plain actor, which is a normal case: it selects the transform tweens below.
  engine::Camera* camera = actor.GetComponent<engine::Camera>();
  if (!IsZero(shakePosition)) {
    if (camera != nullptr) {
      engine::tween::DoShakeCameraPosition(tweens, *camera, shakePosition, duration, vibrato, randomness, fadeOut);
    } else {
      engine::tween::DoShakePosition(tweens, transform, shakePosition, duration, vibrato, randomness, fadeOut);
    }
  }
  if (!IsZero(shakeRotation)) {
    if (camera != nullptr) {
      engine::tween::DoShakeCameraRotation(tweens, *camera, shakeRotation, duration, vibrato, randomness, fadeOut);
    } else {
      // Here vibrato, randomness and fadeOut from the item have no effect; they do count for a
      // camera's rotation.
      engine::tween::DoShakeRotation(tweens, transform, shakeRotation, duration, kActorRotationVibrato, kActorRotationRandomness,
                                     true);
    }
  }
  // Scale has no camera form, so it goes to the transform for both kinds of actor.
  if (!IsZero(shakeScale)) engine::tween::DoShakeScale(tweens, transform, shakeScale, duration, vibrato, randomness, fadeOut);
}

// Appends one local-position record per actor and leaves records already in the list alone.
void DoShake::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) {
    records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::LocalPosition));
  }
}

}  // namespace client::Storyreel
