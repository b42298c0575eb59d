/*
 * Flies straight at the destination, which may move, and lands once a step ends within _Tolerance
 * or would pass it.
 */
#include "entity/CLinearMotor.h"

#include <cmath>

namespace client {

bool CLinearMotor::OnMove(float dt) {
  const Aim aim = AimAtDest();
  const float step = _HorzSpeed * dt;
  bool flying = false;
  if (std::fabs(aim.length - step) < _Tolerance) {
    GetTransform().SetPosition(aim.dest);
  } else {
    flying = !StepOrLand(aim, step);
  }
  Face(aim.dest, aim.dir);
  return flying;
}

}  // namespace client
