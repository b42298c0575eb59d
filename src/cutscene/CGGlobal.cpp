/*
 * Registers a cut-scene's settings and resolves its camera, falling back to the main 3D camera and
 * keeping that until it is gone.
 */
#include "cutscene/CGGlobal.h"

#include "core/scene/Main.h"

namespace client {

void CGGlobal::DeclareFields(engine::FieldList<CGGlobal>& fields) {
  fields.Add("cameraType", &CGGlobal::cameraType).Add("WeatherId", &CGGlobal::WeatherId).Add("UseUICamera", &CGGlobal::UseUICamera);
}

engine::Camera* CGGlobal::Current() {
  if (_CurrentCamera.Get() == nullptr) _CurrentCamera = Main::Main3DCamera.Get();
  return _CurrentCamera.Get();
}

}  // namespace client
