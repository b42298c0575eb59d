#include "world/PolygonFunc.h"

#include <cstddef>

namespace client {

namespace {

glm::vec2 Plane(const glm::vec3& corner) { return {corner.x, corner.z}; }
glm::vec2 Plane(const glm::vec2& corner) { return corner; }

// Whether edge i (corner i to corner i + 1, wrapping) crosses the ray from the point towards +x.
template <class Corner>
int IsCrossLine(float ptX, float ptZ, std::span<const Corner> corners, std::size_t i) {
  const std::size_t n = corners.size();
  const glm::vec2 a = Plane(corners[i]), b = Plane(corners[(i + 1) % n]);
  if (a.x < ptX && b.x < ptX) return 0;
  if ((a.y > ptZ && b.y > ptZ) || (a.y < ptZ && b.y < ptZ)) return 0;
  if (a.y == b.y) return 0;
  if (ptZ == a.y) {
    // The ray passes through this edge's first corner: the edge before it has counted it already
    // where the outline passes through there, so this one counts only where the outline touches.
    bool found = false;
    for (std::size_t step = 1; step < n && !found; ++step) {
      const glm::vec2 c = Plane(corners[(i + n - step) % n]);
      if (c.y == a.y) continue;
      found = true;
      if ((c.y - ptZ) * (b.y - ptZ) < 0) return 0;
    }
    if (!found) return 0;
  }
  const float crossX = a.x + (ptZ - a.y) / (b.y - a.y) * (b.x - a.x);
  return crossX > ptX ? 1 : 0;
}

template <class Corner>
bool InPolygon(float ptX, float ptZ, std::span<const Corner> corners) {
  if (corners.size() < 3) return false;
  int crossings = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) crossings += IsCrossLine(ptX, ptZ, corners, i);
  return crossings % 2 == 1;
}

template <class Corner>
bool InPolygon2(float ptX, float ptZ, std::span<const Corner> corners) {
  if (corners.size() < 3) return false;
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const glm::vec2 a = Plane(corners[i]), b = Plane(corners[j]);
    const bool straddles = (a.y < ptZ && ptZ <= b.y) || (b.y < ptZ && ptZ <= a.y);
    if (straddles && (a.x <= ptX || b.x <= ptX)) {
      if (a.x + (ptZ - a.y) / (b.y - a.y) * (b.x - a.x) < ptX) inside = !inside;
    }
  }
  return inside;
}

}  // namespace

bool PolygonFunc::IsInPolygon(float ptX, float ptZ, std::span<const glm::vec3> corners) {
  return InPolygon(ptX, ptZ, corners);
}
bool PolygonFunc::IsInPolygon(float ptX, float ptZ, std::span<const glm::vec2> corners) {
  return InPolygon(ptX, ptZ, corners);
}
bool PolygonFunc::IsInPolygon2(float ptX, float ptZ, std::span<const glm::vec3> corners) {
  return InPolygon2(ptX, ptZ, corners);
}
bool PolygonFunc::IsInPolygon2(float ptX, float ptZ, std::span<const glm::vec2> corners) {
  return InPolygon2(ptX, ptZ, corners);
}

}  // namespace client
