// The ground-plane arithmetic and the obstacle probes every movement behaviour uses.
#pragma once

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "world/NavMeshManager.h"

namespace client::behaviour {

// How far above its feet an entity looks for obstacles.
inline constexpr glm::vec3 kRaise(0.0f, 0.6f, 0.0f);

inline glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  return v;
}

inline float SqrH(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

inline bool WallAhead(const glm::vec3& from, const glm::vec3& dir, float distance = CEngineUtil::TraceForwardDistance) {
  return engine::Physics::Raycast(from, dir, distance, CEngineUtil::LayerMaskMovementObstacle);
}

inline bool NpcAhead(const glm::vec3& from, const glm::vec3& dir, engine::RaycastHit& hit) {
  return engine::Physics::SphereCast(from, Main::HostPlayerRadius, dir, hit, CEngineUtil::TraceForwardDistance,
                                     CEngineUtil::LayerMaskNPC);
}

// The nearest walkable point to `want`, pushed back towards it by at most 0.2.
inline bool NearestPushedBack(const glm::vec3& want, glm::vec3& q) {
  if (!NavMeshManager::HasInstance() || !NavMeshManager::Instance().GetNearestValidPosition(want, q, 1.0f)) return false;
  const glm::vec3 e = Flat(want - q);
  const float len = glm::length(e);
  if (len >= 0.01f) q += e / len * std::min(len, 0.2f);
  return true;
}

}  // namespace client::behaviour
