// A timeline action that shakes its actors' position, rotation and scale with tweens for the
// action's duration. Each strength is per axis; zero leaves that kind of shake out.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/FieldList.h"

namespace client::Storyreel {

class DoShake : public StoryreelActorAction, public Helpers::RevertModes {
 public:
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  glm::vec3 shakePosition{0.0f};
  glm::vec3 shakeRotation{0.0f};
  glm::vec3 shakeScale{0.0f};

  void Trigger(engine::SceneObject& actor) override;
  void End(engine::SceneObject& actor) override { (void)actor; }

  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  static void DeclareFields(engine::FieldList<DoShake>& fields);
  static void RegisterType();
};

}  // namespace client::Storyreel
