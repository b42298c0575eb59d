/*
 * Hangs the camera rig on a boss object during an action, then flies it back to where the follow
 * camera would stand behind the host. Start records the field of view and parents the rig, Tick
 * lets go of a parent that is being destroyed, and StartRecoverByTween detaches the rig and tweens
 * its position, angles and field of view. OnDisable cuts this short at whatever point it has
 * reached. Both ways out return to the field of view recorded in _OrigionFOV.
 */
#include "camera/CBossActionCam.h"

#include <glm/gtc/quaternion.hpp>

#include "camera/CCamCtrlMan.h"
#include "core/scene/Main.h"
#include "engine/tween/TransformTweens.h"
#include "internal/CameraRigMoves.h"

namespace client {

CBossActionCam::~CBossActionCam() {
  // A flight of a dropped controller must not call back into it.
  if (_IsRecovering) camerarig::KillFlights(_CameraTrans.Get(), _MainCamera.Get());
}

float CBossActionCam::GetYawDeg(const glm::vec3& direction) { return HeadingDegree(direction); }

glm::vec3 CBossActionCam::GetGameCamPosAfterCollionFix(const glm::vec3& cameraPos, const glm::vec3& lookAtPos) {
  return camerarig::CameraPosAfterCollisionFix(lookAtPos, cameraPos, _CameraRadius);
}

void CBossActionCam::Start(engine::SceneObject* parent) {
  engine::Transform* rig = _CameraTrans.Get();
  if (parent == nullptr || rig == nullptr) return;
  if (engine::Camera* camera = _MainCamera.Get()) {
    // Recorded before the override, because the return flight and OnDisable both go back to it.
    // CCamCtrlMan disables the running controller before calling Start, so a restart does not
    // record CAMERA_FOV as the original.
    _OrigionFOV = camera->FieldOfView();
    camera->SetFieldOfView(CAMERA_FOV);
  }
  rig->SetParent(&parent->GetTransform(), false);
  rig->SetLocalPosition(glm::vec3(0.0f));
  rig->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CBossActionCam::Detach() {
  if (engine::Transform* rig = _CameraTrans.Get(); rig != nullptr && rig->Parent() != nullptr) {
    rig->SetParent(nullptr, true);
  }
}

void CBossActionCam::StartRecoverByTween(CameraMoveCallback callback, float duration) {
  engine::Transform* rig = _CameraTrans.Get();
  engine::tween::TweenManager* tweens = camerarig::Tweens();
  if (rig == nullptr || tweens == nullptr) return;
  // The destination below is a world position, so the rig must stop riding on the boss before it
  // flies there.
  Detach();
  // A second request replaces the flight under way; the first one's callback goes uncalled.
  camerarig::KillFlights(rig, _MainCamera.Get());
  CCamCtrlMan& man = CCamCtrlMan::Instance();
  const CPlayerFollowCam& game = *man.GetGameCamCtrl();
  const float dist = game.DistOffset();
  const engine::Transform* host = Main::HostPalyer.Get();
  const float yaw = GetYawDeg(host != nullptr ? host->Forward() : glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec3 lookAt = man.GetLookAtPosOfGameModel();
  const glm::vec3 dir = GetDirFromPitchAndYaw(game.PitchDegDest(), yaw);
  // The camera stands dist behind the look-at point: with lookAt (0, 2, 0), dir (0, 0, 1) and dist
  // 10 it is (0, 2, -10) before the collision fix.
  const glm::vec3 destination = GetGameCamPosAfterCollionFix(lookAt - dist * dir, lookAt);

  const PlayerFollowCameraConfig& config = CCamCtrlMan::FollowConfig();
  // A positive duration drives all three tweens; zero or less gives each its own configured time.
  const bool timed = duration > 0.0f;
  const float fovTime = timed ? duration : config.BossCamFOVRecoverDuration;
  const float turnTime = timed ? duration : config.BossCamLookAtPosRecoverDuration;
  const float moveTime = timed ? duration : config.BossCamPosRecoverDuration;
  using engine::tween::Ease;
  if (engine::Camera* camera = _MainCamera.Get()) {
    engine::tween::DoFieldOfView(*tweens, *camera, _OrigionFOV, fovTime).SetEase(Ease::Linear);
  }
  // Facing a point along dir from where the rig starts is facing along dir.
  const glm::vec3 endAngles = engine::Transform::QuatToEuler(engine::Transform::LookRotation(dir));
  engine::tween::DoRotate(*tweens, *rig, endAngles, turnTime).SetEase(Ease::Linear);
  _IsRecovering = true;
  _MoveDone = std::move(callback);
  // The move alone decides when recovery ends and the callback runs, whatever times the turn and
  // the field of view take.
  engine::tween::DoMove(*tweens, *rig, destination, moveTime)
      .SetEase(Ease::Linear)
      .OnComplete([this] {
        _IsRecovering = false;
        // Taken out of the member first, so a callback that starts another flight can store its
        // own in _MoveDone.
        CameraMoveCallback done = std::move(_MoveDone);
        if (done) done();
      });
}

bool CBossActionCam::Tick(float /*dt*/) {
  engine::Transform* rig = _CameraTrans.Get();
  if (rig == nullptr) return false;
  // The whole chain of ancestors is checked, since the object being destroyed may sit above the
  // direct parent.
  for (const engine::Transform* up = rig->Parent(); up != nullptr; up = up->Parent()) {
    if (up->GetSceneObject().IsPendingDestroy()) {
      Detach();
      break;
    }
  }
  return true;
}

void CBossActionCam::OnDisable() {
  // Flights end before the field of view is restored below; a live tween would overwrite it.
  camerarig::KillFlights(_CameraTrans.Get(), _MainCamera.Get());
  _MoveDone = nullptr;
  _IsRecovering = false;
  Detach();
  if (_OrigionFOV > 0.0f) {
    if (engine::Camera* camera = _MainCamera.Get()) camera->SetFieldOfView(_OrigionFOV);
  }
}

}  // namespace client
