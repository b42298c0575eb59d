// Sits on the camera that draws the name-plate layer over the world and keeps its clip planes and
// field of view equal to the main camera's, so the plates line up with what they name.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/physics/Camera.h"
#include "engine/render/ImageEffect.h"

namespace client {

class GTopPateCam : public engine::Component, public engine::CameraPreRenderHook {
 public:
  GTopPateCam() { RegisterType(); }

  void SetTarget(engine::Camera* camera) { mainCamera = camera; }
  void OnPreRender() override;

  static void RegisterType();

  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> thisCamera;

 protected:
  void Start() override;
};

}  // namespace client
