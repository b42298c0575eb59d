/*
 * Flies the camera to a closing shot of a target and blurs the background on arrival. SetParam may
 * store a pose for the next shot; SetCameraLocation then takes _CurStage from NONE to MOVING_NEAR,
 * and the end of the move takes it to LOOKING_AT. StopStage brings it back to NONE from either
 * stage and restores the field of view.
 */
#include "camera/CDungeonEndCam.h"

#include "camera/CameraWorldPlaceholders.h"
#include "engine/tween/TransformTweens.h"
#include "internal/CameraRigMoves.h"

namespace client {

CDungeonEndCam::~CDungeonEndCam() {
  // A flight of a dropped controller must not call back into it.
  if (_CurStage == MOVING_NEAR) camerarig::KillFlights(_CameraTrans.Get(), _MainCamera.Get());
}

void CDungeonEndCam::SetParam(const glm::vec3& position, const glm::vec3& rotation, float fov) {
  _OwPos = position;
  _OwRot = rotation;
  _EndFOV = fov;
  _IsOverwriteLocation = true;
}

void CDungeonEndCam::SetCameraLocation(engine::SceneObject* target, int type, CameraMoveCallback callback) {
  engine::Transform* rig = _CameraTrans.Get();
  engine::tween::TweenManager* tweens = camerarig::Tweens();
  if (rig == nullptr || tweens == nullptr) return;
  _Target = target;
  _CtrlType = type;
  // A call during a running shot updates the target and type but starts no second flight, and its
  // callback goes uncalled.
  if (type != 1 || _CurStage != NONE || target == nullptr) return;
  _CurStage = MOVING_NEAR;
  const engine::Transform& t = target->GetTransform();
  glm::vec3 destination;
  glm::vec3 endAngles;
  if (_IsOverwriteLocation) {
    // The stored position and rotation serve one shot; the next uses the default offsets unless
    // SetParam is called again.
    _IsOverwriteLocation = false;
    // The x and z offsets turn with the target while the height is added straight up. For a target
    // at (10, 0, 0) turned to face +X, an offset of (1, 5, 2) gives (12, 5, -1).
    destination = t.Position() + t.Rotation() * glm::vec3(_OwPos.x, 0.0f, _OwPos.z) + glm::vec3(0.0f, _OwPos.y, 0.0f);
    endAngles = t.EulerAngles() + _OwRot;
  } else {
    glm::vec3 forward = t.Forward();
    forward.y = 0.0f;
    // Three units in front along the ground; the flattened direction is not renormalised, so a
    // tilted target brings the camera closer.
    destination = t.Position() + 3.0f * forward + DELTA_POS;
    endAngles = t.EulerAngles() + DELTA_ROT;
  }
  if (engine::Camera* camera = _MainCamera.Get()) {
    _OriginalFOV = camera->FieldOfView();
    engine::tween::DoFieldOfView(*tweens, *camera, _EndFOV, CAMERA_IN_DURATION);
  }
  engine::tween::DoRotate(*tweens, *rig, endAngles, CAMERA_IN_DURATION).SetEase(engine::tween::Ease::OutCirc);
  _MoveDone = std::move(callback);
  engine::tween::DoMove(*tweens, *rig, destination, CAMERA_IN_DURATION)
      .SetEase(engine::tween::Ease::OutCirc)
      .OnComplete([this] {
        CameraDepthOfField::EnableDepthOfField(true, DOF_DISTANCE, DOF_RANGE, DOF_BOKEH);
        // Settled before the scripts hear of it, so a callback that ends the shot ends it for good.
        _CurStage = LOOKING_AT;
        CameraMoveCallback done = std::move(_MoveDone);
        _MoveDone = nullptr;
        if (done) done();
      });
}

void CDungeonEndCam::StopStage() {
  if (_CurStage == NONE) return;
  if (_CurStage == MOVING_NEAR) {
    // Stopped before the field of view is restored, since the running tween would change it again.
    camerarig::KillFlights(_CameraTrans.Get(), _MainCamera.Get());
    _MoveDone = nullptr;
  }
  if (engine::Camera* camera = _MainCamera.Get()) camera->SetFieldOfView(_OriginalFOV);
  _CurStage = NONE;
}

void CDungeonEndCam::OnDisable() {
  CameraDepthOfField::EnableDepthOfField(false, DOF_DISTANCE, DOF_RANGE, DOF_BOKEH);
  StopStage();
}

}  // namespace client
