/*
 * Sets up a second camera that draws one layer over the main image. Start finds the camera on its
 * own object and fixes its settings once; OnPreRender then copies the main camera's lens values
 * before rendering.
 */
#include "companions/GTopPateCam.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/physics/LayerMask.h"

namespace client {

void GTopPateCam::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<GTopPateCam>("GTopPateCam");
    return true;
  }();
  (void)registered;
}

void GTopPateCam::Start() {
  thisCamera = GetSceneObject().GetComponent<engine::Camera>();
  engine::Camera* camera = thisCamera.Get();
  if (camera == nullptr) return;
  // Drawn over the world camera's image: nothing cleared, only the plates' layer.
  camera->SetClearFlags(engine::CameraClearFlags::Nothing);
  const int layer = engine::LayerMask::NameToLayer("TopPate");
  // The mask has one bit per layer, so layer 8 gives 256. An unknown name gives a negative index,
  // which can't be shifted; a mask of 0 draws nothing instead.
  camera->SetCullingMask(layer >= 0 ? 1 << layer : 0);
  camera->SetUseOcclusionCulling(false);
  camera->SetAllowHDR(false);
  camera->SetAllowMSAA(false);
  camera->SetRenderingPath(engine::RenderingPath::Forward);
}

void GTopPateCam::OnPreRender() {
  const engine::Camera* main = mainCamera.Get();
  engine::Camera* camera = thisCamera.Get();
  // While the main camera is missing or disabled, the last copied values stay in use.
  if (main == nullptr || camera == nullptr || !main->Enabled()) return;
  camera->SetFarClipPlane(main->FarClipPlane());
  camera->SetNearClipPlane(main->NearClipPlane());
  // Field of view and clip planes have to match, or the plates would differ in scale and depth
  // range from the world behind them.
  camera->SetFieldOfView(main->FieldOfView());
}

}  // namespace client
