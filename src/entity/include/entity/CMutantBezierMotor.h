// Rise, wait and strike: the object rises 2 units, hangs until half a second after the launch,
// then accelerates from its start velocity onto the destination, snapping onto it once it would
// pass it in the second half of the strike.
#pragma once

#include "entity/CMotor.h"

namespace client {

class CMutantBezierMotor : public CMotor {
 public:
  enum class StepState : int { Rising = 0, Wating = 1, FlyToTarget = 2 };

  void SetParms(float fAcc) { _Acceleration = fAcc; }
  StepState State() const { return _StepState; }

 protected:
  void OnStart() override;
  bool OnMove(float dt) override;

 private:
  bool FlyToTarget(float dt);

  engine::Transform* _Trans = nullptr;
  StepState _StepState = StepState::Rising;
  float _Acceleration = 20.0f;
  float _StartTime = 0.0f;
  float _RealLeftTime = 0.0f;
  float _TotalTime = 1.0f;
  float _RasingDest = 0.0f;
  float _LinearSpeed = 0.0f;
  float _SqrDistance = 0.0f;
  float _MaxSpeed = 0.0f;
  glm::vec3 _Speed{0.0f};
  glm::vec3 _StartSpeed{0.0f};
  bool _Snapped = false;  // start and destination coincide: nothing to fly
};

}  // namespace client
