/*
 * Holds one smoothed navigation path and turns a travelled distance into a position on it.
 * RecalcPathFindFollow fills a flat xyz array and a parallel array of distances from the start;
 * the lookups find the first point beyond a given distance and interpolate back from it. One
 * GetNextNavPosition overload keeps its progress in the object and clears the path on arrival,
 * while the other keeps progress with the caller and leaves the path intact, which is how
 * CalcSimplePath samples it.
 */
#include "world/CHostPathFindingInfo.h"

#include <algorithm>

#include "world/NavMeshManager.h"
#include "world/NavMeshRenderer.h"

namespace client {

glm::vec3 CHostPathFindingInfo::PathPoint(std::int32_t i) const {
  const std::size_t k = static_cast<std::size_t>(i) * 3;
  return {_SmoothPath[k], _SmoothPath[k + 1], _SmoothPath[k + 2]};
}

// Between points k - 1 and k at that distance along the path.
glm::vec3 CHostPathFindingInfo::Interpolate(std::int32_t k, float distance) const {
  const float from = _SmoothDistance[static_cast<std::size_t>(k - 1)];
  const float span = _SmoothDistance[static_cast<std::size_t>(k)] - from;
  // Two points at the same distance leave a zero span; 1 then picks the later point instead of
  // dividing by zero.
  const float f = span > 0.0f ? (distance - from) / span : 1.0f;
  const glm::vec3 a = PathPoint(k - 1), b = PathPoint(k);
  return a + (b - a) * f;
}

bool CHostPathFindingInfo::RecalcPathFindFollow(const glm::vec3& startPos, const glm::vec3& endPos, float slop) {
  NavMeshManager& nav = NavMeshManager::Instance();
  if (!nav.IsInited()) return false;
  // Goes in as the room in the arrays and is read back as the number of points.
  std::int32_t n = MAX_SMOOTH;
  if (!nav.RecalcPathFindFollow(startPos, endPos, STEP, slop, _SmoothPath, _SmoothDistance, n)) {
    _TargetPos = glm::vec3(0.0f);
    _VertCount = 0;
    _TotalDistance = 0.0f;
    return false;
  }
  _TargetPos = endPos;
  _VertCount = n;
  _TotalDistance = n > 0 ? _SmoothDistance[static_cast<std::size_t>(n - 1)] : 0.0f;
  NavMeshRenderer& renderer = NavMeshRenderer::Instance();
  if (renderer.IsLineRenderEnabled()) {
    CalcSimplePath(_SimplePath, 5.0f, 0.3f);
    renderer.DrawLine(_SimplePath);
  }
  return true;
}

void CHostPathFindingInfo::Clear() {
  _VertCount = 0;
  _TotalDistance = 0.0f;
  _DistanceCompleted = 0.0f;
}

bool CHostPathFindingInfo::GetNextNavPosition(float distanceMoved, const glm::vec3& vCurPos, std::int32_t& iPath,
                                              glm::vec3& vPos) {
  if (_VertCount == 0) {
    vPos = vCurPos;
    Clear();
    return true;
  }
  iPath = std::clamp(iPath, 0, _VertCount - 1);
  // A negative distance only asks for the point at iPath. Zero goes on and interpolates at the
  // stored progress, unlike the other overload, which answers zero with the point itself.
  if (distanceMoved < 0.0f) {
    vPos = PathPoint(iPath);
    return false;
  }
  if (_TotalDistance <= _DistanceCompleted) {
    vPos = _TargetPos;
    Clear();
    return true;
  }
  _DistanceCompleted = std::min(_DistanceCompleted + distanceMoved, _TotalDistance);
  if (_DistanceCompleted >= _TotalDistance) {
    iPath = _VertCount - 1;
    vPos = PathPoint(iPath);
    Clear();
    return true;
  }
  // Progress only grows, so the search resumes at the caller's index. With distances 0, 2 and 5
  // and 3 completed, it stops at index 2 and Interpolate gives a third of the last span.
  for (std::int32_t k = iPath; k < _VertCount; ++k) {
    if (_SmoothDistance[static_cast<std::size_t>(k)] > _DistanceCompleted) {
      iPath = k;
      break;
    }
  }
  vPos = iPath > 0 ? Interpolate(iPath, _DistanceCompleted) : PathPoint(0);
  return false;
}

bool CHostPathFindingInfo::GetNextNavPosition(float distanceMoved, std::int32_t& iPath, float& fDistanceCompleted,
                                              glm::vec3& vPos) {
  if (_VertCount == 0) {
    vPos = _TargetPos;
    return true;
  }
  iPath = std::clamp(iPath, 0, _VertCount - 1);
  if (distanceMoved <= 0.0f) {
    vPos = PathPoint(iPath);
    return false;
  }
  if (_TotalDistance <= fDistanceCompleted) {
    vPos = _TargetPos;
    return true;
  }
  fDistanceCompleted = std::min(fDistanceCompleted + distanceMoved, _TotalDistance);
  if (fDistanceCompleted >= _TotalDistance) {
    iPath = _VertCount - 1;
    vPos = PathPoint(iPath);
    return true;
  }
  for (std::int32_t k = iPath; k < _VertCount; ++k) {
    if (_SmoothDistance[static_cast<std::size_t>(k)] > fDistanceCompleted) {
      iPath = k;
      break;
    }
  }
  vPos = iPath > 0 ? Interpolate(iPath, fDistanceCompleted) : PathPoint(0);
  return false;
}

void CHostPathFindingInfo::CalcSimplePath(std::vector<glm::vec3>& simplePath, float fStepLength, float yOffset) {
  simplePath.clear();
  // The lower bound on the step keeps the number of samples down; a shorter step yields an empty
  // list.
  if (fStepLength < 0.5f || _VertCount == 0) return;
  const glm::vec3 raise(0.0f, yOffset, 0.0f);
  simplePath.push_back(PathPoint(0) + raise);
  if (!(_TotalDistance > 0.0f)) return;
  std::int32_t index = 0;
  float completed = 0.0f;
  for (;;) {
    glm::vec3 p;
    const bool end = GetNextNavPosition(fStepLength, index, completed, p);
    simplePath.push_back(p + raise);
    // The last step is cut to the path's end: a length of 12 with a step of 5 gives points at 0,
    // 5, 10 and 12.
    if (end || completed >= _TotalDistance) break;
  }
}

bool CHostPathFindingInfo::GetPointInPath(float fDistanceCompleted, glm::vec3& vPos) const {
  if (_VertCount == 0) {
    vPos = _TargetPos;
    return false;
  }
  if (fDistanceCompleted <= 0.0f) {
    vPos = PathPoint(0);
    return true;
  }
  if (fDistanceCompleted >= _TotalDistance) {
    vPos = _TargetPos;
    return true;
  }
  for (std::int32_t k = 0; k < _VertCount; ++k) {
    if (_SmoothDistance[static_cast<std::size_t>(k)] > fDistanceCompleted) {
      // Nothing precedes point 0 to interpolate from, so the start is returned with false.
      if (k == 0) break;
      vPos = Interpolate(k, fDistanceCompleted);
      return true;
    }
  }
  vPos = PathPoint(0);
  return false;
}

}  // namespace client
