// The actor events that move and show the cut-scene's props.
#pragma once

#include <glm/vec3.hpp>

#include "camera/cutscene/timeline/RevertInfo.h"
#include "camera/cutscene/timeline/TimelineItem.h"
#include "engine/FieldList.h"

namespace client::Storyreel {

// Serves two callers: as an actor event it is handed the actor with Trigger and Reverse, and as an
// IRevertable it is asked for state records and revert modes. It declares no actor field of its
// own.
class EnableGameObject : public StoryreelActorEvent, public Helpers::IRevertable {
 public:
  // Editor and runtime modes are separate fields, so one can change without the other. Code
  // holding just an IRevertable reads them through the virtual getters.
  Helpers::RevertMode editorRevertMode = Helpers::RevertMode::Revert;
  Helpers::RevertMode runtimeRevertMode = Helpers::RevertMode::Revert;

  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;

  void CacheState(std::vector<Helpers::RevertInfo>& records) override;
  Helpers::RevertMode EditorRevertMode() const override { return editorRevertMode; }
  Helpers::RevertMode RuntimeRevertMode() const override { return runtimeRevertMode; }

  static void DeclareFields(engine::FieldList<EnableGameObject>& fields);
};

// Plays the same two roles as EnableGameObject, with two positions as added data.
class SetPositionEvent : public StoryreelActorEvent, public Helpers::IRevertable {
 public:
  glm::vec3 Position{0.0f};
  // Independent of Position; both start at the origin until set.
  glm::vec3 InitialPosition{0.0f};
  Helpers::RevertMode editorRevertMode = Helpers::RevertMode::Revert;
  Helpers::RevertMode runtimeRevertMode = Helpers::RevertMode::Revert;

  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;

  void CacheState(std::vector<Helpers::RevertInfo>& records) override;
  Helpers::RevertMode EditorRevertMode() const override { return editorRevertMode; }
  Helpers::RevertMode RuntimeRevertMode() const override { return runtimeRevertMode; }

  static void DeclareFields(engine::FieldList<SetPositionEvent>& fields);
};

}  // namespace client::Storyreel
