/*
 * Keeps its object at a distance along a direction from a target, and can change that distance for
 * a while. SetParams or Start settles the direction, and LateUpdate follows with smoothing in the
 * normal state. ChangeDistance leaves that state by setting speeds and absolute end times, which
 * LateUpdate works through as fade-in, stay and fade-out before returning to normal.
 */
#include "companions/CameraFollowTarget.h"

#include <algorithm>

#include "core/GameClock.h"
#include "core/Util.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/tween/MathUtil.h"

namespace client {
namespace {

constexpr float kSmoothTime = 0.2f;
// Shorter times than this take one frame, so a zero time never divides.
constexpr float kShortestFade = 0.01f;

}  // namespace

void CameraFollowTarget::DeclareFields(engine::FieldList<CameraFollowTarget>& fields) {
  fields.Add("_UsingSceneSetting", &CameraFollowTarget::_UsingSceneSetting)
      .Add("_Target", &CameraFollowTarget::_Target)
      .Add("_OffsetDir", &CameraFollowTarget::_OffsetDir)
      .Add("_NormalDistance", &CameraFollowTarget::_NormalDistance);
}

void CameraFollowTarget::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CameraFollowTarget>("CameraFollowTarget");
    return true;
  }();
  (void)registered;
}

void CameraFollowTarget::Start() {
  const engine::Transform* target = _Target.Get();
  // With the scene setting on, the offset comes from where the object was placed relative to the
  // target and replaces the authored direction.
  if (_UsingSceneSetting && target != nullptr) _OffsetDir = GetTransform().Position() - target->Position();
  if (!Util::IsValidDir(_OffsetDir)) _OffsetDir = glm::vec3(0.0f);
}

void CameraFollowTarget::OnEnable() {
  if (const engine::Transform* target = _Target.Get()) {
    // Placed directly, without smoothing, so that enabling doesn't start with a glide from the old
    // position.
    GetTransform().SetPosition(target->Position() + _OffsetDir * _NormalDistance);
  }
}

void CameraFollowTarget::SetParams(engine::Transform* target, const glm::vec3& offset) {
  _Target = target;
  // The check works on a copy, because the unchanged offset is still needed to place the object
  // below.
  glm::vec3 dir = offset;
  float length = 0.0f;
  if (Util::IsValidDir(dir, length)) {
    _OffsetDir = dir;
    _NormalDistance = length;
  } else {
    // A zero direction cancels whatever distance is still stored, so the follow goal becomes the
    // target's own position.
    _OffsetDir = glm::vec3(0.0f);
  }
  if (target != nullptr) GetTransform().SetPosition(target->Position() + offset);
}

void CameraFollowTarget::ChangeDistance(float disFactor, float fadeInTime, float stayTime, float fadeOutTime) {
  // The factor is a percentage of the normal distance, with a floor of 1. At a normal distance of
  // 8, a factor of 50 gives 4; over a fade-in of 0.5 seconds the span of 4 makes a speed of 8 per
  // second. A factor above 100 makes the span negative, and the same formulas then move the object
  // away.
  _WantedDistance = std::max(disFactor, 1.0f) * _NormalDistance / 100.0f;
  const float dt = GetEngine().GetTime().DeltaTime();
  if (fadeInTime <= kShortestFade) fadeInTime = dt;
  if (fadeOutTime <= kShortestFade) fadeOutTime = dt;
  const float span = _NormalDistance - _WantedDistance;
  // The frame time put in for a short fade can itself be zero, so the division is still guarded.
  _FadeInSpeed = fadeInTime > 0.0f ? span / fadeInTime : 0.0f;
  _FadeOutSpeed = fadeOutTime > 0.0f ? span / fadeOutTime : 0.0f;
  const double now = GameClock::Now();
  _FadeInTime = now + fadeInTime;
  _StayTime = _FadeInTime + stayTime;
  _FadeOutTime = _StayTime + fadeOutTime;
  _InNormalState = false;
}

void CameraFollowTarget::LateUpdate() {
  const engine::Transform* target = _Target.Get();
  // The end times are absolute and keep running out while there is no target; a change that
  // expired meanwhile ends on the first frame that has one again.
  if (target == nullptr) return;
  engine::Transform& self = GetTransform();
  const float dt = GetEngine().GetTime().DeltaTime();
  if (_InNormalState) {
    _Offset = _OffsetDir * _NormalDistance;
    _WantedPos = target->Position() + _Offset;
    // The velocity is carried from frame to frame; resetting it would make the motion start from
    // rest each time.
    self.SetPosition(engine::tween::SmoothDamp(self.Position(), _WantedPos, _Velocity, kSmoothTime, dt));
    return;
  }
  const double now = GameClock::Now();
  if (now < _FadeInTime) {
    // Fades step from the object's own position, while the stay and the end are placed from the
    // target, which absorbs any error the steps have built up.
    self.SetPosition(self.Position() - _OffsetDir * _FadeInSpeed * dt);
  } else if (now < _StayTime) {
    self.SetPosition(target->Position() + _OffsetDir * _WantedDistance);
  } else if (now < _FadeOutTime) {
    self.SetPosition(self.Position() + _OffsetDir * _FadeOutSpeed * dt);
  } else {
    self.SetPosition(target->Position() + _OffsetDir * _NormalDistance);
    _InNormalState = true;
  }
}

}  // namespace client
