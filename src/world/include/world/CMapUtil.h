// Ground queries by physics casts: the ground height and normal under a point, rotations that set a
// model on the ground, a cast of a given radius, and the camera's collision trace.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace client {

enum class CameraTraceResult : int { NoHit = 0, HitTerrain = 1, HitCameraCollision = 2 };

class CMapUtil {
 public:
  // A plain ray below a radius of 0.001, else a sphere cast that counts only a hit with a collider.
  static bool RayCastWithRadius(float radius, const glm::vec3& origin, const glm::vec3& direction,
                                engine::RaycastHit& hitInfo, float maxDistance, int layerMask);
  // The terrain under the point, cast from 200 above it (from 200 when it stands at 0); height 0
  // and world up when nothing is there.
  static bool GetMapHeight(const glm::vec3& pos, float radius, float& height);
  static bool GetMapHeightNormal(const glm::vec3& pos, float radius, float& height, glm::vec3& normal);
  // The heading of vDir tilted forwards and backwards with the ground; fRatio below 1 blends the
  // tilt towards upright.
  static glm::quat GetMapNormalRotation(const glm::vec3& vPos, const glm::vec3& vDir, float fRatio);
  // The horizontal heading of vDir, upright.
  static glm::quat GetUpNormalRotation(const glm::vec3& vDir);
  // As GetMapNormalRotation with the ground fDistance ahead averaged in.
  static glm::quat GetMapNormalRotationWithDistance(const glm::vec3& vPos, const glm::vec3& vDir, float fDistance);
  // A sphere swept from vCenter along vDelta; HitTerrain for a collider on "Terrain".
  static CameraTraceResult CameraTrace(int layerMask, const glm::vec3& vCenter, float radius, const glm::vec3& vDelta,
                                       glm::vec3& vEndPos, float& fDistance);
};

}  // namespace client
