#include "entity/CTargetMotor.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace client {

void CTargetMotor::SetParms(float fAcc, bool stopWhenArrived) {
  if (fAcc > 0.0f) {
    _Acc = fAcc;
  }
  _StopWhenArrived = stopWhenArrived;
}

bool CTargetMotor::OnMove(float dt) {
  engine::Transform& transform = GetTransform();
  const glm::vec3 dest = Dest();
  const glm::vec3 position = transform.Position();
  const glm::vec3 v = dest - position;
  const float length = glm::length(v);
  const glm::vec3 dir = length < 0.001f ? glm::vec3(0.0f) : v / length;
  bool arrived = false;
  if (std::fabs(length - _HorzSpeed * dt) < _Tolerance) {
    transform.SetPosition(dest);
    arrived = _StopWhenArrived;
  } else {
    // The acceleration lengthens the step only; the speed itself stays.
    const float step = _Acc > 0.0f ? (_HorzSpeed + _Acc * 0.5f * dt) * dt : _HorzSpeed * dt;
    _Next = position + dir * step;
    if (HorizontalSqrDistance(position, _Next) >= HorizontalSqrDistance(position, dest)) {
      transform.SetPosition(dest);
      arrived = _StopWhenArrived;
    } else {
      transform.SetPosition(_Next);
    }
  }
  Face(dest, dir);
  return !arrived;
}

}  // namespace client
