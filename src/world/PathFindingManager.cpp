/*
 * Answers movement questions: whether a spot is covered by blocking geometry, whether a straight
 * line is free, and whether a goal can be reached over the navigation mesh. The IsConnected pair
 * casts a physics ray first and asks the mesh second, and an uninitialised mesh counts as no
 * obstacle. Path searches write their waypoints to a buffer obtained from NavMeshManager, three
 * floats per point. A footstep grid, loaded by Init and independent of the rest, maps positions to
 * ground ids.
 */
#include "world/PathFindingManager.h"

#include <glm/geometric.hpp>

#include "core/MovementQueries.h"
#include "core/scene/CEngineUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "world/NavMeshManager.h"

namespace client {

namespace {

constexpr float kPathSlop = 0.1f;

float DistanceXZSquared(const glm::vec3& a, const glm::vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return dx * dx + dz * dz;
}

// Replaces only the height, so a point interpolated between two others lands on the terrain
// instead of on the straight line between them.
glm::vec3 OnGround(glm::vec3 p) {
  p.y = CEngineUtil::GetMapHeight(p, 0.0f);
  return p;
}

}  // namespace

// ---- Footstep grid ----

bool PathFindingManager::Init(const std::string& footstepRegionFileName) {
  // The same name again skips the load. The name is stored whatever the load gave, so Clear, which
  // empties it, is what lets the same file be read again.
  if (footstepRegionFileName != _FootStepFileName) {
    // A missing or bad file leaves no grid (logged by the reader); the map still loads.
    _FootStepRegionFile.Load(footstepRegionFileName);
    _FootStepFileName = footstepRegionFileName;
  }
  return true;
}

void PathFindingManager::Clear() {
  _FootStepRegionFile.Clear();
  _FootStepFileName.clear();
}

bool PathFindingManager::GetFootStepID(const glm::vec3& pos, std::int32_t& footstep_id) const {
  // footstep_id is written whether or not the lookup succeeds; it holds kNoGround if the lookup
  // leaves id untouched.
  std::uint8_t id = FootstepFile::kNoGround;
  const bool found = _FootStepRegionFile.FootstepID(pos.x, pos.z, id);
  footstep_id = id;
  return found;
}

// ---- Rays against blocking geometry ----

bool PathFindingManager::IsInObstacle(const glm::vec3& pos) {
  // The ray starts 50 above the point and runs 100 down, so for y = 10 it covers 60 to -40.
  // Blocking geometry overhead counts as well as geometry below.
  engine::RaycastHit hit;
  return engine::Physics::Raycast({pos.x, pos.y + 50.0f, pos.z}, {0.0f, -1.0f, 0.0f}, hit, 100.0f,
                                  CEngineUtil::LayerMaskBlockable);
}

// length must be the distance between the two points and above zero, since it turns their
// difference into a unit direction; the callers check this first. hitDistance is written only on a
// hit.
bool PathFindingManager::BlockableRay(const glm::vec3& startPos, const glm::vec3& endPos, float length,
                                      float& hitDistance) {
  engine::RaycastHit hit;
  if (!CEngineUtil::RayCastWithRadius(0.0f, startPos, (endPos - startPos) / length, hit, length,
                                      CEngineUtil::LayerMaskBlockable)) {
    return false;
  }
  hitDistance = hit.distance;
  return true;
}

bool PathFindingManager::IsCollideWithBlockable(const glm::vec3& startPos, const glm::vec3& endPos) {
  const glm::vec3 delta = endPos - startPos;
  // The limit is squared: 0.01 stands for a distance of 0.1, the same cut-off IsConnected uses
  // before it casts its ray.
  if (glm::dot(delta, delta) <= 0.01f) return false;
  float hitDistance = 0.0f;
  return BlockableRay(startPos, endPos, glm::length(delta), hitDistance);
}

// The callbacks capture nothing, so they do not depend on the lifetime of a manager object. Their
// ray uses LayerMaskMovementObstacle, not the LayerMaskBlockable of the other rays here.
void PathFindingManager::InstallMovementQueries() {
  MovementQueries::Install(
      [](const glm::vec3& start, const glm::vec3& end, float& reached) {
        return NavMeshManager::Instance().IsConnected(start, end, reached);
      },
      [](const glm::vec3& origin, const glm::vec3& direction, float length, float& hitDistance) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, hit, length, CEngineUtil::LayerMaskMovementObstacle)) {
          return false;
        }
        hitDistance = hit.distance;
        return true;
      });
}

