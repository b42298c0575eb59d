// What the core helpers ask of the world about moving in a straight line: whether the navigation
// mesh connects two points (and how far along it does), and how far a ray runs before it meets a
// movement obstacle. The world layer (navigation mesh and physics) installs its answers; with none
// installed the way counts as open.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

namespace client {

class MovementQueries {
 public:
  // True when start and end are connected; otherwise `reached` is the walkable fraction (0..1).
  using IsConnected = std::function<bool(const glm::vec3& start, const glm::vec3& end, float& reached)>;
  // True when a ray from origin along the unit direction hits a movement obstacle within length;
  // `hitDistance` is then the distance to the hit.
  using RaycastObstacle =
      std::function<bool(const glm::vec3& origin, const glm::vec3& direction, float length, float& hitDistance)>;

  static void Install(IsConnected isConnected, RaycastObstacle raycast);
  static void Clear() { Install({}, {}); }

  static bool Connected(const glm::vec3& start, const glm::vec3& end, float& reached);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float length, float& hitDistance);
};

}  // namespace client
