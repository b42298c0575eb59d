/*
 * Keeps the camera behind the host, turning and zooming toward destination values set by scripts,
 * manual input or the fight lock. Each tick steps distance, look-at point and angles toward those
 * destinations, then fixes the position against obstacles and ground and places the rig. Fields
 * ending in Dest are goals and their counterparts the current values; code that sets both makes
 * the camera jump. The recover and move flags choose the speeds until the goal is reached. Which
 * mode applies is settled by priority among the entries in _LockConfigs.
 */
#include "camera/CPlayerFollowCam.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "camera/CCamCtrlMan.h"
#include "core/GameClock.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/EngineExtension.h"
#include "core/scene/Main.h"
#include "world/CEnvTransparentEffectMan.h"

namespace client {
namespace {

constexpr float kUp = 1.0f;

glm::vec3 Raised(const glm::vec3& p, float height) { return p + glm::vec3(0.0f, height, 0.0f); }

// Moves `value` toward `dest` by at most `step`; true once it is there.
bool StepToward(float& value, float dest, float step) {
  // A gap no larger than the step lands exactly on dest: from 10 toward 12, a step of 0.5 gives
  // 10.5 and false, a step of 2 gives 12 and true.
  if (dest - value > step) {
    value += step;
    return false;
  }
  if (dest - value < -step) {
    value -= step;
    return false;
  }
  value = dest;
  return true;
}

float LengthSquared(const glm::vec3& v) { return glm::dot(v, v); }

}  // namespace

CPlayerFollowCam::CPlayerFollowCam() {
  const PlayerFollowCameraConfig& config = Config();
  // Current and destination values start out equal, so the first ticks have nothing to catch up
  // with.
  _PitchDegDest = _PitchDeg = config.DefaultPitchDegDest;
  _YawDegDest = _YawDeg = config.DefaultYawDegDest;
  _DistOffset = _DistOffsetDest = config.CamDefaultOffsetDist;
  _CurMaxDistOffset = config.CamMaxOffsetDist;
  _LockConfigs.reserve(4);
}

const PlayerFollowCameraConfig& CPlayerFollowCam::Config() const { return CCamCtrlMan::FollowConfig(); }

engine::SceneObject* CPlayerFollowCam::HostObject() const {
  engine::Transform* host = Main::HostPalyer.Get();
  return host != nullptr ? &host->GetSceneObject() : nullptr;
}

engine::Transform* CPlayerFollowCam::HostModel() {
  // The child is searched for whenever the cached reference reads null. The result can still be
  // null, so callers check it.
  if (_HostPlayerModel.Get() == nullptr) {
    if (engine::Transform* host = Main::HostPalyer.Get()) _HostPlayerModel = host->Find("Model");
  }
  return _HostPlayerModel.Get();
}

float CPlayerFollowCam::GetHeightOffsetByDistOffset(float d) const {
  const PlayerFollowCameraConfig& config = Config();
  const float span = config.CamMaxOffsetDist - config.CamMinOffsetDist;
  // Equal limits leave no interval to interpolate over: the near end holds.
  if (!(span > 0.0f)) return _HeightOffsetMin;
  // The check above also keeps reversed limits away from std::clamp, which requires low <= high.
  // With distances 2 to 10 and heights 1 to 2, a distance of 4 gives 1.25 and a distance of 12
  // gives 2.
  const float clamped = std::clamp(d, config.CamMinOffsetDist, config.CamMaxOffsetDist);
  return _HeightOffsetMin + (clamped - config.CamMinOffsetDist) / span * (_HeightOffsetMax - _HeightOffsetMin);
}

glm::vec3 CPlayerFollowCam::GetRealLookPos(float fHeightOffset) const {
  const engine::Transform* host = Main::HostPalyer.Get();
  return host != nullptr ? Raised(host->Position(), fHeightOffset) : glm::vec3(0.0f);
}

glm::vec3 CPlayerFollowCam::GetCamCurPos() const {
  // The position before any collision or ground correction, which CollisionFix applies to _RealPos
  // alone.
  return GetRealLookPos(_CurHeightOffset) - GetDirFromPitchAndYaw(_PitchDeg, _YawDeg) * _DistOffset;
}

void CPlayerFollowCam::ReleaseFightLock() {
  _FightLockTarget = nullptr;
  IsFightLock = false;
  _IsChangeLockTarget = false;
}

void CPlayerFollowCam::UpdateForwardDeg(const glm::vec3& v) {
  // Only the goal changes here; StepYaw does the turning over the following ticks.
  _YawDegDest = HeadingDegree(v);
  _PitchDegDest = std::clamp(_PitchDegDest, Config().GetMinPitch(), Config().GetMaxPitch());
}

void CPlayerFollowCam::JumpDistanceTo(float d) {
  _DistOffset = d;
  // Tells CollisionFix to probe with this new distance; otherwise, behind an obstacle, it would go
  // on using the length remembered from before the hit.
  _IsDistChangeByForce = true;
  _CurHeightOffset = GetHeightOffsetByDistOffset(d);
}

void CPlayerFollowCam::EndMoveToDestIfDone() {
  // Both StepDistance and StepPitch call this on arrival, so the scripted move ends with whichever
  // finishes last.
  if (_IsMoveToDest && std::abs(_DistOffset - _DistOffsetDest) <= 1e-6f && std::abs(_PitchDeg - _PitchDegDest) <= 1e-6f) {
    _IsMoveToDest = false;
  }
}

// ---- lock arbitration ----

void CPlayerFollowCam::SetCameraCtrlMode(int mode, bool bChangeYaw, bool bChangePitch, bool bChangeDist,
                                         bool isImmediately) {
  // The request is stored first, and SetCamParams then decides whether it takes effect: a lock of
  // higher priority keeps its own mode. The default view below follows the requested mode either
  // way.
  _DestCamCtrlMode = mode;
  SetCamParams(_IsLockCurState, kNormalPriority);
  SetToDefaultCamera(bChangeYaw, bChangePitch, bChangeDist, isImmediately);
}

void CPlayerFollowCam::SetLockConfig(int priority, int mode) {
  for (auto& [lockPriority, lockMode] : _LockConfigs) {
    // One entry per priority: a repeated request overwrites the mode instead of adding a second
    // entry.
    if (lockPriority == priority) {
      lockMode = mode;
      return;
    }
  }
  _LockConfigs.emplace_back(priority, mode);
}

void CPlayerFollowCam::SetCamParams(bool is_locked, int priority) {
  _IsLockCurState = is_locked;
  SetLockConfig(priority, _DestCamCtrlMode);
  // A request below the priority in force is remembered but does not change the active mode. With
  // a lock held at 5, a call at 2 stores its entry and leaves _CamCtrlMode alone.
  if (priority < _CamLockPriority) return;
  _CamLockPriority = priority;
  _CamCtrlMode = _DestCamCtrlMode;
  if (is_locked) return;
  // Unlocking goes straight back to the normal entry; entries at priorities in between are not
  // searched.
  _CamLockPriority = kNormalPriority;
  const auto normal = std::find_if(_LockConfigs.begin(), _LockConfigs.end(),
                                   [](const std::pair<int, int>& config) { return config.first == kNormalPriority; });
  if (normal != _LockConfigs.end()) {
    _CamCtrlMode = normal->second;
  } else {
    _CamCtrlMode = _DestCamCtrlMode;
    _LockConfigs.emplace_back(kNormalPriority, _DestCamCtrlMode);
  }
}

void CPlayerFollowCam::ResetCameraMode() {
  _LockConfigs.clear();
  _LockConfigs.emplace_back(kNormalPriority, _DestCamCtrlMode);
  _CamCtrlMode = _DestCamCtrlMode;
  _CamLockPriority = kNormalPriority;
}

// ---- scripted views ----

void CPlayerFollowCam::SetToDefaultCamera(bool bChangeYaw, bool bChangePitch, bool bChangeDist, bool isImmediately) {
  const PlayerFollowCameraConfig& config = Config();
  // The lock is released and the look-at point snaps to the host even when none of the three
  // values is to change.
  ReleaseFightLock();
  _CurLookAtPos = GetRealLookPos(_CurHeightOffset);
  if (!bChangeYaw && !bChangePitch && !bChangeDist) return;
  if (bChangeYaw) {
    const engine::Transform* host = Main::HostPalyer.Get();
    _YawDegDest = host != nullptr ? HeadingDegree(host->Forward()) : 0.0f;
  } else {
    // An unchanged angle takes its current value as the goal, so an earlier unfinished turn does
    // not carry on.
    _YawDegDest = _YawDeg;
  }
  const bool is25D = _DestCamCtrlMode == FIX25D;
  const float defaultPitch = is25D ? config.CamDefPitchDegDest25D : config.DefaultPitchDegDest;
  _PitchDegDest = bChangePitch ? defaultPitch : _PitchDeg;
  const float maxDist = _HasOwnDistOffset ? _CurMaxDistOffset : config.CamMaxOffsetDist;
  if (bChangeDist) {
    // A distance set through SetOwnDestDistOffset wins over the mode's default and goes to its own
    // maximum.
    _DistOffsetDest = _HasOwnDistOffset ? _CurMaxDistOffset : (is25D ? config.CamMaxOffsetDist : config.CamDefaultOffsetDist);
  } else {
    // The current distance is kept but pulled into range: with limits 2 and 10, 12 becomes 10. The
    // inner std::max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    _DistOffset = _DistOffsetDest = std::clamp(_DistOffset, config.CamMinOffsetDist, std::max(maxDist, config.CamMinOffsetDist));
    _CurHeightOffset = GetHeightOffsetByDistOffset(_DistOffset);
  }
  _IsSkillRecover = false;
  if (isImmediately) {
    if (bChangeYaw) _YawDeg = _YawDegDest;
    if (bChangePitch) _PitchDeg = _PitchDegDest;
    if (bChangeDist) JumpDistanceTo(_DistOffsetDest);
  } else if (bChangeYaw || bChangePitch) {
    // Selects the recovery speeds until StepOrientation finds yaw and pitch both arrived. A change
    // of distance alone does not set it and moves at the ordinary speed.
    _IsModeChangeRecover = true;
  }
}

void CPlayerFollowCam::SetCamFightLockState(bool isLock, engine::SceneObject* target) {
  if (isLock && target != nullptr && _CamCtrlMode == FOLLOW) {
    // True only for a new target; StepYaw then uses the recovery speeds until the view first lines
    // up with it.
    _IsChangeLockTarget = target != _FightLockTarget.Get();
    _FightLockTarget = target;
    IsFightLock = true;
    // Half the model's height aims at its middle: 1.5 above its position for a height of 3.
    _LockTargetHeightOffset = CEngineUtil::GetModelHeight(target, true) * 0.5f;
    return;
  }
  ReleaseFightLock();
}

void CPlayerFollowCam::RecoverCameraBySkill(float x, float z) {
  const engine::Transform* host = Main::HostPalyer.Get();
  const glm::vec3 hostPos = host != nullptr ? host->Position() : glm::vec3(0.0f);
  glm::vec3 v = glm::vec3(x, 0.0f, z) - glm::vec3(hostPos.x, 0.0f, hostPos.z);
  // A point within about 0.022 units of the host gives no usable direction, and normalising a zero
  // vector would yield NaN.
  if (LengthSquared(v) < 0.0005f) return;
  v = glm::normalize(v);
  _IsSkillRecover = true;
  _SkillRecoverDir = v;
  // Cleared because the speed choices test the mode change first and would otherwise ignore the
  // skill recovery.
  _IsModeChangeRecover = false;
  UpdateForwardDeg(v);
}

void CPlayerFollowCam::StopRecoverCamera() {
  _IsModeChangeRecover = false;
  _IsSkillRecover = false;
}

// ---- distance commands ----

void CPlayerFollowCam::SetOwnDestDistOffset(float fDistOffset, bool bImmediate) {
  const PlayerFollowCameraConfig& config = Config();
  // The upper limit can grow but never drops below the configured one: with a maximum of 10,
  // asking for 14 raises it to 14, while asking for 6 leaves 10 and only the goal becomes 6.
  // FIX25D takes the distance unclamped.
  _CurMaxDistOffset = std::max(fDistOffset, config.CamMaxOffsetDist);
  _DistOffsetDest = _DestCamCtrlMode == FIX25D ? fDistOffset
                                               : std::clamp(fDistOffset, config.CamMinOffsetDist,
                                                            std::max(_CurMaxDistOffset, config.CamMinOffsetDist));
  if (bImmediate) JumpDistanceTo(_DistOffsetDest);
  _HasOwnDistOffset = true;
}

void CPlayerFollowCam::SetDefaultDestDistOffset(bool bImmediate) {
  const PlayerFollowCameraConfig& config = Config();
  _CurMaxDistOffset = config.CamMaxOffsetDist;
  _DistOffsetDest = _DestCamCtrlMode == FIX25D
                        ? config.CamMaxOffsetDist
                        : std::clamp(_DistOffsetDest, config.CamMinOffsetDist,
                                     std::max(config.CamMaxOffsetDist, config.CamMinOffsetDist));
  if (bImmediate) JumpDistanceTo(_DistOffsetDest);
  _HasOwnDistOffset = false;
}

void CPlayerFollowCam::SetDestDistOffset(float fDist, bool bImmediate) {
  // Taken as given: unlike the other distance setters, this one applies no limits.
  _DistOffsetDest = fDist;
  if (bImmediate) JumpDistanceTo(_DistOffsetDest);
}

void CPlayerFollowCam::SetDestDistOffsetAndDestPitchDeg(float fDistOffset, float fPitchDeg, float fDistOffsetSpeed,
                                                        float fPitchSpeed) {
  const PlayerFollowCameraConfig& config = Config();
  const float maxDist = _HasOwnDistOffset ? _CurMaxDistOffset : config.CamMaxOffsetDist;
  _DistOffsetDest = std::clamp(fDistOffset, config.CamMinOffsetDist, std::max(maxDist, config.CamMinOffsetDist));
  _PitchDegDest = ClipPitchDegree(fPitchDeg);
  _DistOffsetSpeed = fDistOffsetSpeed;
  _PitchSpeed = fPitchSpeed;
  // The given speeds apply until distance and pitch have both arrived, or until manual input
  // clears the flag.
  _IsMoveToDest = true;
}

void CPlayerFollowCam::SetHeightOffsetInterval(float fNormalMin, float fNormalMax, bool isImmediately) {
  _HeightOffsetMin = fNormalMin;
  _HeightOffsetMax = fNormalMax;
  if (isImmediately) {
    _CurHeightOffset = GetHeightOffsetByDistOffset(_DistOffset);
    _CurLookAtPos = GetRealLookPos(_CurHeightOffset);
  }
}

void CPlayerFollowCam::SetStretchingParams(float factor, float fadeIn, float stay, float fadeOut) {
  // The factor is a percentage of the current distance. At distance 10, factor 60 means 6; a
  // fade-in of 0.5 s then moves 8 units per second and a fade-out of 2 s moves 2. A factor above
  // 100 makes the speeds negative, which moves the camera outward.
  const float stretched = _DistOffset * factor / 100.0f;
  // A fade lasts at least one tick of the last known length, so a very short one cannot produce a
  // huge speed that overshoots in a single step.
  fadeIn = std::max(fadeIn, _LastDt);
  fadeOut = std::max(fadeOut, _LastDt);
  // Both fades over no time at all: the distance jumps, as a zero-length fade would.
  _FadeInSpeed = fadeIn > 0.0f ? (_DistOffset - stretched) / fadeIn : 0.0f;
  _FadeOutSpeed = fadeOut > 0.0f ? (_DistOffset - stretched) / fadeOut : 0.0f;
  _StretchedOffsetDis = stretched;
  const double now = GameClock::Now();
  // The phases are stored as end times on the game clock, and StepDistance compares the current
  // time with them in this order.
  _FadeInTime = now + fadeIn;
  _StayTime = _FadeInTime + stay;
  _FadeOutTime = _StayTime + fadeOut;
  _IsStretching = true;
}

void CPlayerFollowCam::StopCameraStretching() {
  _IsStretching = false;
  _DistOffset = _DistOffsetDest;
}

// ---- manual adjustment ----

void CPlayerFollowCam::OnYawChanged(float delta) {
  // Manual input cancels the automatic movements, here and in the two methods below; otherwise
  // they would pull the camera away from where the player put it.
  _IsModeChangeRecover = _IsSkillRecover = _IsMoveToDest = false;
  if (IsFightLock) {
    // Small drags do not turn a locked camera.
    if (std::abs(delta) < 1.5f) return;
    // Released before the script is called, so the script already finds the lock gone.
    ReleaseFightLock();
    if (FindLuaGlobal) {
      if (auto quit = FindLuaGlobal("QuitCameraLockState")) quit();
    }
  }
  _YawDeg = ClipYawDegree(_YawDeg + delta);
  // The goal follows the hand, so StepYaw has nothing to turn back.
  _YawDegDest = _YawDeg;
  _RealDir = GetDirFromPitchAndYaw(_PitchDeg, _YawDeg);
}

void CPlayerFollowCam::OnPitchChanged(float delta) {
  if (_CamCtrlMode == FIX25D) return;
  _IsModeChangeRecover = _IsSkillRecover = _IsMoveToDest = false;
  _PitchDeg = ClipPitchDegree(_PitchDeg - delta);
  _PitchDegDest = _PitchDeg;
  _RealDir = GetDirFromPitchAndYaw(_PitchDeg, _YawDeg);
}

void CPlayerFollowCam::OnDistanceChanged(float delta) {
  if (_CamCtrlMode == FIX25D) return;
  const PlayerFollowCameraConfig& config = Config();
  _IsModeChangeRecover = _IsSkillRecover = _IsMoveToDest = false;
  const float wanted = _DistOffset + config.CamRollSensitivity * delta;
  const bool pinchStarted = IsMultiDragingStarted && IsMultiDragingStarted();
  // Zooming in past the minimum tries the near view instead. With minimum 2, distance 2.1,
  // sensitivity 1 and delta -0.5 the wanted distance is 1.6, so the script is called and the
  // distance stays as it was. Tiny deltas, a pinch that has just started or a missing script
  // function fall through to the clamp.
  if (!pinchStarted && wanted < config.CamMinOffsetDist && std::abs(delta) >= 0.25f) {
    if (!_Enter_Near_Cam_Lua_Func && FindLuaGlobal) _Enter_Near_Cam_Lua_Func = FindLuaGlobal("TryEnterNearCam");
    if (_Enter_Near_Cam_Lua_Func) {
      _Enter_Near_Cam_Lua_Func();
      return;
    }
  }
  _DistOffsetDest = std::clamp(wanted, config.CamMinOffsetDist, std::max(_CurMaxDistOffset, config.CamMinOffsetDist));
  JumpDistanceTo(_DistOffsetDest);
}

// ---- the late tick ----

float CPlayerFollowCam::DistanceSpeed() const {
  // The order of the tests is the priority of the movements. The fixed part keeps this one from
  // slowing to nothing: a gap of 6 with a CamDistSpeedOffset of 2 gives 3 + 5 = 8 units per
  // second.
  if (_IsModeChangeRecover) return std::abs((_DistOffsetDest - _DistOffset) / Config().CamDistSpeedOffset) + 5.0f;
  // Proportional to the remaining gap, so the movement eases out: a tick of 0.015 s covers a tenth
  // of what is left.
  if (_IsSkillRecover) return std::abs((_DistOffsetDest - _DistOffset) / 0.15f);
  if (_IsQuickRecoverDist) return 15.0f;
  if (_IsMoveToDest) return _DistOffsetSpeed;
  return 3.0f;
}

bool CPlayerFollowCam::Tick(float dt) {
  // Kept for SetStretchingParams, which uses it as the shortest fade.
  _LastDt = dt;
  engine::Transform* host = Main::HostPalyer.Get();
  if (host == nullptr || _CameraTrans.Get() == nullptr) return false;
  if (CCamCtrlMan::Instance().IsTransToPortal) {
    // PlaceRig does not run during a portal transfer, so a model it hid earlier is shown again
    // here.
    if (engine::Transform* model = HostModel(); model != nullptr && model->LocalScale() == glm::vec3(0.0f)) {
      model->SetLocalScale(glm::vec3(kUp));
    }
    return false;
  }
  const glm::vec3 hostPos = host->Position();
  CheckFightLockRange(hostPos);
  // The order of steps matters: the look-at height depends on the new distance, the automatic aim
  // sets the goals that StepOrientation turns toward, and the rig is placed from the finished
  // angles.
  StepDistance(dt);
  // Read after the range check, which may just have let the target go.
  engine::SceneObject* lockTarget = IsFightLock ? _FightLockTarget.Get() : nullptr;
  StepLookAtPoint(hostPos, lockTarget, dt);
  AimAutomatically(*host, lockTarget);
  if (!_IsDraggingScreen) StepOrientation(host->GetSceneObject(), dt);

  _RealDir = GetDirFromPitchAndYaw(_PitchDeg, _YawDeg);
  _RealUp = glm::vec3(0.0f, 1.0f, 0.0f);
  PlaceRig();
  return true;
}

void CPlayerFollowCam::CheckFightLockRange(const glm::vec3& hostPos) {
  if (!IsFightLock || _CamCtrlMode != FOLLOW) return;
  const PlayerFollowCameraConfig& config = Config();
  const float minDist = config.GetCamToPlayerMinDist();
  if (engine::SceneObject* target = _FightLockTarget.Get(); target == nullptr) {
    ReleaseFightLock();
  } else if (_CurMaxDistOffset > 0.0f && minDist > 0.0f) {
    // This is the look-at shift from StepLookAtPoint, measured against minDist. For a target 20
    // away, rate 0.5, distance 7, minimum 2, maximum 10 and minDist 5, the shift is 5 and the
    // result 1. Above UnLockDistRate the lock is given up.
    const glm::vec3 v = Raised(target->GetTransform().Position(), _LockTargetHeightOffset) - Raised(hostPos, _CurHeightOffset);
    const float rate = glm::length(v) * config.FightLogkLookAtPointRate * (_DistOffset - config.CamMinOffsetDist) /
                       _CurMaxDistOffset / minDist;
    if (rate > config.UnLockDistRate) ReleaseFightLock();
  }
}

void CPlayerFollowCam::StepDistance(float dt) {
  if (_IsStretching) {
    const double now = GameClock::Now();
    if (now < _FadeInTime) {
      _DistOffset -= _FadeInSpeed * dt;
    } else if (now < _StayTime) {
      _DistOffset = _StretchedOffsetDis;
    } else if (now < _FadeOutTime) {
      _DistOffset += _FadeOutSpeed * dt;
    } else {
      _DistOffset = _DistOffsetDest;
      _IsStretching = false;
    }
    // Stretching overrides the ordinary approach to _DistOffsetDest until its last phase ends and
    // snaps to that goal.
    return;
  }
  if (StepToward(_DistOffset, _DistOffsetDest, DistanceSpeed() * dt)) {
    _IsQuickRecoverDist = false;
    EndMoveToDestIfDone();
  } else {
    _CurHeightOffset = GetHeightOffsetByDistOffset(_DistOffset);
  }
}

void CPlayerFollowCam::StepLookAtPoint(const glm::vec3& hostPos, engine::SceneObject* lockTarget, float dt) {
  const PlayerFollowCameraConfig& config = Config();
  _HeightOffset = GetHeightOffsetByDistOffset(_DistOffset);
  if (std::abs(_HeightOffset - _CurHeightOffset) > 1e-6f) StepToward(_CurHeightOffset, _HeightOffset, _HeightOffsetSpeed * dt);
  glm::vec3 wanted = Raised(hostPos, _CurHeightOffset);
  if (lockTarget != nullptr && _CurMaxDistOffset > 0.0f) {
    const glm::vec3 v = Raised(lockTarget->GetTransform().Position(), _LockTargetHeightOffset) - wanted;
    // With a lock the point moves from the host toward the target, more so the farther the camera
    // is; at the minimum distance there is no shift.
    wanted += v * config.FightLogkLookAtPointRate * (_DistOffset - config.CamMinOffsetDist) / _CurMaxDistOffset;
  }
  const glm::vec3 toWanted = wanted - _CurLookAtPos;
  const float maxStep = LOOK_AT_POS_OFFSET_SPEED * dt;
  const float gap = glm::length(toWanted);
  // The point glides at a limited speed instead of jumping with the host or a new target. Dividing
  // by gap is fine here, as it is greater than maxStep.
  _CurLookAtPos = gap > maxStep ? _CurLookAtPos + toWanted / gap * maxStep : wanted;
}

void CPlayerFollowCam::AimAutomatically(engine::Transform& host, engine::SceneObject* lockTarget) {
  engine::SceneObject& hostObject = host.GetSceneObject();
  _IsMoving = HostPlayerQueries::HasBehavior &&
              (HostPlayerQueries::HasBehavior(hostObject, HostPlayerQueries::Move) ||
               HostPlayerQueries::HasBehavior(hostObject, HostPlayerQueries::Follow) ||
               HostPlayerQueries::HasBehavior(hostObject, HostPlayerQueries::JoyStickMove));
  // A recovery already has its own yaw goal, which must not be overwritten while it runs.
  if (_IsModeChangeRecover || _IsSkillRecover) return;
  if (lockTarget != nullptr) {
    UpdateForwardDeg(lockTarget->GetTransform().Position() - host.Position());
  } else if (_IsMoving && _CamCtrlMode == FOLLOW && !_IsLockCurState) {
    UpdateForwardDeg(host.Forward());
  }
}

void CPlayerFollowCam::StepOrientation(engine::SceneObject& hostObject, float dt) {
  bool turn = true;
  bool plainFollow = false;
  if (!IsFightLock && !_IsModeChangeRecover) {
    // Fixed modes turn only for a skill recovery. Elsewhere, with no recovery or scripted move
    // under way, the camera turns only behind a moving host whose view is not locked. A fight lock
    // or mode change gets past these limits and always turns.
    if (_CamCtrlMode == FIX3D || _CamCtrlMode == FIX25D) {
      turn = _IsSkillRecover;
    } else if (!_IsSkillRecover && !_IsMoveToDest) {
      turn = _IsMoving && !_IsLockCurState;
      plainFollow = turn;
    }
  }
  if (!turn) return;
  const float k = IsQuickFollow ? 4.0f : 1.0f;
  // A skill recovery changes yaw only: pitch counts as arrived and StepPitch is not called.
  const bool pitchArrived = _IsSkillRecover || StepPitch(k, dt);
  const bool yawArrived = StepYaw(k, plainFollow, hostObject, dt);
  if (_IsModeChangeRecover && yawArrived && pitchArrived) _IsModeChangeRecover = false;
  if (_IsSkillRecover && yawArrived) _IsSkillRecover = false;
  if (_IsChangeLockTarget && yawArrived) _IsChangeLockTarget = false;
}

bool CPlayerFollowCam::StepPitch(float k, float dt) {
  const PlayerFollowCameraConfig& config = Config();
  const float diff = ClipDegreeDiff(_PitchDegDest - _PitchDeg);
  // The speed rises as the remaining angle shrinks. With minimum 10, maximum 40 and k 1, a gap of
  // 90 degrees gives 10 and a gap of 30 gives 30.
  float speed = config.CamMinPitchSpeed + (1.0f - std::abs(diff) / 90.0f) * (k * config.CamMaxPitchSpeed - config.CamMinPitchSpeed);
  if (_IsModeChangeRecover) speed = config.CamPitchRecoverSpeed;
  else if (_IsMoveToDest) speed = _PitchSpeed;
  const float step = speed * dt;
  if (std::abs(diff) > step) {
    _PitchDeg += diff > 0.0f ? step : -step;
  } else {
    _PitchDeg = _PitchDegDest;
    EndMoveToDestIfDone();
  }
  _PitchDeg = ClipPitchDegree(_PitchDeg);
  return std::abs(ClipDegreeDiff(_PitchDegDest - _PitchDeg)) < Util::FloatZero;
}

bool CPlayerFollowCam::StepYaw(float k, bool plainFollow, engine::SceneObject& hostObject, float dt) {
  const PlayerFollowCameraConfig& config = Config();
  const float diff = ClipDegreeDiff(_YawDegDest - _YawDeg);
  // A weight that peaks at a right angle: 0 at a difference of 0, 0.5 at 45, 1 at 90 and 0 again
  // at 180.
  const float a = 1.0f - std::abs(std::abs(diff) - 90.0f) / 90.0f;
  float speed = 0.0f;
  if (_IsModeChangeRecover) {
    speed = config.CamYawRecoverSpeed;
  } else if (_IsSkillRecover || _IsChangeLockTarget) {
    // Within 45 degrees the turn slows from the full slow speed at 45 to a tenth of it near the
    // goal; the remaining tenth lets it arrive.
    speed = std::abs(diff) <= 45.0f
                ? config.CamYawRecoverSpeedSlow * 0.1f + 2.0f * a * config.CamYawRecoverSpeedSlow * 0.9f
                : config.CamYawRecoverSpeed;
  } else if (IsFightLock) {
    speed = config.FightLockYawSpeed;
  } else {
    // A distant camera turns more slowly: the factor is 1 up to distance 10, 0.75 at 20, and 0.5
    // from 30 on.
    const float f = _DistOffset > 10.0f ? 1.0f - std::min((_DistOffset - 10.0f) / 40.0f, 0.5f) : 1.0f;
    speed = (config.CamMinYawSpeed + a * (k * config.CamMaxYawSpeed - config.CamMinYawSpeed)) * f;
  }
  // Plain following keeps pace with a host faster or slower than its profession usually runs.
  if (plainFollow && HostPlayerQueries::GetHostPlayerMoveSpeed) {
    const float hostSpeed = HostPlayerQueries::GetHostPlayerMoveSpeed(hostObject);
    const float defaultSpeed = CCamCtrlMan::Instance().CurProDefaultSpeed;
    // A host running at 6 with a default of 4 turns the camera 1.5 times as fast; a zero in either
    // value leaves the speed unchanged.
    if (hostSpeed > 0.0f && defaultSpeed > 0.0f) speed *= hostSpeed / defaultSpeed;
  }
  const float step = speed * dt;
  if (std::abs(diff) > step) {
    _YawDeg += diff > 0.0f ? step : -step;
  } else {
    _YawDeg = _YawDegDest;
  }
  _YawDeg = ClipYawDegree(_YawDeg);
  return std::abs(ClipDegreeDiff(_YawDegDest - _YawDeg)) < Util::FloatZero;
}

// ---- collision, host hiding and placement ----

bool CPlayerFollowCam::CollisionFix(int layerMask) {
  const PlayerFollowCameraConfig& config = Config();
  float probe = 0.0f;
  // A free view or a forced jump probes with the current distance and remembers it for the time an
  // obstacle is in the way.
  if (_CamTraceResult == CameraTraceResult::NoHit || _IsDistChangeByForce) {
    probe = _DistOffset;
    _IsDistChangeByForce = false;
    dist_before_hit = probe;
  } else {
    // Probe with the length wanted before the obstacle, so the camera springs back once it is gone.
    probe = dist_before_hit;
  }
  const CameraTraceResult previous = _CamTraceResult;
  glm::vec3 end(0.0f);
  float hitDistance = 0.0f;
  _CamTraceResult = CMapUtil::CameraTrace(layerMask, _CurLookAtPos, _CameraRadius, -_RealDir * probe, end, hitDistance);
  if (_CamTraceResult != CameraTraceResult::NoHit) {
    // While blocked, the distance is set to its goal so StepDistance has nothing to move; the
    // obstacle alone decides the actual position.
    _DistOffset = _DistOffsetDest;
    _IsQuickRecoverDist = false;
    // The camera keeps a least distance from the look-at point, even when the trace hits sooner: a
    // terrain hit at 0.05 still places it at 0.1.
    const float nearest = _CamTraceResult == CameraTraceResult::HitCameraCollision ? _MinCamCollisionDist : 0.1f;
    _RealPos = _CurLookAtPos - glm::normalize(_RealDir) * std::max(hitDistance, nearest);
  } else {
    if (previous != CameraTraceResult::NoHit) {
      // The first clear trace after a hit restores the length from before it, and StepDistance
      // covers any rest at the quick recovery speed.
      _DistOffset = std::clamp(dist_before_hit, config.CamMinOffsetDist,
                               std::max(_CurMaxDistOffset, config.CamMinOffsetDist));
      _IsQuickRecoverDist = true;
    }
    _RealPos = _CurLookAtPos - _RealDir * _DistOffset;
  }

  float lookGround = CEngineUtil::InvalidHeight;
  if (float h = 0.0f; CMapUtil::GetMapHeight(_CurLookAtPos, _CameraRadius, h)) lookGround = h;
  if (float ground = 0.0f; CMapUtil::GetMapHeight(_RealPos, _CameraRadius, ground)) {
    float y = _RealPos.y;
    bool raised = false;
    if (y < ground + _CameraTerrainHitHeight) {
      const glm::vec3 lifted(_RealPos.x, ground + _CameraTerrainHitHeight, _RealPos.z);
      // Lifting above the ground is accepted only if the camera stays nearer to the look-at point
      // than _DistOffset. The lifted height is used for the next comparison either way.
      if (LengthSquared(lifted - _CurLookAtPos) < _DistOffset * _DistOffset) {
        _RealPos = lifted;
        raised = true;
      }
      y = ground + _CameraTerrainHitHeight;
    }
    if (lookGround != CEngineUtil::InvalidHeight && y < lookGround + _CameraTerrainHitHeight) {
      // The camera also stays above the ground under the look-at point: with that ground at 5 and
      // a margin of 0.5, a height of 5.2 becomes 5.5.
      _RealPos.y = lookGround + _CameraTerrainHitHeight;
      return false;
    }
    if (raised) return false;
  }
  // True asks PlaceRig to hide the host because the camera is almost inside it. A camera raised
  // off the ground has already returned false above.
  return LengthSquared(_RealPos - _CurLookAtPos) < _MinCamHostDist * _MinCamHostDist;
}

void CPlayerFollowCam::PlaceRig() {
  const int mask = IsQuickFollow ? CEngineUtil::LayerMaskTerrainBuildingCameraCollision
                                 : CEngineUtil::LayerMaskTerrainCameraCollision;
  const bool tooClose = CollisionFix(mask);
  if (engine::Transform* model = HostModel()) {
    // A scripted size change is neither hidden nor restored here.
    if (tooClose && model->LocalScale() == glm::vec3(1.0f)) {
      // Zero scale doubles as the mark of a hidden model: the branch below and the portal case in
      // Tick restore only a model that has exactly this scale.
      model->SetLocalScale(glm::vec3(0.0f));
    } else if (!tooClose && model->LocalScale() == glm::vec3(0.0f)) {
      model->SetLocalScale(glm::vec3(1.0f));
    }
  }
  const glm::vec3 v = _CurLookAtPos - _RealPos;
  // The ground correction may have moved the camera off the original line, so the direction is
  // taken anew. Below 0.02 units the old one stays, which avoids dividing by almost nothing.
  if (const float length = glm::length(v); length >= 0.02f) _RealDir = v / length;
  engine::Transform& rig = *_CameraTrans.Get();
  rig.SetPosition(_RealPos);
  EngineExtension::SetDirAndUp(rig, _RealDir, _RealUp);
  // The buildings between camera and look-at point are adjusted again only when one of the two
  // ends has moved.
  if (_CurLookAtPos != _LastVStart || _RealPos != _LastVEnd) {
    CEnvTransparentEffectMan::RayAdjustBuildings(_CurLookAtPos, _RealPos - _CurLookAtPos);
    _LastVStart = _CurLookAtPos;
    _LastVEnd = _RealPos;
  }
}

}  // namespace client
