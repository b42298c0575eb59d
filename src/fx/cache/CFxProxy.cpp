/*
 * Shows one effect instance at a chosen level and remembers which level that is. Active stores the
 * level and the start time, Tick passes on the elapsed time so that delayed parts come on when
 * due, and Deactive turns the level off. Invaild as the current level means nothing is shown;
 * Tick, SetScale and ChangePlaySpeed then do nothing.
 */
#include "fx/CFxProxy.h"

#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "fx/FxComponentInfo.h"
#include "fx/FxComponents.h"
#include "fx/Voltwire_Arc.h"

namespace client {
namespace {

// The float zero: parts with no start delay start at activation.
constexpr float kActivationTime = 1e-5f;

}  // namespace

void CFxProxy::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CFxProxy>("CFxProxy");
    return true;
  }();
  (void)registered;
}

FxComponentInfo* CFxProxy::ComponentsInfo() const { return _ComponentsInfo.Get(); }

void CFxProxy::Init() {
  _ComponentsInfo = GetComponent<FxComponentInfo>();
  if (FxComponentInfo* info = _ComponentsInfo.Get()) {
    info->SetPrefabName(GetSceneObject().Name());
    // Parts of a fresh instance are all turned off until Active. This first call also makes each
    // entry record its start speeds and sizes, before any scale or speed change can alter them.
    info->TryEnable(EFxLODLevel::All, false, 0.0f);
  } else {
    NiloDebuger::LogWarning("gfx " + GetSceneObject().Name() + " does not have FxComponentInfo");
  }
}

void CFxProxy::Active(EFxLODLevel lv) {
  // Asking for the level already shown does not restart the effect or its clock; Deactive has to
  // come first for a replay.
  if (lv == _CurLODLevel) return;
  _ActiveBeginTime = GetEngine().GetTime().TimeSinceStart();
  _CurLODLevel = lv;
  if (FxComponentInfo* info = _ComponentsInfo.Get()) info->TryEnable(lv, true, kActivationTime);
}

void CFxProxy::Tick(float /*dt*/) {
  if (_CurLODLevel == EFxLODLevel::Invaild) return;
  if (FxComponentInfo* info = _ComponentsInfo.Get()) {
    // Started at 12.0 and ticked at 12.5, this passes 0.5: a part with delay 0.3 is turned on, one
    // with 0.8 keeps waiting.
    info->TryEnable(_CurLODLevel, true, GetEngine().GetTime().TimeSinceStart() - _ActiveBeginTime);
  }
}

void CFxProxy::Deactive() {
  FxComponentInfo* info = _ComponentsInfo.Get();
  // Needs the level still shown, so it runs before _CurLODLevel is reset below.
  if (info != nullptr && _CurLODLevel != EFxLODLevel::Invaild) info->TryEnable(_CurLODLevel, false, 0.0f);
  if (RadialBlurBoot* boot = _RadialBlurBootComp.Get()) boot->SetEnabled(false);
  _CurLODLevel = EFxLODLevel::Invaild;
  _ActiveBeginTime = 0.0f;
}

void CFxProxy::SetScale(float scale) {
  FxComponentInfo* info = _ComponentsInfo.Get();
  if (_CurLODLevel == EFxLODLevel::Invaild || info == nullptr) return;
  info->SetScale(_CurLODLevel, scale);
}

void CFxProxy::ChangePlaySpeed(float psSpeed, float animatorSpeed) {
  FxComponentInfo* info = _ComponentsInfo.Get();
  if (_CurLODLevel == EFxLODLevel::Invaild || info == nullptr) return;
  info->ChangePlaySpeed(_CurLODLevel, psSpeed, animatorSpeed);
}

Voltwire_Arc* CFxProxy::GetVoltwire() {
  // Looked up on first use and kept; if the component is destroyed the handle reads empty and the
  // search runs again.
  if (!_VoltwireComp) _VoltwireComp = GetSceneObject().GetComponentInChildren<Voltwire_Arc>(true);
  return _VoltwireComp.Get();
}

FxYujingProgressEx* CFxProxy::GetYujingProgressComp() {
  if (!_FxYujingProgressComp) _FxYujingProgressComp = GetComponent<FxYujingProgressEx>();
  return _FxYujingProgressComp.Get();
}

// Gives null while no level is shown or when the instance has no child of that name. A hang point
// without the component gets one added, and the handle spares later calls the search through the
// children.
RadialBlurBoot* CFxProxy::GetRadialBlurBootComp() {
  if (_CurLODLevel == EFxLODLevel::Invaild) return nullptr;
  if (_RadialBlurBootComp) return _RadialBlurBootComp.Get();
  engine::SceneObject* hangPoint = CEngineHelper::FindChildRecursively(&GetSceneObject(), "HangPoint_Blur");
  if (hangPoint == nullptr) return nullptr;
  RadialBlurBoot* boot = hangPoint->GetComponent<RadialBlurBoot>();
  if (boot == nullptr) boot = &hangPoint->AddComponent<RadialBlurBoot>();
  _RadialBlurBootComp = boot;
  return boot;
}

}  // namespace client
