#include "camera/CameraWorldPlaceholders.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/scene/CEngineUtil.h"
#include "world/DynamicEffectManager.h"
#include "engine/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace client {

CameraTraceResult CMapUtil::CameraTrace(int layerMask, const glm::vec3& vCenter, float radius,
                                        const glm::vec3& vDelta, glm::vec3& vEndPos, float& fDistance) {
  vEndPos = vCenter;
  fDistance = 0.0f;
  const float length = glm::length(vDelta);
  if (!(length > 0.0f)) return CameraTraceResult::NoHit;
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(vCenter, radius, vDelta / length, hit, length, layerMask)) {
    return CameraTraceResult::NoHit;
  }
  const engine::SceneObject* object = hit.Object();
  if (object == nullptr) return CameraTraceResult::NoHit;
  fDistance = hit.distance;
  vEndPos = hit.point;
  static const int terrain = engine::LayerMask::NameToLayer("Terrain");
  return object->Layer() == terrain ? CameraTraceResult::HitTerrain : CameraTraceResult::HitCameraCollision;
}

bool CMapUtil::GetMapHeight(const glm::vec3& pos, float radius, float& height) {
  height = 0.0f;
  const float startY = std::abs(pos.y) < 0.001f ? 200.0f : pos.y + 200.0f;
  const glm::vec3 origin(pos.x, startY, pos.z);
  const float distance = std::max(300.0f, startY + 100.0f);
  engine::RaycastHit hit;
  if (!CEngineUtil::RayCastWithRadius(radius, origin, {0.0f, -1.0f, 0.0f}, hit, distance, CEngineUtil::LayerMaskTerrain)) {
    return false;
  }
  height = hit.point.y;
  return true;
}

void CameraDepthOfField::EnableDepthOfField(bool enable, float distance, float range, float bokeh) {
  ++RequestCount;
  LastRequest = {enable, distance, range, bokeh};
  DynamicEffectManager::Instance().EnableDepthOfField(enable, distance, range, bokeh);
}

}  // namespace client
