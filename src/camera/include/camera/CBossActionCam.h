// The camera of a boss's entrance: the rig rides a scene object (a camera bone animated with the
// boss) with a narrow view, and on request flies back to where the game camera would stand.
#pragma once

#include <glm/vec3.hpp>

#include "camera/DialogueCameras.h"
#include "camera/HaldenCamCtrl.h"
#include "engine/SceneObject.h"

namespace client {

class CBossActionCam : public HaldenCamCtrl {
 public:
  static constexpr float CAMERA_FOV = 27.5f;

  ~CBossActionCam() override;

  void Start(engine::SceneObject* parent);
  // A duration above 0 times all three parts of the flight; otherwise each takes its configured
  // time. The mode stays BOSS until the scripts switch it.
  void StartRecoverByTween(CameraMoveCallback callback, float duration);
  // Lets go of a parent that is being destroyed, so the main camera does not go down with it.
  bool Tick(float dt) override;
  void OnDisable() override;
  bool IsAllowManualAdjust() override { return false; }

  // A world heading: 0 along +Z, clockwise seen from above.
  static float GetYawDeg(const glm::vec3& direction);
  static glm::vec3 GetGameCamPosAfterCollionFix(const glm::vec3& cameraPos, const glm::vec3& lookAtPos);

 private:
  void Detach();

  float _OrigionFOV = 0.0f;
  bool _IsRecovering = false;
  // The return flight's callback, held here so that the flight's completion needs no heap block.
  CameraMoveCallback _MoveDone;
};

}  // namespace client
