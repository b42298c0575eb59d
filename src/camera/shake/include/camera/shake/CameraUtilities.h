// Small vector helpers the shakes and the cut-scene cameras share.
#pragma once

#include <glm/vec3.hpp>

namespace client::Jolter {

struct CameraUtilities {
  static glm::vec3 MultiplyVectors(const glm::vec3& v, const glm::vec3& w) { return v * w; }
  // Each Euler component eased towards its target the short way round, as the engine's angle
  // smoothing does; `velocity` carries the rate from call to call.
  static glm::vec3 SmoothDampEuler(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                                   float deltaTime);
};

}  // namespace client::Jolter
