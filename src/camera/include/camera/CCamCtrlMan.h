// The camera controller manager: one controller per camera mode, the current one ticked once per
// late frame and handed the manual adjustments of the input manager, and the main camera's
// forward and right vectors cached for code that moves things relative to the view.
#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "camera/CBossActionCam.h"
#include "camera/CDungeonEndCam.h"
#include "camera/CPlayerFollowCam.h"
#include "camera/CPlayerNearCam.h"
#include "camera/CSKillActionCam.h"
#include "camera/CUIExteriorCam.h"
#include "camera/DialogueCameras.h"
#include "camera/HaldenCamCtrl.h"
#include "camera/PlayerFollowCameraConfig.h"
#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"

namespace client {

class CCamCtrlMan : public Singleton<CCamCtrlMan> {
 public:
  enum CAM_CTRL_MODE : int {
    INVALID = 0,
    LOGIN = 1,
    GAME = 2,
    CG = 3,
    NPC = 4,
    DUNGEON = 5,
    EXTERIOR = 6,
    NEAR = 7,
    BOSS = 8,
    SKILLACT = 9,
    SCENEDIALOG = 10,
  };
  enum ADJUST_STYLE : int { NONE = -1, PITCH = 0, YAW = 1, DISTANCE = 2 };

  CCamCtrlMan();

  void SetCurCamCtrl(int ctrlType, bool isReset, engine::SceneObject* target = nullptr, int type = 1,
                     CameraMoveCallback callback = {});
  // Fresh controllers for every mode but the scene dialogue; none is current afterwards.
  void Reset();
  void Tick(float dt);
  void ManualAdjustCamera(int type, float delta);
  CAM_CTRL_MODE GetCurCamCtrlMode() const;
  int CurCamType() const { return _CurCamType; }

  CPlayerFollowCam* GetGameCamCtrl() const { return _GameCamCtrl.get(); }
  CNpcDialogueCam* GetNpcCamCtrl() const { return _NpcCamCtrl.get(); }
  CPlayerNearCam* GetNearCamCtrl() const { return _NearCamCtrl.get(); }
  CDungeonEndCam* GetDungeonCamCtrl() const { return _DungeonCamCtrl.get(); }
  CUIExteriorCam* GetExteriorCamCtrl() const { return _UIExteriorCamCtrl.get(); }
  CBossActionCam* GetBossCamCtrl() const { return _BossCamCtrl.get(); }
  CSKillActionCam* GetSkillActCamCtrl() const { return _SkillActCamCtrl.get(); }
  CNpcSceneDialogCam* GetSceneDialogCamCtrl() const { return _NpcDlgCamCtrl.get(); }
  void SetNpcInfo(const glm::vec3& direction) { _NpcCamCtrl->SetDestDir(direction); }
  HaldenCamCtrl* CurCamCtrl() const { return _CurCamCtrl; }
  glm::vec3 GetLookAtPosOfGameModel() const;

  engine::Camera* MainCamera() const { return _MainCamera.Get(); }
  const glm::vec3& MainCameraDir() const { return _MainCameraDir; }
  const glm::vec3& MainCameraRight() const { return _MainCameraRight; }
  bool IsTransToPortal = false;
  float CurProDefaultSpeed = 0.0f;

  // Makes the dungeon-end controller current with an overwrite of its next shot and records
  // DUNGEON as the mode, so the boss helpers no longer act once a boss shot has been replaced.
  void SetDungeonCamParam(const glm::vec3& destPos, const glm::vec3& destRot, float destFov);
  void SetSkillActInfo(float angle, float offset, float duration, float oriAngle);
  void StartBossCamMove(CameraMoveCallback callback, float duration);
  void SetExteriorCamParams(float yawDeg, float pitchDeg, float dist, float height, float minDistance);
  void SetExteriorCamHeightOffset(float heightOffset);
  void AddOrSubForTest(int type, bool isAdd);
  void SetExteriorDebugParams(float yawDeg, float pitchDeg, float dist, float height);
  void SetNearCamProfCfg(bool onRide);
  void SetNearCamRollSensitivity(float sensitivity);
  void EnableNearCamLookIK(bool enable);

  void SetStretchingParams(float factor, float fadeIn, float stay, float fadeOut);
  void StopCameraStretching();
  void QuickRecoverCamToDest(float x, float z);
  void DragScreenStart();
  void DragScreenEnd();
  // Whether a box of `size` standing on the transform's position meets the main camera's view.
  bool IsGameObjectInCamera(const engine::Transform* transform, const glm::vec3& size) const;

  // The tuning the follow camera reads; the start-up component hands over the one it read.
  static const PlayerFollowCameraConfig& FollowConfig();
  static void SetFollowConfig(const PlayerFollowCameraConfig* config);

  static std::string_view ModeName(int mode);

 private:
  void CreateControllers();

  HaldenCamCtrl* _CurCamCtrl = nullptr;
  std::unique_ptr<CLoginCamCtrl> _LoginCamCtrl;
  std::unique_ptr<CPlayerFollowCam> _GameCamCtrl;
  // The CG slot exists and is always empty: a cut-scene moves the camera by its own timeline.
  HaldenCamCtrl* _CGCamCtrl = nullptr;
  std::unique_ptr<CNpcDialogueCam> _NpcCamCtrl;
  std::unique_ptr<CDungeonEndCam> _DungeonCamCtrl;
  std::unique_ptr<CUIExteriorCam> _UIExteriorCamCtrl;
  std::unique_ptr<CPlayerNearCam> _NearCamCtrl;
  std::unique_ptr<CBossActionCam> _BossCamCtrl;
  std::unique_ptr<CSKillActionCam> _SkillActCamCtrl;
  // Kept across Reset: a staged scene's dialogue outlives the main camera's rebuilds.
  std::unique_ptr<CNpcSceneDialogCam> _NpcDlgCamCtrl = std::make_unique<CNpcSceneDialogCam>();
  engine::Handle<engine::Camera> _MainCamera;
  glm::vec3 _MainCameraDir{0.0f, 0.0f, 1.0f};
  glm::vec3 _MainCameraRight{1.0f, 0.0f, 0.0f};
  int _CurCamType = INVALID;
};

}  // namespace client
