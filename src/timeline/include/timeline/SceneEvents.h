// The actor events that move and show the cut-scene's props.
#pragma once

#include <glm/vec3.hpp>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/FieldList.h"

namespace client::Storyreel {

class EnableGameObject : public StoryreelActorEvent, public Helpers::RevertModes {
 public:

  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;

  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  // Both base classes bring a DeclareFields, so the class needs its own for the name to be
  // unambiguous.
  static void DeclareFields(engine::FieldList<EnableGameObject>& fields);
};

class SetPositionEvent : public StoryreelActorEvent, public Helpers::RevertModes {
 public:
  glm::vec3 Position{0.0f};
  glm::vec3 InitialPosition{0.0f};

  void Trigger(engine::SceneObject& actor) override;
  void Reverse(engine::SceneObject& actor) override;

  // Appends to a list that may already hold the records of other items, so it must not clear it;
  // records are restored in the order they were taken.
  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  static void DeclareFields(engine::FieldList<SetPositionEvent>& fields);
};

}  // namespace client::Storyreel
