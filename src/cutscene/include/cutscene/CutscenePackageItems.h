// Item kinds of the timeline package that no track runs: the track kinds do not list them, so in
// a cut-scene they only keep their authored values (and have their revert records saved and put
// back). Their steps are what a track would call, for the makers' tools and for any later track
// kind that takes them up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client::Storyreel {

// Turns the actor towards `LookAtTarget`: part of the way while it runs, all the way at its end.
class RotateFollow : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  engine::Handle<engine::SceneObject> LookAtTarget;
  glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Trigger(engine::SceneObject& actor) override;
  void UpdateTime(engine::SceneObject& actor, float time, float deltaTime) override;
  void End(engine::SceneObject& actor) override;
  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<RotateFollow>& fields);

 private:
  void TurnTowards(engine::SceneObject& actor, float fraction) const;
};

class SetIntensityLight : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  float Intensity = 0.0f;
  float previousIntensity = 0.0f;

  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;
  // The light's intensity is no record kind of the cut-scene; the reverse step puts it back.
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<SetIntensityLight>& fields);
};

// Both steps switch the interactable flag of the actor's selectable control.
class SetIsInteractable : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  void Trigger(engine::SceneObject& actor) override { Toggle(actor); }
  void Reverse(engine::SceneObject& actor) override { Toggle(actor); }
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<SetIsInteractable>& fields) { Helpers::RevertModes::DeclareFields(fields); }

 private:
  static void Toggle(engine::SceneObject& actor);
};

class SetLayerWeightAnimatorEvent : public StoryreelActorEvent {
 public:
  int32_t LayerIndex = 0;
  float Weight = 0.0f;

  void Trigger(engine::SceneObject& actor) override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<SetLayerWeightAnimatorEvent>& fields);
};

class AttachChildrenEvent : public StoryreelActorEvent {
 public:
  std::vector<engine::Handle<engine::SceneObject>> Children;

  void Trigger(engine::SceneObject& actor) override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<AttachChildrenEvent>& fields);
};

class BlendAnimationEvent : public StoryreelActorEvent {
 public:
  std::string Animation;
  float TargetWeight = 1.0f;
  float FadeLength = 0.3f;

  void Trigger(engine::SceneObject& actor) override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<BlendAnimationEvent>& fields);
};

// Switches off the actor's component of the kind of `Behaviour` (the makers pick the kind by
// dragging any component of it); the reverse switches it on again.
class DisableBehaviour : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  engine::Handle<engine::Component> Behaviour;

  void Trigger(engine::SceneObject& actor) override { Switch(actor, false); }
  void Reverse(engine::SceneObject& actor) override { Switch(actor, true); }
  void CacheState(std::vector<Helpers::RevertInfo>&) override {}

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<DisableBehaviour>& fields);

 private:
  void Switch(engine::SceneObject& actor, bool enabled) const;
};

class DisableGameObjectGlobal : public StoryreelGlobalEvent, public Helpers::RevertModes {
 public:
  engine::Handle<engine::SceneObject> target;
  bool previousState = false;

  void Trigger() override;
  void Reverse() override;
  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<DisableGameObjectGlobal>& fields);
};

// Registers the kinds above (and the white fade) for templates; called by the cut-scene types'
// registration.
void RegisterCutscenePackageTypes();

}  // namespace client::Storyreel
