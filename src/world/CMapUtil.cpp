/*
 * Answers ground and camera questions with physics casts. The height queries share one downward
 * cast on the terrain layer, and the rotation functions pass the normal it finds to AlignToNormal,
 * which pitches a model to the slope without rolling it. Where no ground is found, the rotations
 * fall back to looking along the direction while upright. CameraTrace is separate and reports what
 * a sphere meets on its way out from a centre.
 */
#include "world/CMapUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/scene/CEngineUtil.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

namespace client {

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Gives a zero vector for a near-zero input instead of dividing by it; AlignToNormal and
// GetMapHeightNormal test for that result.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// The ground normal without its sideways tilt, and the forward axis across it.
glm::quat AlignToNormal(const glm::vec3& vDir, const glm::vec3& n, float fRatio, bool normalizeUp) {
  // A direction straight up or down makes this zero, which carries through to a zero forward and
  // the identity rotation below.
  const glm::vec3 right = SafeNormalize(glm::cross(kUp, vDir));
  glm::vec3 u = n - glm::dot(n, right) * right;
  // Leans the up axis back towards vertical: 1 follows the slope fully, 0 stays upright.
  if (fRatio < 1.0f) u = u * fRatio + kUp * (1.0f - fRatio);
  if (normalizeUp) u = SafeNormalize(u);
  const glm::vec3 forward = SafeNormalize(glm::cross(right, u));
  if (forward == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return engine::Transform::LookRotation(forward, u);
}

}  // namespace

bool CMapUtil::RayCastWithRadius(float radius, const glm::vec3& origin, const glm::vec3& direction,
                                 engine::RaycastHit& hitInfo, float maxDistance, int layerMask) {
  if (std::fabs(radius) < 0.001f) return engine::Physics::Raycast(origin, direction, hitInfo, maxDistance, layerMask);
  return engine::Physics::SphereCast(origin, radius, direction, hitInfo, maxDistance, layerMask) &&
         hitInfo.collider != nullptr;
}

bool CMapUtil::GetMapHeightNormal(const glm::vec3& pos, float radius, float& height, glm::vec3& normal) {
  // Set before the cast, so a miss leaves height 0 and an upright normal.
  height = 0.0f;
  normal = kUp;
  const float startY = std::fabs(pos.y) < 0.001f ? 200.0f : pos.y + 200.0f;
  // The cast reaches at least 300 down. A y of 50 starts at 250 and ends at -100; a y of -150
  // starts at 50 and ends at -250.
  const float distance = std::max(300.0f, startY + 100.0f);
  engine::RaycastHit hit;
  if (!RayCastWithRadius(radius, {pos.x, startY, pos.z}, -kUp, hit, distance, CEngineUtil::LayerMaskTerrain)) {
    return false;
  }
  height = hit.point.y;
  const glm::vec3 n = SafeNormalize(hit.normal);
  if (n != glm::vec3(0.0f)) normal = n;
  return true;
}

bool CMapUtil::GetMapHeight(const glm::vec3& pos, float radius, float& height) {
  glm::vec3 normal;
  return GetMapHeightNormal(pos, radius, height, normal);
}

glm::quat CMapUtil::GetMapNormalRotation(const glm::vec3& vPos, const glm::vec3& vDir, float fRatio) {
  float height = 0.0f;
  glm::vec3 n;
  if (!GetMapHeightNormal(vPos, 0.0f, height, n)) return engine::Transform::LookRotation(vDir, kUp);
  return AlignToNormal(vDir, n, fRatio, true);
}

glm::quat CMapUtil::GetUpNormalRotation(const glm::vec3& vDir) { return AlignToNormal(vDir, kUp, 1.0f, true); }

glm::quat CMapUtil::GetMapNormalRotationWithDistance(const glm::vec3& vPos, const glm::vec3& vDir, float fDistance) {
  float height = 0.0f;
  glm::vec3 n;
  if (!GetMapHeightNormal(vPos, 0.0f, height, n)) return engine::Transform::LookRotation(vDir, kUp);
  glm::vec3 m;
  if (GetMapHeightNormal(vPos + vDir * fDistance, 0.0f, height, m)) {
    // A wall or a cliff ahead does not tilt the model.
    if (std::fabs(glm::dot(m, kUp)) < 0.707f) m = kUp;
    n = SafeNormalize(0.5f * n + 0.5f * m);
  }
  return AlignToNormal(vDir, n, 1.0f, false);
}

CameraTraceResult CMapUtil::CameraTrace(int layerMask, const glm::vec3& vCenter, float radius,
                                        const glm::vec3& vDelta, glm::vec3& vEndPos, float& fDistance) {
  vEndPos = vCenter;
  fDistance = 0.0f;
  const float length = glm::length(vDelta);
  // A zero delta has no direction to divide out below; the negated test also catches NaN.
  if (!(length > 0.0f)) return CameraTraceResult::NoHit;
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(vCenter, radius, vDelta / length, hit, length, layerMask)) {
    return CameraTraceResult::NoHit;
  }
  const engine::SceneObject* object = hit.Object();
  if (object == nullptr) return CameraTraceResult::NoHit;
  fDistance = hit.distance;
  vEndPos = hit.point;
  return object->Layer() == CEngineUtil::Layer_Terrain ? CameraTraceResult::HitTerrain
                                                      : CameraTraceResult::HitCameraCollision;
}

}  // namespace client
