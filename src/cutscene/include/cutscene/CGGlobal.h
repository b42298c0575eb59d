// The root component of every cut-scene asset: how the cut-scene is shown, and the camera its
// speech bubbles face.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/physics/Camera.h"

namespace client {

class CGGlobal : public engine::Component {
 public:
  // An own camera turns the main camera off, forbids input and puts the UI into cut-scene state.
  enum class CameraType : int32_t { CGCamera = 0, GameCamera = 1 };

  CameraType cameraType = CameraType::CGCamera;
  int32_t WeatherId = 0;
  bool UseUICamera = false;

  // The stored camera; without one the main 3D camera is taken and kept.
  engine::Camera* Current();
  void SetCurrent(engine::Camera* camera) { _CurrentCamera = camera; }

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<CGGlobal>& fields);

 private:
  engine::Handle<engine::Camera> _CurrentCamera;
};

}  // namespace client
