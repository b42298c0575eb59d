// Turning, dashing, following, being pulled and walking by joystick.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/vector_angle.hpp>

#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "BehaviorGeometry.h"
#include "entity/Behaviors.h"
#include "entity/ObjectBehaviour.h"
#include "world/NavMeshManager.h"

namespace client {
namespace {

using namespace behaviour;

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Without a current engine the clock reads 0, so code that compares times with it must cope with
// that value.
float Now() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetTime().TimeSinceStart() : 0.0f;
}

// The horizontal unit direction, or `fallback` when shorter than 0.02.
glm::vec3 DirH(const glm::vec3& v, const glm::vec3& fallback) {
  const glm::vec3 f = Flat(v);
  const float len = glm::length(f);
  return len < 0.02f ? fallback : f / len;
}

// A zero vector comes back as it is instead of being divided by zero, so callers test the length
// of the result before using it as a direction.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float len = glm::length(v);
  return len > 0.0f ? v / len : v;
}

// The spherical interpolation of two directions, lengths blended too.
glm::vec3 SlerpVectors(const glm::vec3& a, const glm::vec3& b, float t) {
  // Direction and length are blended apart: the unit vectors are rotated, the lengths mixed
  // linearly. From length 2 to length 4 over 90 degrees, t = 0.5 gives length 3 at 45 degrees. A
  // near-zero input has no direction to rotate, so it falls back to a straight blend.
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const glm::vec3 ua = a / la, ub = b / lb;
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN; the
  // clamp prevents that.
  const float cosAngle = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  glm::vec3 dir;
  if (angle < 1e-5f) {
    dir = ua;
  } else {
    glm::vec3 axis = glm::cross(ua, ub);
    if (glm::length(axis) < 1e-6f) {
      // Opposite directions: turn about any axis across them, the vertical first.
      axis = std::abs(ua.y) < 0.99f ? kUp : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    dir = glm::angleAxis(angle * t, glm::normalize(axis)) * ua;
  }
  return dir * (la + (lb - la) * t);
}

// The turn is multiplied on the right, so it is about the up axis of q itself, which is the
// world's up axis only while q is upright.
glm::quat TurnAboutUp(const glm::quat& q, float degrees) { return q * glm::angleAxis(glm::radians(degrees), kUp); }

// Also false when there is no NavMeshManager instance, so callers then treat the position as not
// walkable.
bool NavValid(const glm::vec3& p, float within) {
  return NavMeshManager::HasInstance() && NavMeshManager::Instance().IsValidPositionStrict(p, false, within);
}

// The remainder lies between -180 and 180, so angles on both sides of the wrap compare as close:
// 350 and 10 give 20, not 340.
float WrappedDelta(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// The joystick walk that the joystick's drag-end slot names, so that it can be emptied when that
// walk goes away before the stick is released.
JoyStickBehavior* slotHolder = nullptr;

}  // namespace

// ---- Turn ----

void TurnBehavior::SetData(const glm::vec3& dir, float speed, LuaFunctionPtr cb, bool continued, float continued_angle) {
  // A continued turn goes by a signed angle, which may exceed half a circle, and ignores dir. A
  // plain turn goes to dir, and when dir has no usable horizontal part it keeps the present facing
  // with a zero duration.
  engine::Transform* owner = _Owner.Get();
  Component();
  const glm::vec3 fwd = owner != nullptr ? owner->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::quat rot = owner != nullptr ? owner->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 d = Flat(dir);
  const bool hasDir = glm::length(d) >= 0.02f;
  if (hasDir) d = glm::normalize(d);
  _StartDir = Flat(fwd);
  _Continue = continued;
  // Speed is in degrees per second and divides the angle below, so zero, tiny and negative values
  // are replaced.
  if (speed < 0.00001f) speed = 300.0f;
  if (continued) {
    // The angle is cut into 60 degree steps because a slerp between two rotations takes the
    // shorter arc and could not show a long turn. The remainder goes first: 150 degrees gives
    // _StepTime 2 and _LastAngle 30, so the turn runs 30, 60, 60. fmod keeps the sign, so -150
    // starts with -30.
    _StepTime = static_cast<int>(std::abs(continued_angle / 60.0f));
    _LastAngle = std::fmod(continued_angle, 60.0f);
    _ContinueAngle = continued_angle;
    _TurnDirect = continued_angle > 0.0001f;
    _StartRotation = rot;
    _TargetRotation = TurnAboutUp(rot, _LastAngle);
    _TotalTime = std::abs(continued_angle / speed);
    _DestDir = glm::angleAxis(glm::radians(continued_angle), kUp) * fwd;
  } else if (hasDir) {
    _DestDir = d;
    const glm::vec3 start = SafeNormalize(_StartDir);
    // The time follows from the angle between the two directions: 90 degrees at speed 300 takes
    // 0.3 seconds.
    _TotalTime = glm::degrees(std::acos(std::clamp(glm::dot(start, d), -1.0f, 1.0f))) / speed;
  } else {
    _DestDir = _StartDir;
    _TotalTime = 0.0f;
  }
  _TimePassed = 0.0f;
  _TimeStepPassed = 0.0f;
  ReplaceCallback(std::move(cb));
}

bool TurnBehavior::Tick(float dt) {
  engine::Transform* owner = _Owner.Get();
  if (owner == nullptr) return true;
  _TimePassed += dt;
  // The total clock ends the turn whatever stepping is left, and the facing is then set to
  // _DestDir outright, so no rounding error remains.
  if (_TotalTime < _TimePassed) {
    if (glm::length(_DestDir) > 1e-6f) owner->SetForward(_DestDir);
    RealOnFinish(BEHAVIOR_RETCODE::Success, glm::vec3(0.0f));
    return true;
  }
  if (!_Continue) {
    const float t = _TotalTime > 0.0f ? std::clamp(_TimePassed / _TotalTime, 0.0f, 1.0f) : 1.0f;
    // Interpolating from the stored start, not from the current facing, ties the pose to elapsed
    // time alone and keeps frame errors from adding up.
    const glm::vec3 f = SlerpVectors(_StartDir, _DestDir, t);
    if (glm::length(f) > 1e-6f) owner->SetForward(f);
    return false;
  }
  _TimeStepPassed += dt;
  const glm::vec3 now = owner->EulerAngles();
  const glm::vec3 target = engine::Transform::QuatToEuler(_TargetRotation);
  // Euler angles are compared with wrapping, since the same pose can read as just under 360 on one
  // side and 0 on the other.
  const bool atTarget =
      WrappedDelta(now.x, target.x) < 0.0001f && WrappedDelta(now.y, target.y) < 0.0001f && WrappedDelta(now.z, target.z) < 0.0001f;
  // The finished step hands over to the next: the new one starts at the current rotation with its
  // own clock at zero. This call only prepares it; rotation goes on with the next Tick.
  if (atTarget && _StepTime > 0) {
    --_StepTime;
    _StartRotation = owner->Rotation();
    const float s = _TurnDirect ? 60.0f : -60.0f;
    _TargetRotation = TurnAboutUp(_StartRotation, s);
    _LastAngle = s;
    _TimeStepPassed = 0.0f;
    return false;
  }
  // Each step gets the part of the total time that matches its angle. For 150 degrees in 0.5
  // seconds, the 30 degree step takes 0.1 and a 60 degree step 0.2. Both angles have the same
  // sign, so the share is positive for left and right turns alike.
  const float share = _ContinueAngle != 0.0f ? _LastAngle / _ContinueAngle * _TotalTime : 0.0f;
  const float t = share > 0.0f ? std::clamp(_TimeStepPassed / share, 0.0f, 1.0f) : 1.0f;
  // The step's end is set exactly, so that the next frame sees the step as done.
  owner->SetRotation(t >= 1.0f ? _TargetRotation : glm::slerp(_StartRotation, _TargetRotation, t));
  return false;
}

// ---- Dash ----

void DashBehavior::SetData(const glm::vec3& dest, float time, LuaFunctionPtr cbRef, bool canPierce, bool goOnAfterKill,
                           bool onlyCollideWithSkillTarget, bool canChangeDir) {
  Component();
  engine::Transform* owner = _Owner.Get();
  // The division by time below needs a positive value. On this return no dash field has changed
  // and cbRef is not stored.
  if (time <= 0.0f || owner == nullptr) return;
  const glm::vec3 pos = owner->Position();
  const glm::vec3 f = Flat(dest - pos);
  // Only the horizontal distance counts: 6 units in 0.5 seconds gives speed 12.
  _Speed = glm::length(f) / time;
  // A steerable dash takes just its speed from dest. It heads where the owner faces, and its
  // destination is the farthest valid point that way within the distance the speed allows.
  if (canChangeDir) {
    _Direction = owner->Forward();
    _LerpDestDir = _Direction;
    _Destination = pos + _Direction * Util::GetMaxValidDistance(pos, _Direction, _Speed * time);
  } else {
    _Destination = dest;
    _Direction = glm::length(f) > 0.0f ? glm::normalize(f) : owner->Forward();
    _LerpDestDir = glm::vec3(0.0f);
  }
  // The end is an absolute time on the engine clock. Tick stops the dash by this time and not by
  // arrival at _Destination, which serves the sync messages.
  _FinishedTime = Now() + time;
  _CanPierce = canPierce;
  _DashContinue = goOnAfterKill;
  _OnlyCollideWithSkillTarget = onlyCollideWithSkillTarget;
  _CanChangeDir = canChangeDir;
  ReplaceCallback(std::move(cbRef));
  LastSyncTimestamp = 0.0f;
}

// Carries on after an enemy held the dash up. The held time is not given back: with 0.2 seconds
// left at speed 12, the new destination is at most 2.4 units away. The enemy's id must be sent
// before it is cleared.
void DashBehavior::Resume(const glm::vec3& position, float now) {
  _Destination = position + _Direction * Util::GetMaxValidDistance(position, _Direction, (_FinishedTime - now) * _Speed);
  if (ObjectBehaviour* c = Component()) c->SyncHostDashCollideInfo(_BlockedEnemyId, true);
  _BlockedEnemyId = 0;
}

// Finishes the dash and reports the collision. It returns true in every case, so Tick can pass the
// result straight on as its own.
bool DashBehavior::Blocked(std::int32_t collideId, bool restart) {
  RealOnFinish(BEHAVIOR_RETCODE::Blocked, _Direction);
  if (ObjectBehaviour* c = Component()) c->SyncHostDashCollideInfo(collideId, restart);
  return true;
}

bool DashBehavior::Tick(float dt) {
  engine::Transform* owner = _Owner.Get();
  if (owner == nullptr) return true;
  const float now = Now();
  if (_FinishedTime <= now) {
    RealOnFinish(BEHAVIOR_RETCODE::Success, _Direction);
    return true;
  }
  const glm::vec3 pos = owner->Position();
  ObjectBehaviour* comp = Component();
  // Steering and collision tests run on the host alone; for other owners Tick just advances the
  // position.
  if (OwnerIsHost()) {
    if (_CanChangeDir) {
      engine::Object* stick = EntityServices::JoystickInstance ? EntityServices::JoystickInstance() : nullptr;
      const glm::vec3 j = stick != nullptr && EntityServices::JoystickMoveDir ? EntityServices::JoystickMoveDir(*stick)
                                                                              : glm::vec3(0.0f);
      if (glm::length(j) > 0.0f) {
        if (glm::length(_LerpDestDir) == 0.0f) {
          _LerpDestDir = j;
        } else {
          float a = glm::degrees(std::acos(std::clamp(glm::dot(SafeNormalize(_LerpDestDir), SafeNormalize(j)), -1.0f, 1.0f)));
          if (glm::cross(_LerpDestDir, j).y < 0.0f) a = 180.0f - a;
          if (a > 10.0f) _LerpDestDir = j;
        }
        // Each Tick covers 30 percent of the angle still left: 90 degrees off turns by 27 first,
        // then by 18.9 of the remaining 63. The stick's strength drops out through the
        // normalisation.
        _Direction = SafeNormalize(SlerpVectors(_Direction, _LerpDestDir, 0.3f));
        if (glm::length(_Direction) > 0.0f) owner->SetForward(_Direction);
        // Direction changes are sent at most about ten times a second, and not while an enemy
        // holds the dash. The destination is worked out again because both direction and remaining
        // time have changed.
        if (_BlockedEnemyId == 0 && now - LastSyncTimestamp > 0.1f) {
          _Destination = pos + _Direction * Util::GetMaxValidDistance(pos, _Direction, _Speed * (_FinishedTime - now));
          if (comp != nullptr) comp->SyncHostDashInfo(pos, _Direction, _Destination);
          LastSyncTimestamp = Now();
        }
      }
    }
    const glm::vec3 raised = pos + kRaise;
    // The probe covers this frame's movement but at least 1 unit: speed 12 at dt 0.05 moves 0.6
    // and still looks 1 ahead.
    const float reach = std::max(_Speed * dt, 1.0f);
    if (WallAhead(raised, _Direction, reach)) {
      // A steerable dash waits in place so that the player can turn away from the wall; a fixed
      // one has nowhere to go and ends.
      if (_CanChangeDir) return false;
      return Blocked(0, false);
    }
    engine::RaycastHit hit;
    ObjectBehaviour* other = nullptr;
    if (engine::Physics::SphereCast(raised, Main::HostPlayerRadius, _Direction, hit, reach, CEngineUtil::LayerMaskEntity) &&
        hit.Object() != nullptr) {
      // The collider that was hit may sit on a child object, so the behaviour is looked up through
      // its parents.
      other = hit.Object()->GetComponentInParent<ObjectBehaviour>(true);
    }
    if (other != nullptr && comp != nullptr) {
      const std::int32_t c = other->ID32Bit();
      if (!_CanPierce) {
        const CollideEntityType type = _OnlyCollideWithSkillTarget ? CollideEntityType::OnlyTarget
                                       : _CanChangeDir             ? CollideEntityType::Enemy
                                                                   : CollideEntityType::All;
        if (_DashContinue) {
          // The same enemy is still in the way: stay put without reporting it again. The dash
          // clock runs on, so the wait ends with _FinishedTime at the latest.
          if (_BlockedEnemyId > 0 && _BlockedEnemyId == c) return false;
          if (comp->OnCollideWithOther(c, type)) {
            _BlockedEnemyId = c;
            comp->SyncHostDashCollideInfo(c, false);
            return false;
          }
          // The object now ahead does not stop the dash, so an earlier hold is lifted and this
          // frame's movement goes through.
          if (_BlockedEnemyId > 0) Resume(pos, now);
        } else if (comp->OnCollideWithOther(c, type)) {
          comp->SyncHostDashCollideInfo(c, false);
          RealOnFinish(BEHAVIOR_RETCODE::Blocked, _Direction);
          return true;
        }
      } else if (comp->OnCollidingHuge(c)) {
        return Blocked(0, false);
      }
    } else if (_BlockedEnemyId > 0) {
      Resume(pos, now);
    }
  }
  glm::vec3 p = pos + _Direction * _Speed * dt;
  p.y = GroundY(p);
  // No walkability or height test here: an owner that is not the host is moved along the given
  // direction as it is.
  if (!OwnerIsHost()) {
    owner->SetPosition(p);
    return false;
  }
  if (IsValidPositionStrict(p) && CEngineUtil::IsHeightAccept(p, pos)) {
    owner->SetPosition(p);
    return false;
  }
  if (_CanChangeDir) return false;
  return Blocked(0, true);
}

void DashBehavior::OnRemove() {
  // Only a dash whose time has run out is reported here; one ended by a collision sent its report
  // in Tick.
  if (OwnerIsHost() && _FinishedTime <= Now()) {
    if (ObjectBehaviour* c = Component()) c->SyncHostDashCollideInfo(0, true);
  }
  _FinishedTime = 0.0f;
}

// ---- Follow ----

void FollowBehavior::SetData(engine::Transform* target, float speed, float max_dis, float min_dis, bool once,
                             LuaFunctionPtr cb_ref) {
  _TargetTrans = target;
  _MoveSpeed = speed;
  ReplaceCallback(std::move(cb_ref));
  // Distances are kept squared so that Tick can compare them with SqrH without a square root.
  // Limits of 2 and 5 become 4 and 25, and a target 6 units away, at 36, is out of range.
  _MaxDistanceSqr = max_dis * max_dis;
  _MinDistanceSqr = min_dis * min_dis;
  _IsLoop = !once;
  Component();
}

bool FollowBehavior::Tick(float dt) {
  engine::Transform* owner = _Owner.Get();
  if (owner == nullptr) return true;
  engine::Transform* target = _TargetTrans.Get();
  if (target == nullptr) {
    RealOnFinish(BEHAVIOR_RETCODE::Failed, owner->Forward());
    return true;
  }
  // Both variants dereference the owner unchecked and rely on the tests made here, so they must be
  // called through Tick.
  return OwnerIsHost() ? TickHost(dt, *target) : TickOther(dt, *target);
}

bool FollowBehavior::TickOther(float dt, engine::Transform& target) {
  engine::Transform& owner = *_Owner.Get();
  const glm::vec3 pos = owner.Position();
  const glm::vec3 to = target.Position();
  const float d = SqrH(pos, to);
  const glm::vec3 dir = DirH(to - pos, owner.Forward());
  // Strictly between the limits the owner stands still. A one-time follow ends here with Success,
  // a looping one waits until the target moves out of range.
  if (_MinDistanceSqr < d && d < _MaxDistanceSqr) {
    if (!_IsLoop) {
      RealOnFinish(BEHAVIOR_RETCODE::Success, dir);
      return true;
    }
    return false;
  }
  const glm::vec3 p = pos + dir * _MoveSpeed * dt;
  // While a turn behaviour is active it owns the facing, so the walk leaves it alone.
  if (!OwnerHasTurn()) TickAdjustDir(dir);
  PlaceAt(p);
  return false;
}

bool FollowBehavior::TickHost(float dt, engine::Transform& target) {
  engine::Transform& owner = *_Owner.Get();
  const glm::vec3 pos = owner.Position();
  const glm::vec3 to = target.Position();
  const float d = SqrH(pos, to);
  const glm::vec3 m = DirH(to - pos, glm::vec3(0.0f));
  if (_MinDistanceSqr < d && d < _MaxDistanceSqr) {
    if (!_IsLoop) {
      RealOnFinish(BEHAVIOR_RETCODE::Success, m);
      return true;
    }
    return false;
  }
  const glm::vec3 raised = pos + kRaise;
  if (WallAhead(raised, m)) {
    RealOnFinish(BEHAVIOR_RETCODE::Blocked, m);
    return true;
  }
  engine::RaycastHit hit;
  if (NpcAhead(raised, m, hit)) {
    const glm::vec3 ahead = pos + owner.Forward() * 1.5f;
    // The push points from the NPC towards a spot 1.5 units ahead of the owner. Added to the
    // wanted velocity it bends the path around the NPC, and normalising the sum keeps the speed at
    // _MoveSpeed.
    const glm::vec3 away = SafeNormalize(ahead - hit.GetTransform()->Position()) * static_cast<float>(MAX_AVOID_FORCE);
    const glm::vec3 s = SafeNormalize(m * _MoveSpeed + away);
    const glm::vec3 p = pos + s * _MoveSpeed * dt;
    if (!IsValidPositionStrict(p)) {
      RealOnFinish(BEHAVIOR_RETCODE::Blocked, s);
      return true;
    }
    PlaceAt(p);
    SyncMoveStamp(DirH(s, owner.Forward()), false, true, to);
    return false;
  }
  const float step = _MoveSpeed * dt;
  // The rest of the way fits into this frame, so the owner is put on the target instead of
  // overshooting it. Speed 5 at dt 0.02 gives a step of 0.1, compared as 0.01.
  if (d <= step * step) {
    PlaceAt(to);
    // The position is read after PlaceAt while raised dates from before it, so the difference is
    // the direction of the last step.
    RealOnFinish(BEHAVIOR_RETCODE::Success, DirH(owner.Position() - raised, owner.Forward()));
    return true;
  }
  glm::vec3 want = raised + m * step;
  want.y = GroundY(want);
  glm::vec3 q;
  if (!NearestPushedBack(want, q)) {
    _BlockCount = 0;
    RealOnFinish(BEHAVIOR_RETCODE::Blocked, m);
    return true;
  }
  // A result within 0.02 units of the start counts as no progress, but only when a longer step was
  // asked for, so slow movement is not mistaken for being stuck. Four such frames in a row end the
  // follow as Blocked; one frame with progress starts the count again.
  if (SqrH(raised, q) <= 0.0004f && step > 0.02f) {
    if (++_BlockCount >= 4) {
      _BlockCount = 0;
      RealOnFinish(BEHAVIOR_RETCODE::Blocked, m);
      return true;
    }
  } else {
    _BlockCount = 0;
  }
  PlaceAt(q);
  TickAdjustDir(m);
  SyncMoveStamp(m, false, false, to);
  return false;
}

// ---- Adsorb ----

void AdsorbBehavior::AddAdsorbData(std::int32_t origin, float speed, const glm::vec3& position) {
  // A new pull replaces the previous one; they do not add up. Owners that are not players lose
  // their Move behaviour, so that the two do not both set the position.
  _AdsorbInfo = AdsorbInfo{origin, speed, position};
  ObjectBehaviour* c = Component();
  if (c != nullptr && !IsPlayer(c->ObjType) && c->HasBehavior(BehaviorType::Move)) c->RemoveBehavior(BehaviorType::Move);
}

glm::vec3 AdsorbBehavior::Velocity() const {
  const engine::Transform* owner = _Owner.Get();
  if (owner == nullptr) return glm::vec3(0.0f);
  // Within 0.02 units of the centre DirH returns the zero fallback, so the pull's velocity drops
  // to zero there.
  return DirH(_AdsorbInfo.Position - owner->Position(), glm::vec3(0.0f)) * _AdsorbInfo.Speed;
}

bool AdsorbBehavior::Tick(float dt) {
  engine::Transform* owner = _Owner.Get();
  if (owner == nullptr) return false;
  ObjectBehaviour* c = Component();
  // For ELSEPLAYER owners an active Move takes precedence and the pull pauses until it is gone.
  if (_OwnerType == OBJ_TYPE::ELSEPLAYER && c != nullptr && c->HasBehavior(BehaviorType::Move)) return false;
  const glm::vec3 pos = owner->Position();
  const glm::vec3 step = DirH(_AdsorbInfo.Position - pos, glm::vec3(0.0f)) * _AdsorbInfo.Speed * dt;
  // If less than a step is left, the owner lands on the centre instead of swinging past it: with a
  // step of 0.2 and 0.15 to go, Position is used directly.
  glm::vec3 p = Util::DistanceH(pos, _AdsorbInfo.Position) < glm::length(Flat(step)) ? _AdsorbInfo.Position : pos + step;
  p.y = GroundY(p);
  if (IsValidPositionStrict(p) && Util::DistanceH(p, pos) > 0.00001f) owner->SetPosition(p);
  // Tick returns false on all paths, so the pull does not end by itself, even at the centre.
  return false;
}

// ---- Joystick ----

JoyStickBehavior::~JoyStickBehavior() {
  // The slot's callback captures this object and must not outlive it. It is emptied only by the
  // walk that set it last; otherwise an older walk's destruction would remove a newer walk's
  // callback.
  if (slotHolder != this) return;
  slotHolder = nullptr;
  if (engine::Object* stick = _Joystick.Get(); stick != nullptr && EntityServices::SetJoystickDragEnd) {
    EntityServices::SetJoystickDragEnd(*stick, {});
  }
}

void JoyStickBehavior::SetData(float speed, bool changeDir) {
  Component();
  // The joystick is looked up and hooked only while none is held, so later calls just refresh
  // direction, speed and the turning flag.
  if (_Joystick.Get() == nullptr && EntityServices::JoystickInstance) {
    if (engine::Object* stick = EntityServices::JoystickInstance()) {
      _Joystick = stick;
      if (EntityServices::SetJoystickDragEnd) {
        EntityServices::SetJoystickDragEnd(*stick, [this] { OnStop(); });
        slotHolder = this;
      }
    }
  }
  if (engine::Object* stick = _Joystick.Get(); stick != nullptr && EntityServices::JoystickMoveDir) {
    _MoveDir = EntityServices::JoystickMoveDir(*stick);
    const engine::Transform* owner = _Owner.Get();
    if (owner != nullptr) SyncMoveStamp(changeDir ? _MoveDir : owner->Forward(), false, false, owner->Position());
  }
  _MoveSpeed = speed;
  Need2ChangeDir = changeDir;
}

void JoyStickBehavior::MovingReport() {
  const engine::Transform* owner = _Owner.Get();
  SyncMoveStamp(Need2ChangeDir ? _MoveDir : owner->Forward(), false, false, owner->Position());
  // Clearing the time lets the first StandingReport after movement through without waiting out the
  // interval, once the clock is past 0.2.
  _LastTime = 0.0f;
}

void JoyStickBehavior::StandingReport() {
  const float now = Now();
  // A blocked walk gets here every frame, so reports are limited to one per 0.2 seconds.
  if (now - _LastTime <= 0.2f) return;
  const engine::Transform* owner = _Owner.Get();
  SyncMoveStamp(Need2ChangeDir ? _MoveDir : owner->Forward(), true, true, owner->Position());
  _LastTime = now;
}

bool JoyStickBehavior::Tick(float dt) {
  engine::Object* stick = _Joystick.Get();
  engine::Transform* owner = _Owner.Get();
  if (stick == nullptr || owner == nullptr || !EntityServices::JoystickMoveDir) return true;
  _MoveDir = EntityServices::JoystickMoveDir(*stick);
  // A stick near its centre moves nothing but keeps the behaviour alive. This must come before
  // normalize, which cannot handle a zero vector.
  if (glm::length(_MoveDir) < 0.02f) return false;
  _MoveDir = glm::normalize(_MoveDir);
  TickAdjustDir(_MoveDir);
  // The walk follows the owner's facing, not the stick, so it has to be read after TickAdjustDir
  // has turned the owner.
  const glm::vec3 f = owner->Forward();
  const glm::vec3 pos = owner->Position();
  const glm::vec3 raised = pos + kRaise;
  const float step = _MoveSpeed * dt;
  if (WallAhead(raised, f)) {
    StandingReport();
    return false;
  }
  engine::RaycastHit hit;
  if (NpcAhead(raised, f, hit)) {
    // The double cross product keeps the part of the facing that runs along the hit surface.
    // Normal (-1, 0, 0) and facing (0.6, 0, 0.8) give (0, 0, 0.8), normalised to (0, 0, 1).
    // Walking head-on leaves zero, and the owner stands.
    const glm::vec3 slide = SafeNormalize(Flat(glm::cross(glm::cross(hit.normal, f), hit.normal)));
    engine::RaycastHit again;
    const glm::vec3 p = pos + slide * step;
    // The slide direction is probed again, so that going round one NPC does not lead into the
    // next.
    if (glm::length(slide) > 0.0f && !NpcAhead(raised, slide, again) && IsValidPositionStrict(p)) {
      PlaceAt(p);
      MovingReport();
    } else {
      StandingReport();
    }
    return false;
  }
  // A long step could jump over a gap in the nav mesh and land on valid ground behind it, so a
  // point 0.2 ahead is tested first. Speed 6 at dt 0.05 steps 0.3 and gets this test.
  if (step > 0.2f && !NavValid(pos + f * 0.2f, 0.3f)) {
    StandingReport();
    return false;
  }
  glm::vec3 p = pos + f * step;
  p.y = GroundY(p);
  glm::vec3 q;
  // The corrected point must exist, lie on the nav mesh and differ in ground height from the
  // present position by less than 1.5, which rules out stepping up or down a ledge.
  if (!NearestPushedBack(p, q) || !NavValid(q, 0.2f) || std::abs(GroundY(q) - pos.y) >= 1.5f) {
    StandingReport();
    return false;
  }
  PlaceAt(q);
  MovingReport();
  return false;
}

// Runs from the joystick's drag-end slot and not from Tick, so the owner may be gone by then and
// is checked again.
void JoyStickBehavior::OnStop() {
  const engine::Transform* owner = _Owner.Get();
  RealOnFinish(BEHAVIOR_RETCODE::Success, owner != nullptr ? owner->Forward() : glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace client
