// The host player's one current path: smoothed points with the path length up to each, computed
// once per move order, from which the move behaviour takes its next position every frame by the
// distance walked, with no native call per frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Singleton.h"

namespace client {

class CHostPathFindingInfo : public Singleton<CHostPathFindingInfo> {
 public:
  static constexpr std::int32_t MAX_SMOOTH = 4096;
  static constexpr float STEP = 0.5f;

  // A new path from start to end on the current map; false (and no path) when none is found.
  bool RecalcPathFindFollow(const glm::vec3& startPos, const glm::vec3& endPos, float slop);
  // Walks distanceMoved further; true when the path is finished (vPos then the last point, or
  // vCurPos when there is no path).
  bool GetNextNavPosition(float distanceMoved, const glm::vec3& vCurPos, std::int32_t& iPath, glm::vec3& vPos);
  // The same on the caller's own completed distance, leaving the path as it is.
  bool GetNextNavPosition(float distanceMoved, std::int32_t& iPath, float& fDistanceCompleted, glm::vec3& vPos);
  // Path points every fStepLength metres, raised by yOffset (the debug line).
  void CalcSimplePath(std::vector<glm::vec3>& simplePath, float fStepLength, float yOffset);
  bool GetPointInPath(float fDistanceCompleted, glm::vec3& vPos) const;

  bool IsNavigating() const { return _TotalDistance > 0.0f && _DistanceCompleted < _TotalDistance; }
  void Clear();

  float TotalDistance() const { return _TotalDistance; }
  float DistanceCompleted() const { return _DistanceCompleted; }
  const glm::vec3& TargetPos() const { return _TargetPos; }
  std::int32_t VertCount() const { return _VertCount; }
  glm::vec3 PathPoint(std::int32_t i) const;

 private:
  glm::vec3 Interpolate(std::int32_t k, float distance) const;

  glm::vec3 _TargetPos{0.0f};
  std::array<float, static_cast<std::size_t>(MAX_SMOOTH) * 3> _SmoothPath{};
  std::array<float, MAX_SMOOTH> _SmoothDistance{};
  std::int32_t _VertCount = 0;
  float _TotalDistance = 0.0f;
  float _DistanceCompleted = 0.0f;
  std::vector<glm::vec3> _SimplePath;  // reused by the debug line
};

}  // namespace client