// ---- Reachability ----

bool PathFindingManager::CanNavigateTo(const glm::vec3& startPos, const glm::vec3& endPos,
                                       const glm::vec3& polyPickExt, float stepSize) {
  NavMeshManager& nav = NavMeshManager::Instance();
  if (!nav.IsInited()) return true;
  // The buffer is not owned here, so its points must be used up before another search fills it.
  const std::span<float> points = NavMeshManager::TempAllPoints();
  std::int32_t count = 0;
  if (!nav.GetWayPointsAtCurrentMap(startPos, endPos, polyPickExt, stepSize, kPathSlop, points, count) || count < 1) {
    return false;
  }
  const auto point = [&](std::int32_t i) {
    const std::size_t k = static_cast<std::size_t>(i) * 3;
    return glm::vec3(points[k], points[k + 1], points[k + 2]);
  };
  // A path can end short of the goal. Height is ignored and the limit is squared: a last point 1.5
  // away in x gives 2.25 and fails.
  if (DistanceXZSquared(point(count - 1), endPos) > 1.0f) return false;
  if (IsInObstacle(startPos)) return false;
  for (std::int32_t i = 0; i < count; ++i)
    if (IsInObstacle(point(i))) return false;
  return true;
}

bool PathFindingManager::IsConnected(const glm::vec3& startPos, const glm::vec3& endPos) {
  const float length = glm::length(endPos - startPos);
  float hitDistance = 0.0f;
  if (length > 0.1f && BlockableRay(startPos, endPos, length, hitDistance)) return false;
  NavMeshManager& nav = NavMeshManager::Instance();
  return !nav.IsInited() || nav.IsConnected(startPos, endPos);
}

bool PathFindingManager::IsConnected(const glm::vec3& startPos, const glm::vec3& endPos, glm::vec3& hitPos) {
  hitPos = startPos;
  const float length = glm::length(endPos - startPos);
  float hitDistance = 0.0f;
  if (length > 0.1f && BlockableRay(startPos, endPos, length, hitDistance)) {
    // Turns the hit distance into a fraction of the way: a hit at 4 on a line of length 10 gives
    // the point 0.4 along, set to ground height.
    hitPos = OnGround(startPos + (endPos - startPos) * (hitDistance / length));
    return false;
  }
  NavMeshManager& nav = NavMeshManager::Instance();
  // t stays 0 when the start itself is off the mesh: the blocked point is then the start.
  float t = 0.0f;
  if (!nav.IsInited() || nav.IsConnected(startPos, endPos, t)) return true;
  hitPos = OnGround(startPos + (endPos - startPos) * t);
  return false;
}

// Looks for a place from which endPos can be reached in a straight line, trying the start itself
// before the waypoints. On failure selectPoint is endPos, so the return value has to be checked.
bool PathFindingManager::FindFirstConnectedPoint(const glm::vec3& startPos, const glm::vec3& endPos,
                                                 const glm::vec3& polyPickExt, float stepSize,
                                                 glm::vec3& selectPoint) {
  selectPoint = endPos;
  if (IsConnected(startPos, endPos)) {
    selectPoint = startPos;
    return true;
  }
  NavMeshManager& nav = NavMeshManager::Instance();
  if (!nav.IsInited()) return false;
  const std::span<float> points = NavMeshManager::TempAllPoints();
  std::int32_t count = 0;
  if (!nav.GetWayPointsAtCurrentMap(startPos, endPos, polyPickExt, stepSize, kPathSlop, points, count) || count < 1) {
    return false;
  }
  const float length = glm::length(endPos - startPos);
  float hitDistance = 0.0f;
  if (length > 0.1f && BlockableRay(startPos, endPos, length, hitDistance)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) * 3;
    const glm::vec3 p = OnGround({points[k], points[k + 1], points[k + 2]});
    // Only the mesh is asked here, without a ray. Waypoints run from start to goal, so the first
    // match is the earliest one on the path.
    if (nav.IsConnected(p, endPos)) {
      selectPoint = p;
      return true;
    }
  }
  return false;
}

}  // namespace client
