// Turns a head bone smoothly toward a target after the animation has posed it: the close-up
// camera makes the host player look at it. The head turns at most as far as `LookAngleMax` allows
// and eases into each new aim over `time` seconds; small moves of the target (half a degree) keep
// the aim it has.
#pragma once

#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/AnimationCurve.h"

namespace client {

class SimpleLookIK2 : public engine::Component {
 public:
  engine::Handle<engine::Transform> HeadNode;
  engine::Handle<engine::Transform> EyeNode;
  engine::Handle<engine::Transform> LookTarget;
  // Kept for the camera that sets it; the look step does not read it.
  float LookAngleLerp = 60.0f;
  float LookAngleMax = 85.0f;
  engine::tween::AnimationCurve curve;
  float time = 0.7f;
  float elapse = 0.0f;
  glm::quat targetQuat{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat startQuat{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat lastQuat{1.0f, 0.0f, 0.0f, 0.0f};
  float targetAngle = std::numeric_limits<float>::max();

  // The share of the way from the head's look axis to the target direction that the head turns
  // when the two are `angle` degrees apart, for a largest turn of `lookAngleMax` degrees.
  static float TurnFraction(float angle, float lookAngleMax);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace client
