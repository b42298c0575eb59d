// Keeps an effect object between a target model and the main camera, at a distance from the
// target and lifted to the middle of the target's capsule.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class CFxOne;

class CFxFollowTarget final : public engine::Component {
 public:
  // The model the client lifts and pulls back further when it grows.
  static constexpr float kSpecialModelId = 40000.0f;

  engine::Handle<engine::SceneObject> FollowTarget;
  float Distance = 0.0f;

  // show false stops the slot and forgets the target; true follows the target until stopped.
  void Apply(bool show, engine::SceneObject* target, float distance, float targetId);

  const glm::vec3& Offset() const { return _Offset; }

  static void RegisterType();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float _TargetId = 0.0f;
  float _Radius = 0.0f;
  glm::vec3 _Offset{0.0f};
  engine::Handle<CFxOne> _FxOneComp;
};

}  // namespace client
