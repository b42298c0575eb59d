/*
 * Holds the controllers' angle arithmetic, in degrees with yaw 0 along +Z and 90 along +X, and the
 * step that binds a controller to the main camera and its parent.
 */
#include "camera/HaldenCamCtrl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/scene/Main.h"

namespace client {

glm::vec3 GetDirFromPitchAndYaw(float fPitchDeg, float fYawDeg) {
  const float pitch = glm::radians(fPitchDeg);
  const float yaw = glm::radians(fYawDeg);
  return glm::normalize(glm::vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)));
}

float ClipPitchDegree(float fPitchDeg) { return std::clamp(fPitchDeg, -80.0f, 50.0f); }

float ClipYawDegree(float fYawDeg) {
  // Infinity would stay out of range however often 360 is taken off. Finite results end within 0.1
  // to 360.1, so 0 becomes 360.
  if (!std::isfinite(fYawDeg)) return fYawDeg;
  while (fYawDeg < 0.1f) fYawDeg += 360.0f;
  while (fYawDeg > 360.1f) fYawDeg -= 360.0f;
  return fYawDeg;
}

float ClipDegreeDiff(float fYawDiff) {
  if (!std::isfinite(fYawDiff)) return fYawDiff;
  while (fYawDiff > 180.0f) fYawDiff -= 360.0f;
  while (fYawDiff < -180.0f) fYawDiff += 360.0f;
  return fYawDiff;
}

float HeadingDegree(const glm::vec3& v) {
  const glm::vec3 flat(v.x, 0.0f, v.z);
  const float length = glm::length(flat);
  if (length < 1e-6f) return 90.0f;
  const glm::vec3 n = flat / length;
  const float angle = glm::degrees(std::acos(std::clamp(n.z, -1.0f, 1.0f)));
  // acos stops at 180, so the sign of x picks the half: (-1, 0, 0) gives 90 and returns 270.
  return n.x < 0.0f ? 360.0f - angle : angle;
}

bool HaldenCamCtrl::Reset() {
  if (_CameraTrans.Get() == nullptr) {
    if (engine::Camera* camera = Main::Main3DCamera.Get()) {
      _MainCamera = camera;
      _CameraTrans = camera->GetTransform().Parent();
    }
  }
  // True even when no camera was found, so code using _CameraTrans must still test it.
  return true;
}

}  // namespace client
