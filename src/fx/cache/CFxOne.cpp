/*
 * Runs one effect slot from Play to its end. Play marks the slot as playing, sets the optional
 * life timer and calls OnPlay, through which the cache attaches an instance; DoRealPlay then
 * applies level, scale, speed and the optional extras. While the asset is still loading there is
 * no instance, so the cache calls DoRealPlay again once it has one. Stop and the life timer both
 * lead to OnLifeEnd, which resets the slot and gives it back through OnStop.
 */
#include "fx/CFxOne.h"

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxProxy.h"
#include "fx/FxComponents.h"
#include "fx/Voltwire_Arc.h"
#include "fx/post/GFXConfig.h"

namespace client {
namespace {

constexpr const char* kOnLifeEnd = "OnLifeEnd";
constexpr const char* kExitBluntState = "ExitBluntState";

}  // namespace

void CFxOne::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CFxOne>("CFxOne");
    return true;
  }();
  (void)registered;
}

CFxProxy* CFxOne::Proxy() const { return _FxProxy.Get(); }

void CFxOne::Play(float duration) {
  if (_IsPlaying) return;
  _PlaySpeed = -1.0f;
  _IsPlaying = true;
  CancelInvoke(kOnLifeEnd);
  _StartTime = GetEngine().GetTime().TimeSinceStart();
  Duration = duration >= 0.0f ? duration : -1.0f;
  // A duration of 0 still sets a timer; a negative one leaves the slot playing until Stop.
  if (duration >= 0.0f) Invoke(kOnLifeEnd, duration, [this] { OnLifeEnd(); });
  if (OnPlay) {
    // Called through a copy, because a stop from inside the handler clears OnPlay while it is
    // still running.
    GFXActionEventHandler onPlay = OnPlay;
    onPlay(*this);
  }
  if (IsFixRot) {
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _BeginRotation = GetTransform().Rotation();
  }
  DoRealPlay();
}

void CFxOne::DoRealPlay() {
  if (!_RealFxGameObject) return;
  CFxProxy* proxy = _FxProxy.Get();
  // The level goes on first: the proxy scales only the level it shows, so a scale applied before
  // would be dropped and a reused instance would keep the size of its previous play.
  if (proxy != nullptr) {
    proxy->Active(GFXConfig::Instance().GetFxLODLevel());
    proxy->SetScale(RealScale);
  }
  // A speed requested before the instance arrived was parked in _PlaySpeed by ChangePlaySpeed, and
  // takes effect here.
  if (_PlaySpeed > 0.0f) ChangePlaySpeed(_PlaySpeed);
  if (Voltwire && Voltwire->IsValid() && proxy != nullptr) {
    if (Voltwire_Arc* arc = proxy->GetVoltwire()) {
      arc->SetData(Voltwire->StartTrans.Get(), Voltwire->EndTrans.Get());
      arc->SetActive(true);
    }
  }
  if (DebugOptionShowProjector && EarlyWarning && EarlyWarning->IsValid() && proxy != nullptr) {
    if (FxYujingProgressEx* telegraph = proxy->GetYujingProgressComp()) {
      const EarlyWarningInfo& w = *EarlyWarning;
      telegraph->SetData(w.Scale, w.StartTime, w.Duration, w.Scale.x, w.Scale.z, w.DoNotUseProjector);
      telegraph->SetActive(true);
    }
  }
  if (RadialBlurBoot && RadialBlurBoot->IsValid()) EnableRadialBlur();
  // A Blunt that came before the instance had no proxy to freeze, so the freeze is made up for
  // here; the timer set by Blunt ends it.
  if (_CorrectBluntSpeed > 0.0f && proxy != nullptr) proxy->ChangePlaySpeed(0.0f, 0.0f);
}

void CFxOne::Tick(float dt) {
  // The world rotation saved in Play is written back each tick, so a turning parent does not turn
  // the effect.
  if (IsFixRot) GetTransform().SetRotation(_BeginRotation);
  if (CFxProxy* proxy = _FxProxy.Get()) proxy->Tick(dt);
}

void CFxOne::Stop() {
  CancelInvoke();
  OnLifeEnd();
}

