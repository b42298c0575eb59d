/*
 * Eases three Euler angles independently through the engine's scalar angle damping. Each component
 * has its own rate in velocity, so a caller keeps one vector per smoothed rotation between calls.
 */
#include "camera/shake/CameraUtilities.h"

#include "engine/tween/MathUtil.h"

namespace client::Jolter {

glm::vec3 CameraUtilities::SmoothDampEuler(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                           float smoothTime, float deltaTime) {
  return {engine::tween::SmoothDampAngle(current.x, target.x, velocity.x, smoothTime, deltaTime),
          engine::tween::SmoothDampAngle(current.y, target.y, velocity.y, smoothTime, deltaTime),
          engine::tween::SmoothDampAngle(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace client::Jolter
