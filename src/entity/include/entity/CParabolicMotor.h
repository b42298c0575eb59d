// A ballistic arc that meets the destination height when the life time runs out.
#pragma once

#include "entity/CMotor.h"

namespace client {

class CParabolicMotor : public CMotor {
 public:
  // The curve height is accepted for the scripts' sake; the arc follows from gravity and time.
  void SetParams(float fGravity, float curveHeight);

 protected:
  void OnStart() override;
  bool OnMove(float dt) override;

 private:
  float _Gravity = 0.0f;
  glm::vec3 _HorzVelocity{0.0f};
  float _VertVelocity = 0.0f;
  float _ElapsedTime = 0.0f;
};

}  // namespace client
