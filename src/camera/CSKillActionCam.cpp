/*
 * Swings the rig in a horizontal arc around a point ahead of a target while blending its rotation
 * towards that point. SetData must come before Start, which uses its angles and offset to work out
 * both ends of the swing. SetData also starts the clock, so time spent before Start counts. Tick
 * then places the rig from the elapsed time alone and returns false once the swing is over.
 */
#include "camera/CSKillActionCam.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/GameClock.h"
#include "core/Util.h"

namespace client {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec3 TurnAboutVertical(const glm::vec3& v, float degrees) { return glm::angleAxis(glm::radians(degrees), kUp) * v; }

}  // namespace

void CSKillActionCam::SetData(float angle, float offset, float duration, float oriAngle) {
  _CamYawAngle = angle;
  _AimingOffset = offset;
  _Duration = duration;
  _OriAngle = oriAngle;
  _BeginTime = GameClock::Now();
}

void CSKillActionCam::Start(engine::SceneObject* target) {
  engine::Transform* rig = _CameraTrans.Get();
  if (target == nullptr || rig == nullptr) return;
  const engine::Transform& t = target->GetTransform();
  const glm::vec3 targetPos = t.Position();
  rig->SetPosition(targetPos + glm::vec3(0.0f, 3.25f, 0.0f));
  rig->SetForward(t.Forward());
  rig->SetPosition(rig->Position() - rig->Forward() * 5.0f);
  // Multiplied on the left, so the tilt is about the world X axis; the position is already set and
  // does not change.
  rig->SetRotation(glm::angleAxis(glm::radians(_OriAngle), glm::vec3(1.0f, 0.0f, 0.0f)) * rig->Rotation());

  glm::vec3 forward = t.Forward();
  if (glm::length(forward) > 1e-6f) forward = glm::normalize(forward);
  _TargetPos = targetPos + forward * _AimingOffset;
  _TargetPos.y = targetPos.y;
  _CameraPos = rig->Position();
  _CameraPos.y = 0.0f;
  glm::vec3 v(_CameraPos.x - _TargetPos.x, 0.0f, _CameraPos.z - _TargetPos.z);
  // Normalizing a zero vector would give NaN.
  if (glm::length(v) > 1e-6f) _StartDir = glm::normalize(v);
  _CameraStartRotation = rig->Rotation();
  // Radius of the arc. A target at the origin facing +z with an offset of 2 puts the rig at z -5
  // and the centre at z 2, so the radius is 7.
  _TargetDistance = Util::DistanceH(_TargetPos, _CameraPos);
  const glm::vec3 end = _TargetPos + _TargetDistance * TurnAboutVertical(_StartDir, _CamYawAngle);
  const glm::vec3 endAtHeight(end.x, rig->Position().y, end.z);
  _CameraEndRotation = engine::Transform::LookRotation(_TargetPos - endAtHeight, kUp);
}

bool CSKillActionCam::Tick(float /*dt*/) {
  engine::Transform* rig = _CameraTrans.Get();
  // A swing of no length is over before it starts; dividing by it would put the rig nowhere.
  if (rig == nullptr || _Duration <= 0.0f) return false;
  const double now = GameClock::Now();
  if (now > _BeginTime + _Duration) return false;
  // Stays within 0 to 1 thanks to the test above. Begun at 10 with a duration of 2, time 11 gives
  // 0.5, so a swing of 90 degrees stands at 45.
  const float t = static_cast<float>((now - _BeginTime) / _Duration);
  glm::vec3 position = _TargetPos + _TargetDistance * TurnAboutVertical(_StartDir, _CamYawAngle * t);
  position.y = rig->Position().y;
  rig->SetPosition(position);
  rig->SetRotation(glm::slerp(_CameraStartRotation, _CameraEndRotation, t));
  return true;
}

void CSKillActionCam::OnDisable() {
  _TargetDistance = 0.0f;
  _BeginTime = 0.0;
  _AimingOffset = 0.0f;
  _CamYawAngle = 0.0f;
  // A zero duration keeps Tick returning false until SetData is called again.
  _Duration = 0.0f;
  _OriAngle = 0.0f;
}

}  // namespace client
