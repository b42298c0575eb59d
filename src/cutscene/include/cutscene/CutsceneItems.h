// The makers' timeline items that cut-scene actors are bound into.
#pragma once

#include <string>
#include <vector>

#include "camera/cutscene/timeline/RevertInfo.h"
#include "camera/cutscene/timeline/TimelineItem.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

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

// Registers the cut-scene manager's component and item kinds (and the timeline's own) for
// templates; safe to call more than once.
void RegisterCutsceneTypes();

}  // namespace client::Storyreel
