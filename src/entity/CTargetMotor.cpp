/*
 * Flies at the destination and, unless told to stop there, goes on following it.
 */
#include "entity/CTargetMotor.h"

#include <cmath>

namespace client {

void CTargetMotor::SetParms(float fAcc, bool stopWhenArrived) {
  // A value of zero or less keeps the earlier acceleration.
  if (fAcc > 0.0f) {
    _Acc = fAcc;
  }
  _StopWhenArrived = stopWhenArrived;
}

bool CTargetMotor::OnMove(float dt) {
  const Aim aim = AimAtDest();
  bool reached = true;
  if (std::fabs(aim.length - _HorzSpeed * dt) < _Tolerance) {
    GetTransform().SetPosition(aim.dest);
  } else {
    // The acceleration lengthens the step only; the speed itself stays.
    const float step = _Acc > 0.0f ? (_HorzSpeed + _Acc * 0.5f * dt) * dt : _HorzSpeed * dt;
    reached = StepOrLand(aim, step, &_Next);
  }
  Face(aim.dest, aim.dir);
  // Without _StopWhenArrived this stays true, so CMotor::Update never reaches its arrival check or
  // the callback.
  return !(reached && _StopWhenArrived);
}

}  // namespace client
