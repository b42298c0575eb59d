// The close-up camera of the host player: flies in from the game camera to the profession's
// framing, lets the player orbit and pinch through three framing stages, and flies back to the
// game camera when pinched out of the widest stage.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "camera/DialogueCameras.h"
#include "camera/HaldenCamCtrl.h"
#include "camera/PlayerNearCameraConfig.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace client {

class SimpleLookIK2;

class CPlayerNearCam : public HaldenCamCtrl {
 public:
  enum MoveStage : int { NONE = -1, MOVING_NEAR = 0, LOOKING_AT = 1, MOVING_FAR = 2 };
  static constexpr float CAMERA_IN_DURATION = 0.5f;
  static constexpr float CAMERA_OUT_DURATION = 0.5f;
  static constexpr float IK_LOOK_ANGLE_LERP = 45.0f;
  static constexpr float IK_LOOK_ANGLE_MAX = 65.0f;
  static constexpr float kEffectNearClipPlane = 0.01f;
  // Closer than this to the look-at point during a flight the host's model is hidden.
  static constexpr float kHideModelDistance = 0.7f;

  ~CPlayerNearCam() override;

  // Type 1 flies in, type 2 flies back to the game camera; other types only record the type.
  void SetCameraLocation(int type, CameraMoveCallback callback);
  // The set handed over stays in use until the next call, whatever the scripts read meanwhile.
  void SetProfConfig(bool bOnRide);
  void EnableLookIK(bool enable);

  bool Tick(float dt) override;
  void OnYawChanged(float delta) override;
  void OnPitchChanged(float delta) override;
  void OnDistanceChanged(float delta) override;
  void OnDisable() override;
  bool IsAllowManualAdjust() override { return _CurStage == LOOKING_AT; }

  float RollSensitivity = 0.05f;

  MoveStage CurStage() const { return _CurStage; }
  NearCamStage CurStageKind() const { return _StageCfg ? _StageCfg->_Stage : NearCamStage::Body; }
  float DistOffset() const { return _DistOffset; }
  float CurHeightOffset() const { return _CurHeightOffset; }
  const glm::vec3& CurLookAtPos() const { return _CurLookAtPos; }
  float GetRealHeightOffset() const;

  // The profession sets the close-up camera takes from; the start-up component hands over its own.
  static void SetNearConfig(const PlayerNearCameraConfig* config);
  // The Lua global "OpenOrCloseUIPanel"; empty while the scripts have none.
  static inline std::function<void(std::string_view, bool)> OpenOrCloseUIPanel;

 private:
  engine::Transform* HostModel();
  SimpleLookIK2* LookIK();
  engine::Transform* HostHead();
  engine::Transform* HostEyes();
  void InitDefaultParams();
  void ClampPitch();
  void UpdateDir();
  void EnableCameraEffect(bool enable);
  glm::vec3 HostPos() const;
  glm::vec3 GetGameCamPosAfterCollionFix(float h) const;
  void DoCamMove(bool bMoveNear, const glm::vec3& camDesPos, float desHeightOffset, float desFOV,
                 CameraMoveCallback callback);
  void StopMoveTweens();
  void MoveToStage(bool closer);

  engine::Handle<engine::Transform> _HostPlayerModel;
  engine::Handle<SimpleLookIK2> _IKComponent;
  engine::Handle<engine::Transform> _HostPlayerHead;
  engine::Handle<engine::Transform> _HostPlayerEyes;
  MoveStage _CurStage = NONE;
  glm::vec3 _CurLookAtPos{0.0f};
  PlayerNearCameraConfig::ProfCfgPtr _ProfCfg;
  PlayerNearCameraConfig::StageCfgPtr _StageCfg;
  float _DistOffset = 3.0f;
  float _CurHeightOffset = 1.45f;
  bool _IsEnterNearCam = false;
  bool _IsQuitNearCam = false;
  float _OriginFOV = 0.0f;
  float _OriginNearClipPlane = 0.5f;
  bool _EffectsOn = false;
  int _OriginCullingMask = 0;
  // The flight's callback, held here so that the flight's completion needs no heap block; it goes
  // when the flight is stopped.
  CameraMoveCallback _MoveDone;
};

}  // namespace client
