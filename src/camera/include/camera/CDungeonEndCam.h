// The camera of a dungeon's end: the rig flies to a point in front of the target (usually the
// host) and turns back to face it, narrowing or widening the view, then holds there with a
// shallow depth of field until the scripts move on.
#pragma once

#include <glm/vec3.hpp>

#include "camera/DialogueCameras.h"
#include "camera/HaldenCamCtrl.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class CDungeonEndCam : public HaldenCamCtrl {
 public:
  enum MoveStage : int { NONE = -1, MOVING_NEAR = 0, LOOKING_AT = 1 };
  static constexpr float CAMERA_IN_DURATION = 0.6f;
  static constexpr glm::vec3 DELTA_POS{0.0f, 1.0f, 0.0f};
  static constexpr glm::vec3 DELTA_ROT{0.0f, 195.0f, 0.0f};

  ~CDungeonEndCam() override;

  // Only type 1 with no shot on starts one; anything else records the target and the type, and
  // its callback is dropped uncalled.
  void SetCameraLocation(engine::SceneObject* target, int type, CameraMoveCallback callback);
  // The next shot's placement relative to the target and its field of view; the field of view
  // stays for later plain shots too.
  void SetParam(const glm::vec3& position, const glm::vec3& rotation, float fov);
  void StopStage();
  void OnDisable() override;
  bool IsAllowManualAdjust() override { return false; }

  MoveStage CurStage() const { return _CurStage; }
  engine::SceneObject* Target() const { return _Target.Get(); }
  float EndFOV() const { return _EndFOV; }

 private:
  engine::Handle<engine::SceneObject> _Target;
  bool _IsOverwriteLocation = false;
  glm::vec3 _OwPos{0.0f};
  glm::vec3 _OwRot{0.0f};
  float _OriginalFOV = 60.0f;
  float _EndFOV = 60.0f;
  MoveStage _CurStage = NONE;
  // The callback of the flight under way, held here rather than in the flight's own completion so
  // that the completion stays small enough to need no heap block; it goes when the flight is stopped.
  CameraMoveCallback _MoveDone;
};

}  // namespace client
