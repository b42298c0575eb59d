// The camera of the appearance screens (outfit, mount, wings, weapon): the rig flies from the game
// view to a point around the host given by yaw, pitch, distance and height, orbits there under
// the player's drags and pinches, and flies back to the game camera on request. The host's model
// is hidden while the camera is nearly inside it.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "camera/DialogueCameras.h"
#include "camera/HaldenCamCtrl.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "world/CMapUtil.h"

namespace client {

class CUIExteriorCam : public HaldenCamCtrl {
 public:
  enum MoveStage : int { NONE = -1, MOVING_NEAR = 0, LOOKING_AT = 1, MOVING_FAR = 2 };
  static constexpr float CAMERA_IN_DURATION = 0.6f;
  static constexpr float CAMERA_OUT_DURATION = 0.6f;
  static constexpr float MIN_PITCH = -50.0f;
  static constexpr float MAX_PITCH = 30.0f;
  static constexpr float MIN_DISTANCE = 1.0f;
  static constexpr float MAX_DISTANCE = 12.0f;
  static constexpr float DIS_OFFSET_SPEED = 3.0f;
  static constexpr float HEIGHT_OFFSET_SPEED = 2.0f;
  static constexpr float yaw_adjust = 1.0f;
  static constexpr float pitch_adjust = 0.5f;
  static constexpr float dist_adjust = 0.5f;
  static constexpr float height_adjust = 0.1f;
  // Nearer than this to the look-at point the host's model is hidden.
  static constexpr float kHideModelDistance = 0.3f;

  ~CUIExteriorCam() override;

  void SetDestParams(float yaw, float pitch, float distance, float heightOffset, float minDistance);
  void SetHeightOffset(float h) { _HeightOffset = h; }
  // Type 1 flies in, type 2 flies back to the game camera; other types only record the type.
  void SetCameraLocation(int type, CameraMoveCallback callback);
  void MoveCamToDest();
  void SetDegAndDistance(float yaw, float pitch, float distance, float height);

  bool Tick(float dt) override;
  void OnYawChanged(float delta) override;
  void OnPitchChanged(float delta) override;
  void OnDistanceChanged(float delta) override;
  void OnDisable() override;
  bool IsAllowManualAdjust() override { return _CurStage == LOOKING_AT; }

  engine::Transform* HostPlayerModel();
  engine::Transform* LookAtTarget() const;

  void AddOrSubForTest(int type, bool isAdd);
  void ShowData();
  void FindInputField();
  float ShowYawDeg(const glm::vec3& direction) const;

  MoveStage CurStage() const { return _CurStage; }
  float DistOffset() const { return _DistOffset; }
  float DistOffsetDest() const { return _DistOffsetDest; }
  float CurHeightOffset() const { return _CurHeightOffset; }
  const glm::vec3& CurTargetPos() const { return _CurTargetPos; }
  CameraTraceResult CamTraceResult() const { return _CamTraceResult; }

 private:
  void ApplyDirAndUp();
  void Approach(CameraMoveCallback callback);
  // Stops the flight of the rig, and with it the flight's callback, uncalled.
  void StopFlights(engine::Transform* rig);
  void CallMoveDone();
  void UpdateHostPlayerIsNeedHide();
  glm::vec3 GetCamPosAfterCollionFix(const glm::vec3& wanted) const;
  bool CollisionFix();

  engine::Handle<engine::Transform> _HostPlayerModel;
  glm::vec4 _Params{300.0f, 5.0f, 3.0f, 1.25f};
  CameraTraceResult _CamTraceResult = CameraTraceResult::NoHit;
  glm::vec3 _CurTargetPos{0.0f};
  float _MinDistance = MIN_DISTANCE;
  float _DistOffset = 3.0f;
  float _DistOffsetDest = 3.0f;
  float _HeightOffset = 0.0f;
  float _CurHeightOffset = 0.0f;
  bool _IsDistChange = false;
  MoveStage _CurStage = NONE;
  float dist_before_hit = MIN_DISTANCE;
  engine::Handle<engine::ui::InputField> _Yaw_InputField;
  engine::Handle<engine::ui::InputField> _Pitch_InputField;
  engine::Handle<engine::ui::InputField> _Dist_InputField;
  engine::Handle<engine::ui::InputField> _Height_InputField;
  engine::Handle<engine::SceneObject> inputField;
  // The callback of the flight under way, held here rather than in the flight's own completion so
  // that the completion stays small enough to need no heap block; it goes when the flight is stopped.
  CameraMoveCallback _MoveDone;
};

}  // namespace client