void CFxOne::OnLifeEnd() {
  // Id 0 marks a cached slot as already idle. Without this check a second stop would put it on the
  // idle list twice, and two requests could get the same slot.
  if (IsCached && ID == 0) return;
  _IsPlaying = false;
  _PlaySpeed = -1.0f;
  RealScale = 1.0f;
  Priority = 50;
  ID = 0;
  GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (Voltwire) Voltwire->Set(nullptr, nullptr);
  if (EarlyWarning) EarlyWarning->Set(-1.0f, 0.0f, glm::vec3(0.0f), false);
  if (RadialBlurBoot) RadialBlurBoot->Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  _CorrectBluntSpeed = 0.0f;
  CancelInvoke(kExitBluntState);
  // Has to come before the stop handler, which detaches the instance and with it the proxy.
  if (CFxProxy* proxy = _FxProxy.Get()) proxy->Deactive();
  // Both handlers are emptied before the call, since the call puts the slot on the idle list,
  // where it must not keep the handlers of its last cache.
  GFXActionEventHandler onStop = std::move(OnStop);
  OnPlay = nullptr;
  OnStop = nullptr;
  // Keeps the cache alive through its own stop handler, which may be all that still holds it.
  const std::shared_ptr<CFxCache> owner = std::move(ownerCache_);
  if (onStop) onStop(*this);
}

void CFxOne::SetScale(float s) {
  RealScale = s;
  if (CFxProxy* proxy = _FxProxy.Get()) proxy->SetScale(s);
}

void CFxOne::ApplySpeeds(float psSpeed, float animatorSpeed) {
  if (CFxProxy* proxy = _FxProxy.Get()) proxy->ChangePlaySpeed(psSpeed, animatorSpeed);
}

// Animators get half the speed of the particles: 2 gives particles 2 and animators 1. Without a
// proxy the value waits for DoRealPlay, and a later call replaces it.
void CFxOne::ChangePlaySpeed(float speed) {
  if (!_IsPlaying) return;
  if (_FxProxy) {
    ApplySpeeds(speed, speed * 0.5f);
    _PlaySpeed = -1.0f;
  } else {
    _PlaySpeed = speed;
  }
}

void CFxOne::Blunt(float bluntTime, float fixSpeed) {
  if (!_IsPlaying) return;
  ApplySpeeds(0.0f, 0.0f);
  _CorrectBluntSpeed = fixSpeed;
  // A second hit-stop during the first restarts the wait instead of ending at the earlier time.
  CancelInvoke(kExitBluntState);
  Invoke(kExitBluntState, bluntTime, [this] { ExitBluntState(); });
}

void CFxOne::ExitBluntState() {
  if (_CorrectBluntSpeed > 0.0f) ApplySpeeds(_CorrectBluntSpeed, _CorrectBluntSpeed);
  _CorrectBluntSpeed = 0.0f;
  CancelInvoke(kExitBluntState);
}

void CFxOne::EnableRadialBlur() {
  if (!_RealFxGameObject || !RadialBlurBoot || !RadialBlurBoot->IsValid()) return;
  // Qualified because the member of the same name hides the type inside this class.
  client::RadialBlurBoot* boot = _FxProxy ? _FxProxy->GetRadialBlurBootComp() : nullptr;
  if (boot != nullptr) {
    boot->SetEnabled(true);
    const RadialBlurBootInfo& r = *RadialBlurBoot;
    boot->StartEffect(r.FadeIn, r.Duration, r.FadeOut, r.Intensity, r.Radius);
  } else {
    NiloDebuger::LogWarning("Can not find HangPoint_Blur at " + _RealFxGameObject->Name());
  }
  // The request is used up whether or not a blur was started, so a later DoRealPlay does not
  // repeat it.
  RadialBlurBoot->Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CFxOne::SetFxGameObject(engine::SceneObject* fx, CFxProxy* proxy) {
  _RealFxGameObject = fx;
  if (fx == nullptr) {
    _FxProxy = nullptr;
    return;
  }
  // The passed proxy only saves a search and is ignored when it sits on another object. Init runs
  // just for a proxy added here, so a reused instance is not set up again.
  if (proxy != nullptr && &proxy->GetSceneObject() != fx) proxy = nullptr;
  if (proxy == nullptr) proxy = fx->GetComponent<CFxProxy>();
  if (proxy == nullptr) {
    proxy = &fx->AddComponent<CFxProxy>();
    proxy->Init();
  }
  _FxProxy = proxy;
}

void CFxOne::Active(bool active, EFxLODLevel lv) {
  CFxProxy* proxy = _FxProxy.Get();
  if (proxy == nullptr) return;
  if (active) {
    proxy->Active(lv);
  } else {
    proxy->Deactive();
  }
}

// Covers a slot destroyed while in use. The cache's count goes down through OnFxDestroyed and not
// through OnStop, which would put the dying slot on the idle list.
void CFxOne::OnDestroy() {
  if (!IsCached || ID == 0) return;
  CancelInvoke();
  OnPlay = nullptr;
  OnStop = nullptr;
  if (ownerCache_) ownerCache_->OnFxDestroyed(*this);
  ownerCache_.reset();
  if (CFxCacheMan::HasInstance()) CFxCacheMan::Instance()->RemoveFxOneUsingTheWrongWay(*this);
}

}  // namespace client
