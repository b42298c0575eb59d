/*
 * Answers movement checks through two callbacks shared by the whole process. Until they are
 * installed, Connected says yes and Raycast says no hit, so nothing blocks movement.
 */
#include "core/MovementQueries.h"

#include <utility>

namespace client {

namespace {
struct Installed {
  MovementQueries::IsConnected isConnected;
  MovementQueries::RaycastObstacle raycast;
};
Installed& Current() {
  static Installed installed;
  return installed;
}
}  // namespace

void MovementQueries::Install(IsConnected isConnected, RaycastObstacle raycast) {
  // Both callbacks are replaced together; an empty one brings back its default answer.
  Current() = Installed{std::move(isConnected), std::move(raycast)};
}

bool MovementQueries::Connected(const glm::vec3& start, const glm::vec3& end, float& reached) {
  const Installed& installed = Current();
  // Without a callback, reached keeps the caller's value.
  return installed.isConnected ? installed.isConnected(start, end, reached) : true;
}

bool MovementQueries::Raycast(const glm::vec3& origin, const glm::vec3& direction, float length, float& hitDistance) {
  const Installed& installed = Current();
  return installed.raycast ? installed.raycast(origin, direction, length, hitDistance) : false;
}

}  // namespace client
