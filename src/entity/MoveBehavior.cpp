/*
 * Walks an entity to a target point, one step per Tick, until it arrives or is blocked. SetData
 * stores the goal and, for the host player, plans a path in the shared CHostPathFindingInfo. Tick
 * then picks one of three ways: a straight walk for other entities, path following while a path is
 * active, or a direct walk with collision checks. Returning true means the behaviour is over;
 * outcomes go out through Finish.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "BehaviorGeometry.h"
#include "core/Util.h"
#include "entity/Behaviors.h"
#include "entity/ObjectBehaviour.h"
#include "world/CHostPathFindingInfo.h"
#include "world/NavMeshManager.h"

namespace client {

using namespace behaviour;

void MoveBehavior::SetCameraQuickFollow(bool bQuick) {
  if (EntityServices::SetCameraQuickFollow) EntityServices::SetCameraQuickFollow(bQuick);
}

// Plans from the owner's present spot to _TargetPos, so the target must be set first. The old path
// is cleared before anything can fail, and the start is remembered for the NPC check in
// TickNavigation.
bool MoveBehavior::CalcHostPathFindingInfo() {
  engine::Transform* owner = _Owner.Get();
  CHostPathFindingInfo& path = CHostPathFindingInfo::Instance();
  path.Clear();
  if (owner == nullptr) return false;
  const bool found = path.RecalcPathFindFollow(owner->Position(), _TargetPos, 0.1f) && path.IsNavigating();
  if (found) _NavCalcStartPosition = owner->Position();
  return found;
}

void MoveBehavior::SetData(const glm::vec3& targetPos, float speed, LuaFunctionPtr cb, float fOffset, bool autopathing) {
  Component();
  _TargetPos = targetPos;
  if (OwnerIsHost()) {
    const engine::Transform* owner = _Owner.Get();
    // Already inside the offset: no path is needed, and the next Tick ends in TickHostPlayer3 with
    // success.
    if (fOffset > 0.0f && owner != nullptr && Util::DistanceH(owner->Position(), targetPos) < fOffset) {
      CHostPathFindingInfo::Instance().Clear();
    } else {
      CalcHostPathFindingInfo();
      SetCameraQuickFollow(autopathing);
    }
  }
  _MoveSpeed = speed;
  _TargetPos.y = GroundY(_TargetPos);
  _DestOffset = fOffset;
  ReplaceCallback(std::move(cb));
  _BlockOccurCount = 0;
}

void MoveBehavior::OnRemove() {
  // The path and the camera follow belong to the host player, so another entity's removal must
  // leave them alone.
  if (!OwnerIsHost()) return;
  SetCameraQuickFollow(false);
  CHostPathFindingInfo::Instance().Clear();
}

bool MoveBehavior::Tick(float dt) {
  if (_Owner.Get() == nullptr) return true;
  if (!OwnerIsHost()) return TickOtherEntity(dt);
  return CHostPathFindingInfo::Instance().IsNavigating() ? TickNavigation(dt) : TickHostPlayer3(dt);
}

bool MoveBehavior::TickOtherEntity(float dt) {
  engine::Transform& owner = *_Owner.Get();
  const glm::vec3 pos = owner.Position();
  _MoveDir = Flat(_TargetPos - pos);
  const float len = glm::length(_MoveDir);
  // Too short a vector gives no reliable direction, so the current facing is used.
  _MoveDir = len < 0.02f ? owner.Forward() : _MoveDir / len;
  const float step = _MoveSpeed * dt;
  // Snaps to the target when this step would reach it, which avoids overshooting: at speed 6 and
  // 0.05 seconds the step is 0.3, so 0.25 left counts as arrived.
  if (std::max(step, NEAREST_DIST) >= len) {
    PlaceAt(_TargetPos);
    return Finish(BEHAVIOR_RETCODE::Success, _MoveDir);
  }
  const glm::vec3 p = pos + _MoveDir * step;
  // A broken position is not written; the walk stays active and tries again next frame.
  if (Util::IsNaN(p)) return false;
  PlaceAt(p);
  if (!OwnerHasTurn() && IsDirChanged) TickAdjustDir(_MoveDir);
  return false;
}

bool MoveBehavior::TickNavigation(float dt) {
  engine::Transform& owner = *_Owner.Get();
  const glm::vec3 pos = owner.Position();
  const float d = SqrH(pos, _TargetPos);
  // d is a squared distance, so the offset is squared too: 2 units compare as 4. The owner stops
  // where it stands, without a snap to the target.
  if (_DestOffset > Util::FloatZero && d <= _DestOffset * _DestOffset) {
    return Finish(BEHAVIOR_RETCODE::Success, owner.Forward());
  }
  if (d < NEAREST_DIST * NEAREST_DIST) {
    PlaceAt(_TargetPos);
    return Finish(BEHAVIOR_RETCODE::Success, owner.Forward());
  }
  ObjectBehaviour* comp = Component();
  // Adsorb moves the owner as well, off the planned path, so the path is planned again from the
  // new spot on each tick that gets here.
  if (comp != nullptr && comp->HasBehavior(BehaviorType::Adsorb) && !CalcHostPathFindingInfo()) {
    return Finish(BEHAVIOR_RETCODE::Blocked, _MoveDir);
  }
  std::int32_t index = 0;
  glm::vec3 next = pos;
  const bool ended = CHostPathFindingInfo::Instance().GetNextNavPosition(_MoveSpeed * dt, pos, index, next);
  next.y = GroundY(next);
  glm::vec3 dir = Flat(next - pos);
  const float len = glm::length(dir);
  dir = len < 0.02f ? owner.Forward() : dir / len;
  if (ended) {
    owner.SetPosition(next);
    return Finish(BEHAVIOR_RETCODE::Success, dir);
  }
  _MoveDir = dir;
  const glm::vec3 raised = pos + kRaise;
  if (WallAhead(raised, _MoveDir)) return Finish(BEHAVIOR_RETCODE::Blocked, _MoveDir);
  // Walls were checked above and still block; this flag skips just the NPC test and the sidestep.
  if (IgnoreCollisionDetect) {
    owner.SetPosition(next);
    if (IsDirChanged) TickAdjustDir(_MoveDir);
    SyncMoveStamp(_MoveDir, false, false, next);
    return false;
  }
  const bool wasColliding = _IsCollidedWithObjects;
  engine::RaycastHit hit;
  _IsCollidedWithObjects = NpcAhead(raised, _MoveDir, hit);
  if (_IsCollidedWithObjects) {
    if (SqrH(raised, _NavCalcStartPosition) < 1.0f) {
      // An NPC met right where the path starts is walked through.
      ++_CollideTryCount;
      if (_CollideTryCount >= 1) {
        _IsCollidedWithObjects = false;
        _CollideTryCount = 0;
      }
    } else {
      _CollideTryCount = 0;
    }
  }
  if (_IsCollidedWithObjects) {
    const glm::vec3 ahead = owner.Position() + owner.Forward() * 1.5f;
    glm::vec3 away = Flat(ahead) - Flat(hit.GetTransform()->Position());
    // Normalising a zero vector would give NaN, so an NPC exactly at that point adds no push.
    away = glm::length(away) > 0.0f ? glm::normalize(away) * static_cast<float>(MAX_AVOID_FORCE) : away;
    glm::vec3 steer = _MoveDir * _MoveSpeed + away;
    steer = glm::length(steer) > 0.0f ? glm::normalize(steer) : _MoveDir;
    // The frame time has a floor of 0.03 for the sidestep: at speed 5 and 0.01 seconds it moves
    // 0.15 instead of 0.05.
    const glm::vec3 p = owner.Position() + steer * (_MoveSpeed * std::max(0.03f, dt));
    if (IsValidPositionStrict(p)) PlaceAt(p);
    if (IsDirChanged) TickAdjustDir(steer);
    SyncMoveStamp(steer, false, true, _TargetPos);
    return false;
  }
  if (!wasColliding) {
    owner.SetPosition(next);
    if (IsDirChanged) TickAdjustDir(_MoveDir);
    SyncMoveStamp(_MoveDir, false, false, _TargetPos);
    return false;
  }
  // A sidestep just ended: the old path starts behind us.
  if (CalcHostPathFindingInfo()) return false;
  return Finish(BEHAVIOR_RETCODE::Blocked, _MoveDir);
}

bool MoveBehavior::TickHostPlayer3(float dt) {
  engine::Transform& owner = *_Owner.Get();
  const glm::vec3 o = owner.Position() + kRaise;
  const float d = Util::DistanceH(o, _TargetPos);
  if (_DestOffset > 0.0f) {
    if (d <= _DestOffset) return Finish(BEHAVIOR_RETCODE::Success, owner.Forward());
  } else if (d < NEAREST_DIST) {
    PlaceAt(_TargetPos);
    return Finish(BEHAVIOR_RETCODE::Success, owner.Forward());
  }
  const glm::vec3 t = Flat(_TargetPos - o);
  const float tLen = glm::length(t);
  _MoveDir = tLen > 0.0f ? t / tLen : owner.Forward();
  if (WallAhead(o, _MoveDir)) return Finish(BEHAVIOR_RETCODE::Blocked, _MoveDir);
  engine::RaycastHit hit;
  if (NpcAhead(o, _MoveDir, hit)) {
    const glm::vec3 ahead = owner.Position() + owner.Forward() * 1.5f;
    glm::vec3 away = ahead - hit.GetTransform()->Position();
    away = glm::length(away) > 0.0f ? glm::normalize(away) * static_cast<float>(MAX_AVOID_FORCE) : away;
    glm::vec3 steer = _MoveDir * _MoveSpeed + away;
    steer = glm::length(steer) > 0.0f ? glm::normalize(steer) : _MoveDir;
    glm::vec3 p = owner.Position() + steer * (_MoveSpeed * dt);
    p.y = GroundY(p);
    if (!IsValidPositionStrict(p)) return Finish(BEHAVIOR_RETCODE::Blocked, steer);
    // The push is not flattened here, so the steering may point up or down; facing uses its level
    // part.
    glm::vec3 face = Flat(steer);
    const float faceLen = glm::length(face);
    face = faceLen < 0.02f ? owner.Forward() : face / faceLen;
    owner.SetPosition(p);
    if (IsDirChanged) TickAdjustDir(face);
    // The server is handed the raw offset to the target here, as it always has been.
    SyncMoveStamp(t, false, true, _TargetPos);
    return false;
  }
  const float step = _MoveSpeed * dt;
  if (d <= step) {
    PlaceAt(_TargetPos);
    return Finish(BEHAVIOR_RETCODE::Success, owner.Forward());
  }
  const glm::vec3 want = o + _MoveDir * step;
  glm::vec3 q;
  if (!NearestPushedBack(want, q)) {
    _BlockOccurCount = 0;
    return Finish(BEHAVIOR_RETCODE::Blocked, _MoveDir);
  }
  q.y = GroundY(q);
  // 0.0004 is 0.02 squared: a wanted step above 0.02 that moved no farther than that counts as
  // stuck. Four such ticks in a row end the walk as blocked, and a tick with real progress starts
  // the count again.
  if (SqrH(o, q) <= 0.0004f && step > 0.02f) {
    if (++_BlockOccurCount >= 4) {
      _BlockOccurCount = 0;
      owner.SetPosition(q);
      return Finish(BEHAVIOR_RETCODE::Blocked, _MoveDir);
    }
  } else {
    _BlockOccurCount = 0;
  }
  owner.SetPosition(q);
  if (IsDirChanged) TickAdjustDir(_MoveDir);
  SyncMoveStamp(_MoveDir, false, false, _TargetPos);
  return false;
}

}  // namespace client
