/*
 * Flies in three stages: a climb to 2 units above the start, a short wait, then a homing flight
 * whose velocity bends from a fixed starting one to one aimed at the destination. The base OnStart
 * runs first because it resets the arrival flag, and its _LifeTime is then replaced. OnMove
 * returns true while the flight goes on; false lets CMotor::Update check for arrival.
 */
#include "entity/CMutantBezierMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Engine.h"

namespace client {

void CMutantBezierMotor::OnStart() {
  CMotor::OnStart();
  _Trans = &GetTransform();
  _StepState = StepState::Rising;
  _Snapped = false;
  const glm::vec3 dest = Dest();
  _SqrDistance = HorizontalSqrDistance(_StartPos, dest);
  const float distance = std::sqrt(_SqrDistance);
  // Time to cover the distance from rest at constant acceleration: 25 units at 2 give sqrt(50 / 2)
  // = 5 seconds.
  const float total = std::sqrt(2.0f * distance / _Acceleration);
  _LifeTime = _RealLeftTime = _TotalTime = total;
  _StartTime = GetEngine().GetTime().TimeSinceStart();
  _RasingDest = _StartPos.y + 2.0f;
  if (!(total > 0.0f) || !std::isfinite(total)) {
    // Start and destination share a place: the speeds below would be 0/0, so it lands at once.
    _Trans->SetPosition(dest);
    _StepState = StepState::FlyToTarget;
    _LifeTime = _RealLeftTime = 0.0f;
    _Speed = _StartSpeed = glm::vec3(0.0f);
    _LinearSpeed = _MaxSpeed = 0.0f;
    _Snapped = true;
    return;
  }
  const glm::vec3 towards = dest - _StartPos;
  const glm::vec3 n = glm::length(towards) > 0.0f ? glm::normalize(towards) : glm::vec3(0.0f);
  _MaxSpeed = std::max(total * _Acceleration, 20.0f);
  _Speed = _StartSpeed = glm::vec3(n.x, distance * 0.4f / (total * 0.5f), n.z);
  _LinearSpeed = glm::length(_Speed);
}

bool CMutantBezierMotor::OnMove(float dt) {
  if (_Snapped) {
    return false;
  }
  switch (_StepState) {
    case StepState::Rising: {
      glm::vec3 position = _Trans->Position();
      position.y += 5.0f * dt;
      _Trans->SetPosition(position);
      if (position.y > _RasingDest) {
        _StepState = StepState::Wating;
      }
      return true;
    }
    case StepState::Wating:
      // Counted from the start of the flight, not from the top: 2 units at 5 a second take 0.4
      // seconds, leaving about 0.1 to wait.
      if (GetEngine().GetTime().TimeSinceStart() - _StartTime > 0.5f) {
        _StepState = StepState::FlyToTarget;
      }
      return true;
    case StepState::FlyToTarget:
      return FlyToTarget(dt);
  }
  return true;
}

bool CMutantBezierMotor::FlyToTarget(float dt) {
  const glm::vec3 dest = Dest();
  const glm::vec3 position = _Trans->Position();
  // This clock runs only in the homing stage, so p starts near 0 however long the climb and the
  // wait took.
  _RealLeftTime = std::max(0.0f, _RealLeftTime - dt);
  _LinearSpeed = std::min(_LinearSpeed + _Acceleration * dt, _MaxSpeed);
  const float p = 1.0f - _RealLeftTime / _TotalTime;
  const glm::vec3 towards = dest - position;
  const glm::vec3 aim = glm::length(towards) > 0.0f ? glm::normalize(towards) * _LinearSpeed : glm::vec3(0.0f);
  _Speed = glm::mix(_StartSpeed, aim, std::clamp(p, 0.0f, 1.0f));
  const float speedLength = glm::length(_Speed);
  const glm::vec3 heading = speedLength > 0.0f ? _Speed / speedLength : glm::vec3(0.0f);
  const glm::vec3 next = position + heading * _LinearSpeed * dt;
  // A negative dot product means the next step would leave the destination behind. It counts only
  // in the second half, as the starting velocity may still point away from the destination early
  // on.
  if (glm::dot(_Speed, dest - next) < 0.0f && p > 0.5f) {
    _Trans->SetPosition(dest);
    return false;
  }
  const glm::vec3 moved = position + _Speed * dt;
  _Trans->SetPosition(moved);
  _SqrDistance = HorizontalSqrDistance(moved, dest);
  return _SqrDistance >= _Tolerance * _Tolerance;
}

}  // namespace client
