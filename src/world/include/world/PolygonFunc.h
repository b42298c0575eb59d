// Point-in-polygon tests on the ground plane: a point (x, z) against polygon corners given as
// 3-D points (their x and z) or 2-D points (their x and y). Fewer than 3 corners hold no point.
#pragma once

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

class PolygonFunc {
 public:
  // The crossing count of a ray towards +x, each edge counted by its own rule, so a ray through a
  // corner counts once where the outline passes through and twice where it only touches.
  static bool IsInPolygon(float ptX, float ptZ, std::span<const glm::vec3> corners);
  static bool IsInPolygon(float ptX, float ptZ, std::span<const glm::vec2> corners);
  // The even-odd crossing test of the edges that straddle the point's z.
  static bool IsInPolygon2(float ptX, float ptZ, std::span<const glm::vec3> corners);
  static bool IsInPolygon2(float ptX, float ptZ, std::span<const glm::vec2> corners);
};

}  // namespace client
