#include "entity/CLinearMotor.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace client {

bool CLinearMotor::OnMove(float dt) {
  engine::Transform& transform = GetTransform();
  const glm::vec3 dest = Dest();
  const glm::vec3 position = transform.Position();
  const glm::vec3 v = dest - position;
  const float length = glm::length(v);
  const glm::vec3 dir = length < 0.001f ? glm::vec3(0.0f) : v / length;
  const float step = _HorzSpeed * dt;
  bool flying = true;
  if (std::fabs(length - step) < _Tolerance) {
    transform.SetPosition(dest);
    flying = false;
  } else {
    const glm::vec3 next = position + dir * step;
    // A step that would carry it past the destination lands on it instead. A motor already on
    // its point (no direction left, a step longer than the tolerance) lands too, or it would
    // hover there flying for ever and never report.
    if (HorizontalSqrDistance(position, next) >= HorizontalSqrDistance(position, dest)) {
      transform.SetPosition(dest);
      flying = false;
    } else {
      transform.SetPosition(next);
    }
  }
  Face(dest, dir);
  return flying;
}

}  // namespace client
