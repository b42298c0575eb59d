/*
 * Places the object from the start point and the elapsed time, not from its last position, so
 * errors do not add up over frames. The base OnStart must run first, since it sets the _LifeTime
 * from which both velocities follow.
 */
#include "entity/CParabolicMotor.h"

#include <glm/geometric.hpp>

namespace client {

void CParabolicMotor::SetParams(float fGravity, float curveHeight) {
  (void)curveHeight;
  _Gravity = fGravity;
}

void CParabolicMotor::OnStart() {
  CMotor::OnStart();
  const float total = _LifeTime;
  const glm::vec3 d = Dest() - _StartPos;
  const glm::vec3 horizontal(d.x, 0.0f, d.z);
  const float horizontalLength = glm::length(horizontal);
  // A flight without time or ground to cover stays where it starts and lands on the next frame.
  if (total <= 0.0f || horizontalLength <= 0.0f) {
    _HorzVelocity = glm::vec3(0.0f);
    _VertVelocity = 0.0f;
  } else {
    _HorzVelocity = horizontal / horizontalLength * (horizontalLength / total);
    // Chosen so that the height gained after the full time is d.y: with d.y 4, time 2 and gravity
    // 10 it is 2 + 10 = 12, and 12 * 2 - 10 * 4 / 2 = 4.
    _VertVelocity = d.y / total + total * _Gravity * 0.5f;
  }
  _ElapsedTime = 0.0f;
}

bool CParabolicMotor::OnMove(float dt) {
  if (_IsArrived) {
    return false;
  }
  _ElapsedTime += dt;
  const float t = _ElapsedTime;
  // CMotor::Update has already taken dt off _LifeTime, so this is the time left.
  if (_LifeTime <= 0.0f) {
    _IsArrived = true;
    return false;
  }
  GetTransform().SetPosition(_StartPos + _HorzVelocity * t +
                             glm::vec3(0.0f, _VertVelocity * t - _Gravity * t * t * 0.5f, 0.0f));
  return true;
}

}  // namespace client
