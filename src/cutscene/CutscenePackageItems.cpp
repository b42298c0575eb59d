/*
 * Changes single properties of actors or of one target object during a cut-scene: facing, light
 * intensity, interactability, animation weights, children and enabled state. Most items follow one
 * pattern: Trigger finds the component on the actor, remembers the old value where a Reverse needs
 * it, and writes the new one. A missing component or empty reference makes the step do nothing.
 * Items that support reverting also append records of the actor's state through CacheState.
 */
#include "cutscene/CutscenePackageItems.h"

#include <algorithm>
#include <cmath>

#include "cutscene/CutsceneTextItems.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Light.h"
#include "engine/ui/Selectable.h"

namespace client::Storyreel {

void RotateFollow::DeclareFields(engine::FieldList<RotateFollow>& fields) {
  fields.Add("LookAtTarget", &RotateFollow::LookAtTarget).Add("initialRotation", &RotateFollow::initialRotation);
  Helpers::RevertModes::DeclareFields(fields);
}

// Blends from the rotation stored by Trigger, not from the current one, so the result depends on
// the fraction and the two positions and not on how many frames came before. If the target lies 90
// degrees to the side, a fraction of 0.5 turns the actor by 45 degrees. The target's position is
// read on each call, so a moving target is followed.
void RotateFollow::TurnTowards(engine::SceneObject& actor, float fraction) const {
  const engine::SceneObject* target = LookAtTarget.Get();
  if (target == nullptr) return;
  engine::Transform& transform = actor.GetTransform();
  // The test below compares a squared length, so 1e-12 stands for a distance of 1e-6 units.
  // Normalising a zero vector would put NaN into the rotation.
  const glm::vec3 toward = target->GetTransform().Position() - transform.Position();
  // A target standing on the actor gives no direction to face.
  if (glm::dot(toward, toward) < 1e-12f) return;
  const glm::quat facing = engine::Transform::LookRotation(glm::normalize(toward));
  // Without the clamp a time past the duration would swing the actor beyond the target.
  transform.SetRotation(glm::slerp(initialRotation, facing, std::clamp(fraction, 0.0f, 1.0f)));
}

// Has to run before UpdateTime and End, which start their blend from this value. The actor does
// not move yet.
void RotateFollow::Trigger(engine::SceneObject& actor) { initialRotation = actor.GetTransform().Rotation(); }

// With a duration of 4, a time of 1 gives a fraction of 0.25. A zero duration would divide by
// zero, so it counts as finished and faces the target at once.
void RotateFollow::UpdateTime(engine::SceneObject& actor, float time, float) {
  TurnTowards(actor, duration > 0.0f ? time / duration : 1.0f);
}

// The last frame may fall short of the full duration, so the turn is completed here.
void RotateFollow::End(engine::SceneObject& actor) { TurnTowards(actor, 1.0f); }

void RotateFollow::CacheState(std::vector<Helpers::RevertInfo>& records) {
  for (engine::Transform* actor : GetActors()) {
    records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::Rotation));
  }
}

void SetIntensityLight::DeclareFields(engine::FieldList<SetIntensityLight>& fields) {
  fields.Add("Intensity", &SetIntensityLight::Intensity).Add("previousIntensity", &SetIntensityLight::previousIntensity);
  Helpers::RevertModes::DeclareFields(fields);
}

void SetIntensityLight::Trigger(engine::SceneObject& actor) {
  engine::Light* light = actor.GetComponent<engine::Light>();
  if (light == nullptr) return;
  // Read before the write below; the other way round Reverse would bring back the new intensity.
  previousIntensity = light->Intensity();
  light->SetIntensity(Intensity);
}

void SetIntensityLight::Reverse(engine::SceneObject& actor) {
  if (engine::Light* light = actor.GetComponent<engine::Light>()) light->SetIntensity(previousIntensity);
}

// Flips whatever is there, so a second call restores the first state and no old value has to be
// stored.
void SetIsInteractable::Toggle(engine::SceneObject& actor) {
  if (auto* control = actor.GetComponent<engine::ui::Selectable>()) control->SetInteractable(!control->Interactable());
}

void SetLayerWeightAnimatorEvent::DeclareFields(engine::FieldList<SetLayerWeightAnimatorEvent>& fields) {
  fields.Add("LayerIndex", &SetLayerWeightAnimatorEvent::LayerIndex).Add("Weight", &SetLayerWeightAnimatorEvent::Weight);
}

void SetLayerWeightAnimatorEvent::Trigger(engine::SceneObject& actor) {
  if (engine::Animator* animator = actor.GetComponent<engine::Animator>()) animator->SetLayerWeight(LayerIndex, Weight);
}

