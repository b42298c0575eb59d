// An effect part that keeps facing the viewer: it turns its object like the camera each late frame.
#pragma once

#include "engine/Handle.h"
#include "engine/physics/Camera.h"
#include "fx/ReusableFx.h"

namespace client {

class RotationFollowTarget : public ReusableFx {
 public:
  RotationFollowTarget() { RegisterType(); }

  void SetActive(bool active) override;
  void LateTick(float dt) override;
  engine::Camera* FollowCamera() const { return _FollowCamera.Get(); }

  static void RegisterType();

 protected:
  void LateUpdate() override { LateTick(0.0f); }

 private:
  engine::Handle<engine::Camera> _FollowCamera;
};

}  // namespace client
