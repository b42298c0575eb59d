/*
 * Does nothing to the scene: a call adds one to its class's request count and overwrites the last
 * request, so earlier arguments are lost and just the newest can be read back.
 */
#include "camera/CameraWorldPlaceholders.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/scene/CEngineUtil.h"
#include "engine/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace client {

void CEnvTransparentEffectMan::RayAdjustBuildings(const glm::vec3& vStart, const glm::vec3& vDelta) {
  ++RequestCount;
  LastRequest = {vStart, vDelta};
}

void CameraDepthOfField::EnableDepthOfField(bool enable, float distance, float range, float bokeh) {
  ++RequestCount;
  LastRequest = {enable, distance, range, bokeh};
}

}  // namespace client