void AttachChildrenEvent::DeclareFields(engine::FieldList<AttachChildrenEvent>& fields) {
  fields.Add("Children", &AttachChildrenEvent::Children);
}

void AttachChildrenEvent::Trigger(engine::SceneObject& actor) {
  engine::Transform& parent = actor.GetTransform();
  // Entries are handled in list order, and each is tested against the tree as the earlier moves
  // left it. If the actor hangs under a crate and the crate is in the list, the crate is skipped
  // and the rest still attach.
  for (const engine::Handle<engine::SceneObject>& child : Children) {
    engine::SceneObject* object = child.Get();
    // The actor itself or one of its ancestors cannot become its child: the tree would close on itself.
    if (object == nullptr || parent.IsChildOf(object->GetTransform())) continue;
    object->GetTransform().SetParent(&parent, true);
  }
}

void BlendAnimationEvent::DeclareFields(engine::FieldList<BlendAnimationEvent>& fields) {
  fields.Add("Animation", &BlendAnimationEvent::Animation)
      .Add("TargetWeight", &BlendAnimationEvent::TargetWeight)
      .Add("FadeLength", &BlendAnimationEvent::FadeLength);
}

void BlendAnimationEvent::Trigger(engine::SceneObject& actor) {
  if (engine::Animation* animation = actor.GetComponent<engine::Animation>()) animation->Blend(Animation, TargetWeight, FadeLength);
}

void DisableBehaviour::DeclareFields(engine::FieldList<DisableBehaviour>& fields) {
  fields.Add("Behaviour", &DisableBehaviour::Behaviour);
  Helpers::RevertModes::DeclareFields(fields);
}

// The Behaviour reference supplies only a type. What is switched is the component of that type on
// the actor, so a reference to a Light on some other object enables or disables the actor's own
// Light. An actor without such a component is left unchanged.
void DisableBehaviour::Switch(engine::SceneObject& actor, bool enabled) const {
  const engine::Component* kind = Behaviour.Get();
  if (kind == nullptr) return;
  // The transform is no behaviour: it cannot be switched off.
  if (kind->TypeId() == actor.GetTransform().TypeId()) return;
  if (engine::Component* component = actor.GetComponent(kind->TypeId())) component->SetEnabled(enabled);
}

void DisableGameObjectGlobal::DeclareFields(engine::FieldList<DisableGameObjectGlobal>& fields) {
  fields.Add("target", &DisableGameObjectGlobal::target).Add("previousState", &DisableGameObjectGlobal::previousState);
  Helpers::RevertModes::DeclareFields(fields);
}

void DisableGameObjectGlobal::Trigger() {
  engine::SceneObject* object = target.Get();
  if (object == nullptr) return;
  // Kept so that Reverse does not show an object that was already hidden: with previousState
  // false, it stays inactive.
  previousState = object->ActiveSelf();
  object->SetActive(false);
}

void DisableGameObjectGlobal::Reverse() {
  if (engine::SceneObject* object = target.Get()) object->SetActive(previousState);
}

// The item works on its own target and not on a list of actors, so it adds one record, or none
// when the target is gone.
void DisableGameObjectGlobal::CacheState(std::vector<Helpers::RevertInfo>& records) {
  if (engine::SceneObject* object = target.Get()) records.push_back(Helpers::RevertInfo::Active(*this, *object));
}

// Runs from RegisterCutsceneTypes after ScreenFade is registered, which FadeFromWhite names as its
// base.
void RegisterCutscenePackageTypes() {
  engine::ComponentTypeRegistry& r = engine::ComponentTypeRegistry::Instance();
  r.Register<FadeFromWhite, ScreenFade>("FadeFromWhite");
  r.Register<RotateFollow, StoryreelActorAction>("RotateFollow");
  r.Register<SetIntensityLight, StoryreelActorEvent>("SetIntensityLight");
  r.Register<SetIsInteractable, StoryreelActorEvent>("SetIsInteractable");
  r.Register<SetLayerWeightAnimatorEvent, StoryreelActorEvent>("SetLayerWeightAnimatorEvent");
  r.Register<AttachChildrenEvent, StoryreelActorEvent>("AttachChildrenEvent");
  r.Register<BlendAnimationEvent, StoryreelActorEvent>("BlendAnimationEvent");
  r.Register<DisableBehaviour, StoryreelActorEvent>("DisableBehaviour");
  r.Register<DisableGameObjectGlobal, StoryreelGlobalEvent>("DisableGameObjectGlobal");
}

}  // namespace client::Storyreel
