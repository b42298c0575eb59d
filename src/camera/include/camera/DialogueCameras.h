// The NPC dialogue camera, which glides the rig to a close-up point on the NPC's model and back,
// the staged-scene dialogue camera, which only switches a shallow depth of field, and the
// component that picks an NPC's close-up point pair by the animation it plays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "camera/CameraMoveCallback.h"
#include "camera/HaldenCamCtrl.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client {

class NpcCameraPosInfo : public engine::Component {
 public:
  struct CamInfo {
    std::string AnimName;
    std::int32_t PosSet = 0;
  };
  NpcCameraPosInfo() { RegisterType(); }
  bool TicksEachFrame() const override { return false; }

  std::vector<CamInfo> AnimList;

  int FindAnim(std::string_view name) const;
  bool IsAnimExisted(std::string_view name) const { return FindAnim(name) >= 0; }
  std::int32_t GetPos(std::string_view name) const;
  int GetCount() const { return static_cast<int>(AnimList.size()); }
  std::string GetAnimAt(int index) const;

  static void RegisterType();
};

class CNpcDialogueCam : public HaldenCamCtrl {
 public:
  enum MoveStage : int { NONE = -1, MOVING_NEAR = 0, LOOKING_AT = 1, MOVING_FAR = 2 };
  static constexpr float CAMERA_IN_DURATION = 0.6f;
  static constexpr float CAMERA_OUT_DURATION = 0.6f;
  static constexpr float CAMERA_IN_FOV = 35.0f;
  static constexpr float CAMERA_CULL_NEAR_IN = 0.01f;
  static constexpr float CAMERA_CULL_NEAR_OUT = 0.5f;

  ~CNpcDialogueCam() override;

  // Type 1 glides in, type 2 glides back; other types only record the target and the type.
  void SetCameraLocation(engine::SceneObject* target, int type, CameraMoveCallback callback);
  void SetDestDir(const glm::vec3& /*direction*/) {}
  void GetHangPoint(engine::SceneObject* target, engine::Transform*& pos, engine::Transform*& lookAt) const;
  void OnDisable() override;
  bool IsAllowManualAdjust() override { return false; }

  MoveStage CurStage() const { return _CurStage; }
  engine::SceneObject* Target() const { return _Target.Get(); }

 private:
  void MoveIn(CameraMoveCallback callback);
  void MoveBack(CameraMoveCallback callback);
  void StopTweens();
  // Hands the scripts' callback of the glide that just ended its one call.
  void CallMoveDone();

  engine::Handle<engine::SceneObject> _Target;
  engine::Handle<engine::Transform> _NpcCamPos;
  engine::Handle<engine::Transform> _NpcCamLookAt;
  float _OriginalFOV = 60.0f;
  glm::vec3 _OriginPos{0.0f};
  glm::vec3 _OriginLookAtPos{0.0f};
  MoveStage _CurStage = NONE;
  bool _HasOrigin = false;
  // Where a glide in stopped by a mode switch left the rig: a glide in asked for while the rig still
  // stands there replaces the stopped one and keeps its way back to the game view.
  bool _GlideInStopped = false;
  glm::vec3 _StoppedAt{0.0f};
  // The callback of the glide under way, held here rather than in the glide's own completion so
  // that the completion stays small enough to need no heap block; it goes when the glide is stopped.
  CameraMoveCallback _MoveDone;
};

class CNpcSceneDialogCam : public HaldenCamCtrl {
 public:
  void Start() { EnableDOF(true); }
  void EnableCameraEffect(bool enable) { EnableDOF(enable); }
  void OnDisable() override { EnableDOF(false); }
  static void EnableDOF(bool enable);
};

}  // namespace client
