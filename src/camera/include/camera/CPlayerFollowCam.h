// The camera of normal play: it orbits a look-at point above the host player, turns behind the
// host while it moves, toward a skill's direction or a locked fight target, takes the player's
// drags and pinches, and keeps out of walls and above the ground.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "camera/CameraWorldPlaceholders.h"
#include "camera/HaldenCamCtrl.h"
#include "camera/PlayerFollowCameraConfig.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client {

class CPlayerFollowCam : public HaldenCamCtrl {
 public:
  enum CTRL_MODE : int { FOLLOW = 0, FIX3D = 1, FIX25D = 2 };
  static constexpr float LOOK_AT_POS_OFFSET_SPEED = 50.0f;
  static constexpr int kNormalPriority = 10;

  CPlayerFollowCam();

  bool Tick(float dt) override;
  void OnYawChanged(float delta) override;
  void OnPitchChanged(float delta) override;
  void OnDistanceChanged(float delta) override;

  void SetCameraCtrlMode(int mode, bool bChangeYaw, bool bChangePitch, bool bChangeDist, bool isImmediately);
  void SetCamParams(bool is_locked, int priority);
  void ResetCameraMode();
  void SetToDefaultCamera(bool bChangeYaw, bool bChangePitch, bool bChangeDistOffset, bool isImmediately);
  void SetCamFightLockState(bool isLock, engine::SceneObject* target);
  void RecoverCameraBySkill(float x, float z);
  void StopRecoverCamera();
  void SetOwnDestDistOffset(float fDistOffset, bool bImmediate);
  void SetDefaultDestDistOffset(bool bImmediate);
  void SetDestDistOffset(float fDist, bool bImmediate);
  void SetDestDistOffsetAndDestPitchDeg(float fDistOffset, float fPitchDeg, float fDistOffsetSpeed, float fPitchSpeed);
  void SetHeightOffsetInterval(float fNormalMin, float fNormalMax, bool isImmediately);
  void SetHeightOffset2D(float fHeightOffset) { _HeightOffset2D = fHeightOffset; }
  void SetStretchingParams(float factor, float fadeIn, float stay, float fadeOut);
  void StopCameraStretching();
  void DragStart() { _IsDraggingScreen = true; }
  void DragEnd() { _IsDraggingScreen = false; }

  int DestCamCtrlMode() const { return _DestCamCtrlMode; }
  int CamCtrlMode() const { return _CamCtrlMode; }
  int CamLockPriority() const { return _CamLockPriority; }
  float DistOffset() const { return _DistOffset; }
  float DistOffsetDest() const { return _DistOffsetDest; }
  float PitchDegDest() const { return _PitchDegDest; }
  float YawDegDest() const { return _YawDegDest; }
  float CurHeightOffset() const { return _CurHeightOffset; }
  const glm::vec3& CurLookAtPos() const { return _CurLookAtPos; }
  const glm::vec3& GetCamDir() const { return _RealDir; }
  float GetHeightOffset() const { return GetHeightOffsetByDistOffset(_DistOffsetDest); }
  float GetHeightOffsetByDistOffset(float d) const;
  glm::vec3 GetRealLookPos(float fHeightOffset) const;
  glm::vec3 GetCamCurPos() const;
  CameraTraceResult CamTraceResult() const { return _CamTraceResult; }
  bool IsQuickRecoverDist() const { return _IsQuickRecoverDist; }
  bool IsModeChangeRecover() const { return _IsModeChangeRecover; }
  bool IsSkillRecover() const { return _IsSkillRecover; }
  bool IsMoveToDest() const { return _IsMoveToDest; }
  bool IsStretching() const { return _IsStretching; }
  bool IsFightLock = false;
  bool IsQuickFollow = false;

  // The input manager's answer whether the current multi-finger touch has already zoomed.
  static inline std::function<bool()> IsMultiDragingStarted;
  // The Lua globals "TryEnterNearCam" and "QuitCameraLockState"; empty while they do not exist.
  static inline std::function<std::function<void()>(const char*)> FindLuaGlobal;

 private:
  void SetLockConfig(int priority, int mode);
  const PlayerFollowCameraConfig& Config() const;
  void ReleaseFightLock();
  void UpdateForwardDeg(const glm::vec3& v);
  void JumpDistanceTo(float d);
  void EndMoveToDestIfDone();
  float DistanceSpeed() const;
  // The steps of one late tick, in the order they must run: each reads what the one before left.
  void CheckFightLockRange(const glm::vec3& hostPos);
  void StepDistance(float dt);
  void StepLookAtPoint(const glm::vec3& hostPos, engine::SceneObject* lockTarget, float dt);
  void AimAutomatically(engine::Transform& host, engine::SceneObject* lockTarget);
  void StepOrientation(engine::SceneObject& hostObject, float dt);
  // One turn of pitch or yaw toward its goal; true once it is there.
  bool StepPitch(float k, float dt);
  bool StepYaw(float k, bool plainFollow, engine::SceneObject& hostObject, float dt);
  bool CollisionFix(int layerMask);
  void PlaceRig();
  engine::Transform* HostModel();
  engine::SceneObject* HostObject() const;

  engine::Handle<engine::Transform> _HostPlayerModel;
  int _DestCamCtrlMode = FOLLOW;
  int _CamCtrlMode = FOLLOW;
  glm::vec3 _CurLookAtPos{0.0f};
  float _PitchDegDest = 0.0f;
  float _YawDegDest = 0.0f;
  float _DistOffset = 0.0f;
  float _DistOffsetDest = 0.0f;
  bool _IsDistChangeByForce = false;
  float _CurMaxDistOffset = 0.0f;
  CameraTraceResult _CamTraceResult = CameraTraceResult::NoHit;
  float _HeightOffset = 1.25f;
  float _CurHeightOffset = 1.25f;
  float _HeightOffsetSpeed = 1.0f;
  float _HeightOffsetMin = 0.0f;
  float _HeightOffsetMax = 0.0f;
  float _HeightOffset2D = 0.0f;
  bool _IsMoveToDest = false;
  float _DistOffsetSpeed = 0.0f;
  float _PitchSpeed = 0.0f;
  bool _IsDraggingScreen = false;
  bool _IsMoving = false;
  bool _IsModeChangeRecover = false;
  bool _IsQuickRecoverDist = false;
  bool _HasOwnDistOffset = false;
  int _CamLockPriority = -1;
  bool _IsLockCurState = false;
  // The mode each lock priority asked for. A flat list that keeps its room: the few priorities are
  // set again on every camera switch.
  std::vector<std::pair<int, int>> _LockConfigs;
  bool _IsSkillRecover = false;
  glm::vec3 _SkillRecoverDir{0.0f, 0.0f, 1.0f};
  bool _IsChangeLockTarget = false;
  engine::Handle<engine::SceneObject> _FightLockTarget;
  float _LockTargetHeightOffset = 0.0f;
  std::function<void()> _Enter_Near_Cam_Lua_Func;
  glm::vec3 _LastVStart{0.0f};
  glm::vec3 _LastVEnd{0.0f};
  float dist_before_hit = 0.0f;
  bool _IsStretching = false;
  float _StretchedOffsetDis = 0.0f;
  float _FadeInSpeed = 0.0f;
  float _FadeOutSpeed = 0.0f;
  double _FadeInTime = 0.0;
  double _StayTime = 0.0;
  double _FadeOutTime = 0.0;
  // The delta time of the last tick: a stretch requested between ticks measures its fades by it.
  float _LastDt = 0.0f;
};

}  // namespace client
