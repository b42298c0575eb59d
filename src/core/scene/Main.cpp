/*
 * Holds shared scene state and applies it to the cameras and canvases. The sleeping and CG setters
 * store their flags first, then UpdateUICameraState sets the UI camera from them. Cameras and
 * canvases are reached through handles, and one that is empty is skipped.
 */
#include "core/scene/Main.h"

namespace client {

void Main::Tick(float dt) {
  if (PostProcessChainBase* chain = MainPostProcessChain.Get()) chain->Tick(dt);
}

void Main::SetShowHeadInfo(bool show) {
  if (engine::Camera* camera = TopPateCamera.Get()) camera->GetSceneObject().SetActive(show);
}

void Main::SetVisible(engine::Transform* target, bool visible) {
  if (target == nullptr) return;
  if (SetVisibleSwitch) {
    SetVisibleSwitch(*target, visible);
  } else {
    target->GetSceneObject().SetActive(visible);
  }
}

void Main::SetTopPatesVisible(bool enabled) { SetVisible(TopPateCanvas.Get(), enabled); }

void Main::EnableBlockCanvas(bool enabled) { SetVisible(blockCanvas_.Get(), enabled); }

// The mask collects reasons for being off, and the cameras run only when it is zero. Disabling
// with 1 and 2 gives 3; enabling 1 leaves 2, so they stay off; enabling 2 turns them on.
void Main::EnableMainCamera(bool enabled, int32_t mask) {
  if (enabled) {
    CurCameraEnableMask &= ~mask;
  } else {
    CurCameraEnableMask |= mask;
  }
  const bool on = CurCameraEnableMask == 0;
  if (engine::Camera* camera = Main3DCamera.Get()) camera->SetEnabled(on);
  if (engine::Camera* camera = TopPateCamera.Get()) camera->SetEnabled(on);
}

void Main::SetUIStateByCG(bool beReset, bool useUiCamera, int32_t uiCameraDepth) {
  SetTopPatesVisible(beReset);
  IsCGUsingUICam = useUiCamera;
  CGUICameraDepth = uiCameraDepth;
  IsCGGoing = !beReset;
  // IsCGGoing must already hold its new value here and in the update below.
  if (!IsCGUsingUICam) EnableBlockCanvas(IsCGGoing);
  UpdateUICameraState();
}

void Main::UpdateUICameraState() {
  engine::Camera* camera = UICamera.Get();
  if (camera == nullptr) return;
  // Sleeping takes precedence over CG, and the enabled state changes only in the last branch.
  if (IsSleeping) {
    camera->SetDepth(static_cast<float>(SleepingUICameraDepth));
  } else if (IsCGUsingUICam) {
    camera->SetDepth(static_cast<float>(IsCGGoing ? CGUICameraDepth : UICameraDepthDef));
  } else {
    camera->SetEnabled(!IsCGGoing);
    camera->SetDepth(static_cast<float>(UICameraDepthDef));
  }
}

void Main::SetSleepingState(bool sleep) {
  IsSleeping = sleep;
  // On waking, the CG flags kept meanwhile decide the depth again.
  UpdateUICameraState();
}

// Clears the fields directly, without switching any camera or canvas.
void Main::Reset() {
  HostPalyer.Reset();
  Main3DCamera.Reset();
  TopPateCamera.Reset();
  MainPostProcessChain.Reset();
  UICamera.Reset();
  UIRootCanvas.Reset();
  TopPateCanvas.Reset();
  PanelRoot.Reset();
  PanelHUD.Reset();
  HostPlayerRadius = 0.1f;
  XMLParser.Clear();
  LuaGuideMan = kNoLuaReference;
  IsSleeping = false;
  IsHideTopPate = false;
  IsCGUsingUICam = false;
  IsCGGoing = false;
  CGUICameraDepth = UICameraDepthDef;
  OpenUIBlock = false;
  CurCameraEnableMask = 0;
  SetVisibleSwitch = nullptr;
  playerLight_.Reset();
  uiLight_.Reset();
  blockCanvas_.Reset();
}

}  // namespace client
