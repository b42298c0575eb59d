/*
 * Copies a camera's rotation to the effect's transform on each late tick. SetActive picks that
 * camera and has to run first, since LateTick does nothing while the handle is empty.
 */
#include "companions/RotationFollowTarget.h"

#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/render/MainCamera.h"

namespace client {

void RotationFollowTarget::RegisterType() {
  static const bool registered = [] {
    ReusableFx::RegisterScript<RotationFollowTarget>("RotationFollowTarget");
    return true;
  }();
  (void)registered;
}

void RotationFollowTarget::SetActive(bool active) {
  engine::Camera* main = Main::Main3DCamera.Get();
  if (main == nullptr || !main->IsActiveAndEnabled()) {
    main = engine::FindMainCamera(GetEngine());
    // Without a tagged main camera, the first camera that draws.
    if (main == nullptr) {
      const std::vector<engine::Camera*>& cameras = engine::AllEnabledCameras(GetEngine());
      main = cameras.empty() ? nullptr : cameras.front();
    }
  }
  // The camera is chosen only here, so a change of main camera is picked up at the next SetActive
  // call, even one that passes false.
  _FollowCamera = main;
  SetEnabled(active);
}

void RotationFollowTarget::LateTick(float /*dt*/) {
  if (const engine::Camera* camera = _FollowCamera.Get()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace client
