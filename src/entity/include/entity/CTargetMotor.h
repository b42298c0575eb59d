// A homing flight with an optional acceleration. Without stop-when-arrived it never arrives: it
// stays on its target and follows it until destroyed (a buff orb circling a hero).
#pragma once

#include "entity/CMotor.h"

namespace client {

class CTargetMotor : public CMotor {
 public:
  // The acceleration changes only when `fAcc` is positive.
  void SetParms(float fAcc, bool stopWhenArrived);
  float Acc() const { return _Acc; }

 protected:
  bool OnMove(float dt) override;

 private:
  float _Acc = 0.0f;
  glm::vec3 _Next{0.0f};
  bool _StopWhenArrived = false;
};

}  // namespace client
