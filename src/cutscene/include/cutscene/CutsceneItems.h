// The makers' timeline items that cut-scene actors are bound into.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/bundles/AnimationClip.h"
#include "engine/bundles/AnimationClipField.h"

namespace client::Storyreel {

// Hangs the actor under `parent`, keeping its place in the world. The actor placeholder fills
// `parent` from `child`, a path below the actor.
class SetParent : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  engine::Handle<engine::SceneObject> parent;
  std::string child;

  void Trigger(engine::SceneObject& actor) override;
  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  static void DeclareFields(engine::FieldList<SetParent>& fields);
};

// Not run by any track; it only carries the transform the actor placeholder binds.
class SetTransformEvent : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  engine::Handle<engine::Transform> Transform;

  void CacheState(std::vector<Helpers::RevertInfo>&) override {}

  static void DeclareFields(engine::FieldList<SetTransformEvent>& fields);
};

// Plays an authored clip on the actor's legacy animation component, from `length` seconds into the
// clip when that is set. Stopping the cut-scene leaves the clip at its end pose.
class PlayAnimationEvent : public StoryreelActorAction {
 public:
  std::shared_ptr<engine::AnimationClip> animationClip;
  engine::WrapMode wrapMode = engine::WrapMode::Default;
  float length = 0.0f;

  void Trigger(engine::SceneObject& actor) override;
  void Stop(engine::SceneObject& actor) override;
  // The clip's state this start played, or null (none taken yet, or its component is gone).
  engine::AnimationState* State() const { return _stateOwner.Get() != nullptr ? _state : nullptr; }

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<PlayAnimationEvent>& fields);

 protected:
  void Awake() override;

 private:
  // States keep their addresses for their component's life; the handle says whether it lasted.
  engine::AnimationState* _state = nullptr;
  engine::Handle<engine::Animation> _stateOwner;
};

// Registers the cut-scene manager's component and item kinds (and the timeline's own) for
// templates; safe to call more than once.
void RegisterCutsceneTypes();

}  // namespace client::Storyreel
