// The scripts' reachability questions, answered with the navigation mesh and physics rays against
// blocking geometry, and the current map's footstep grid that the footstep sounds read.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "world/FootstepFile.h"

namespace client {

class PathFindingManager : public Singleton<PathFindingManager> {
 public:
  // Loads <ResPath>/Maps/<name> when the name changed; a missing file leaves no grid. Always true.
  bool Init(const std::string& footstepRegionFileName);
  void Clear();
  // The ground material id under (pos.x, pos.z); false without a grid.
  bool GetFootStepID(const glm::vec3& pos, std::int32_t& footstep_id) const;

  // A ray from 50 m above the point straight down, 100 m long, meets a blocking collider.
  static bool IsInObstacle(const glm::vec3& pos);
  static bool IsInObstacle(float x, float y, float z) { return IsInObstacle(glm::vec3(x, y, z)); }

  // A path leads to within 1 m of the end and neither the start nor a path point stands in an
  // obstacle; true while no mesh is loaded.
  bool CanNavigateTo(const glm::vec3& startPos, const glm::vec3& endPos, const glm::vec3& polyPickExt,
                     float stepSize);
  // A ray from start towards end meets a blocking collider (never for points 0.1 m apart or less).
  static bool IsCollideWithBlockable(const glm::vec3& startPos, const glm::vec3& endPos);
  // No blocking collider between the points and, with a mesh loaded, a straight walk on it.
  bool IsConnected(const glm::vec3& startPos, const glm::vec3& endPos);
  // As above; when not connected, hitPos is the first blocked point on the segment at ground height.
  bool IsConnected(const glm::vec3& startPos, const glm::vec3& endPos, glm::vec3& hitPos);
  // The start when the straight line is open, else the first path point with a straight walk to the end.
  bool FindFirstConnectedPoint(const glm::vec3& startPos, const glm::vec3& endPos, const glm::vec3& polyPickExt,
                               float stepSize, glm::vec3& selectPoint);

  // Gives the core's straight-move questions (the charge distance) the mesh walk and the
  // movement-obstacle ray.
  static void InstallMovementQueries();

  const std::string& FootStepFileName() const { return _FootStepFileName; }
  const FootstepFile& FootStepRegionFile() const { return _FootStepRegionFile; }

 private:
  // The blocking ray from start towards end, as long as the distance between them.
  static bool BlockableRay(const glm::vec3& startPos, const glm::vec3& endPos, float length, float& hitDistance);

  FootstepFile _FootStepRegionFile;
  std::string _FootStepFileName;
};

}  // namespace client
