/*
 * Implements small effect components that the engine drives through lifecycle calls: ground
 * telegraphs that grow with time, a screen blur, a proxy player, timed removal and renderer
 * sorting. Settings arrive through declared fields or a start call such as SetData or StartEffect,
 * and later updates turn elapsed time into scales, material values or an end of life. The blur
 * components share a count per post-process chain, while the telegraph borrows pooled materials
 * that it must hand back. RegisterFxComponentTypes makes the types known to the engine.
 */
#include "fx/FxComponents.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "assets/MaterialPool.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TrailRenderer.h"
#include "fx/CFxFollowTarget.h"
#include "fx/CFxOne.h"
#include "fx/CFxProxy.h"
#include "fx/FxComponentInfo.h"
#include "fx/post/PPChainHolder.h"
#include "fx/post/ShaderLODSetting.h"
#include "fx/post/PostProcessChain.h"

namespace client {
namespace {

// Time since engine start. Start times given to the telegraph must come from this same clock,
// because Tick subtracts them from it.
float Now(const engine::Component& component) { return component.GetEngine().GetTime().TimeSinceStart(); }

// Registers on every call; the once comes from the static local in each RegisterType that uses it.
template <class T>
void RegisterOnce(const char* name) {
  engine::ComponentTypeRegistry::Instance().Register<T>(name);
}

// Running boots per chain. The pointer is only a key and is never followed, and an entry is erased
// when its count reaches 0.
std::unordered_map<const PostProcessChain*, int>& BootCounts() {
  static std::unordered_map<const PostProcessChain*, int> counts;
  return counts;
}

}  // namespace

// ---- Telegraph ----

void FxYujingProgressEx::DeclareFields(engine::FieldList<FxYujingProgressEx>& fields) {
  fields.Add("DoNotUseProjector", &FxYujingProgressEx::DoNotUseProjector)
      .Add("ScaledInnerObject", &FxYujingProgressEx::ScaledInnerObject)
      .Add("GameObjProgress", &FxYujingProgressEx::GameObjProgress)
      .Add("ProjectorList", &FxYujingProgressEx::ProjectorList)
      .Add("Scale", &FxYujingProgressEx::Scale)
      .Add<int>(
          "Type", [](const FxYujingProgressEx& t) { return static_cast<int>(t.Type); },
          [](FxYujingProgressEx& t, const int& type) {
            // Values outside 0 to 3 leave Type as it was, so the switches below never meet an
            // unknown shape.
            if (type >= 0 && type <= 3) t.Type = static_cast<YujingType>(type);
          });
}

void FxYujingProgressEx::RegisterType() {
  // The static's initialiser runs on the first call only, so later calls register nothing; the
  // comma expression merely supplies a bool to store.
  static const bool registered = (ReusableFx::RegisterScript<FxYujingProgressEx>("FxYujingProgressEx"), true);
  (void)registered;
}

// Prepares the mesh variant only. A hollow shape remembers its original material here, and SetData
// needs it as the source for the pooled one, so Awake must come first.
void FxYujingProgressEx::Awake() {
  engine::SceneObject* inner = ScaledInnerObject.Get();
  if (!DoNotUseProjector || inner == nullptr) return;
  if (Type == YujingType::Hollow) {
    _InnerObjectRenderer = inner->GetComponent<engine::MeshRenderer>();
    if (_InnerObjectRenderer) _OrignalInnerMaterial = _InnerObjectRenderer->SharedMaterial();
  }
  engine::Transform& root = GetTransform();
  for (size_t i = 0; i < root.ChildCount(); ++i) root.GetChild(i)->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Turns the two radii into shader values and keeps the start and span that Tick interpolates. With
// outer 10 and inner 5, r is 0.25 and m is cos(0.55), about 0.853, leaving an interval of about
// 0.147 so that progress ends at 1. A zero outer radius gives r 0 instead of a division by zero.
void FxYujingProgressEx::SetHollowValues(engine::Material& material, float outRadius, float innerRadius) {
  const float r = outRadius != 0.0f ? innerRadius / outRadius * 0.5f : 0.0f;
  material.SetFloat("_InnerRadius", r);
  const float m = std::cos(1.0f - (r / 5.0f + (2.0f * r - 0.1f)));
  material.SetFloat("_MainScaler", m);
  _StartMainScaleValue = m;
  _MainScaleInterval = 1.0f - m;
}

// Stores the timing and sets the full size once; Tick then moves only the inner progress part. The
// DoNotUseProjector field picks mesh or projector, and the argument of that name is ignored.
void FxYujingProgressEx::SetData(const glm::vec3& scale, float startTime, float duration, float outRadius,
                                 float innerRadius, bool /*doNotUseProjector*/) {
  Scale = scale;
  _StartTime = startTime;
  _Duration = duration;
  engine::Transform& root = GetTransform();
  if (DoNotUseProjector) {
    switch (Type) {
      case YujingType::Ring:
        root.SetLocalScale(glm::vec3(2.0f * outRadius));
        break;
      case YujingType::Fan:
        root.SetLocalScale(glm::vec3(Scale.x));
        break;
      case YujingType::Juxing:
        root.SetLocalScale(Scale);
        break;
      case YujingType::Hollow: {
        if (!_InnerObjectRenderer || !_OrignalInnerMaterial) return;
        // A repeated SetData returns the earlier pooled material before taking another, so the
        // component holds at most one.
        if (_InnerObjectMaterial) MaterialPool::Instance().Recycle(std::move(_InnerObjectMaterial));
        _InnerObjectMaterial = MaterialPool::Instance().Get(_OrignalInnerMaterial.get());
        if (!_InnerObjectMaterial) return;
        _InnerObjectRenderer->SetSharedMaterial(_InnerObjectMaterial);
        root.SetLocalScale(glm::vec3(2.0f * Scale.x));
        SetHollowValues(*_InnerObjectMaterial, outRadius, innerRadius);
        break;
      }
    }
    return;
  }
  // Other projector shapes need no setup here, since Tick writes their sizes from Scale.
  if (Type != YujingType::Hollow) return;
  engine::Projector* progress = GameObjProgress.Get();
  if (progress == nullptr) return;
  // The projector takes the radius itself, whereas the mesh roots above are scaled to twice the
  // radius.
  progress->SetOrthographicSize(outRadius);
  if (progress->SharedMaterial()) SetHollowValues(*progress->SharedMaterial(), outRadius, innerRadius);
}

void FxYujingProgressEx::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

// Progress comes from the absolute clock, not from dt, so uneven or repeated ticks do not change
// its speed.
void FxYujingProgressEx::Tick(float /*dt*/) {
  const float now = Now(*this);
  // The duration limit also protects the division below. Once the time is over nothing more is
  // written, so the shape keeps the progress of its last tick.
  if (!Enabled() || _StartTime < 0.0f || _Duration <= 0.001f || now > _StartTime + _Duration) return;
  // Start 10, duration 4 and now 11 give 0.25; a start still in the future clamps to 0.
  const float t = std::clamp((now - _StartTime) / _Duration, 0.0f, 1.0f);
  if (DoNotUseProjector) {
    engine::SceneObject* inner = ScaledInnerObject.Get();
    if (inner == nullptr) return;
    switch (Type) {
      case YujingType::Ring:
      case YujingType::Fan:
        inner->GetTransform().SetLocalScale({t, t, t});
        break;
      case YujingType::Juxing:
        // The rectangle grows along y alone, inside a root already scaled to its full size.
        inner->GetTransform().SetLocalScale({1.0f, t, 1.0f});
        break;
      case YujingType::Hollow:
        if (_InnerObjectMaterial) _InnerObjectMaterial->SetFloat("_MainScaler", _StartMainScaleValue + t * _MainScaleInterval);
        break;
    }
    return;
  }
  engine::Projector* progress = GameObjProgress.Get();
  if (progress == nullptr) return;
  switch (Type) {
    case YujingType::Ring:
    case YujingType::Fan:
      // Only the fill grows: Scale.x 6 at t 0.5 gives 3, while the outlines stay at 6.
      progress->SetOrthographicSize(t * Scale.x);
      for (const auto& outline : ProjectorList) {
        if (outline) outline->SetOrthographicSize(Scale.x);
      }
      break;
    case YujingType::Juxing: {
      // Scale.x 2 and Scale.z 8 give an aspect of 4. The size stays fixed and the fill's aspect
      // grows, reaching 1 at t 0.25. A zero width falls back to Scale.z.
      const float aspect = Scale.x > 0.0f ? Scale.z / Scale.x : Scale.z;
      progress->SetOrthographicSize(Scale.x);
      progress->SetAspectRatio(t * aspect);
      for (const auto& outline : ProjectorList) {
        if (!outline) continue;
        outline->SetOrthographicSize(Scale.x);
        outline->SetAspectRatio(aspect);
      }
      break;
    }
    case YujingType::Hollow:
      if (progress->SharedMaterial()) {
        progress->SharedMaterial()->SetFloat("_MainScaler", _StartMainScaleValue + t * _MainScaleInterval);
      }
      break;
  }
}

void FxYujingProgressEx::SetActive(bool active) {
  ReusableFx::SetActive(active);
  if (active || !DoNotUseProjector || !_InnerObjectMaterial) return;
  // The renderer gets its original material back before the pooled one is recycled, so it does not
  // keep drawing with a material that another user may receive.
  if (_InnerObjectRenderer) _InnerObjectRenderer->SetSharedMaterial(_OrignalInnerMaterial);
  MaterialPool::Instance().Recycle(std::move(_InnerObjectMaterial));
  // Makes a second deactivation stop at the guard above, and keeps the next SetData from recycling
  // the same material again.
  _InnerObjectMaterial = nullptr;
}

// ---- Radial blur ----

void RadialBlurBoot::RegisterType() {
  static const bool registered = (RegisterOnce<RadialBlurBoot>("RadialBlurBoot"), true);
  (void)registered;
}

// Uses find rather than indexing, so asking about an unknown chain adds no entry.
int RadialBlurBoot::RunningOn(const PostProcessChain* chain) {
  const auto it = BootCounts().find(chain);
  return it == BootCounts().end() ? 0 : it->second;
}

void RadialBlurBoot::Awake() {
  _MainCamera = Main::Main3DCamera.Get();
  // The cast yields null for a holder of another type, and StartEffect then does nothing.
  _PostProcess = dynamic_cast<PostProcessChain*>(Main::MainPostProcessChain.Get());
}

// fadeIn and fadeOut are fractions of the duration, not seconds. Calling this on a running boot
// restarts its time with the new values.
void RadialBlurBoot::StartEffect(float fadeIn, float duration, float fadeOut, float intensity, float radius) {
  PostProcessChain* chain = _PostProcess.Get();
  if (!_MainCamera || chain == nullptr) return;
  _Elapse = 0.0f;
  _FadeIn = fadeIn;
  _Duration = duration;
  _FadeOut = fadeOut;
  _Intensity = intensity;
  _Radius = radius;
  SetEnabled(true);
  chain->SetEnableRadialBlur(true);
  // A restart must not count twice, or one StopEffect would leave the chain's blur on.
  if (!_OnActive) {
    ++BootCounts()[chain];
    countedOn_ = chain;
  }
  _OnActive = true;
}

void RadialBlurBoot::StopEffect() {
  // Update, OnDisable and OnDestroy can each end the same run; this guard lets only the first give
  // up the count.
  if (!_OnActive) return;
  // Cleared before disabling, so a StopEffect reached through OnDisable returns at once.
  _OnActive = false;
  SetEnabled(false);
  // Boots share the chain's one blur switch: it goes off when the last running boot stops.
  auto& counts = BootCounts();
  const auto it = counts.find(countedOn_);
  bool last = true;
  if (it != counts.end()) {
    // With two boots running, the first stop takes the count from 2 to 1 and leaves the blur on;
    // the second reaches 0 and switches it off.
    last = --it->second <= 0;
    if (last) counts.erase(it);
  }
  countedOn_ = nullptr;
  if (last && _PostProcess) _PostProcess->SetEnableRadialBlur(false);
}

void RadialBlurBoot::Update() {
  PostProcessChain* chain = _PostProcess.Get();
  engine::Camera* camera = _MainCamera.Get();
  // Ends the run when its time is up or the camera or chain is gone. Rejecting a zero duration
  // also protects the division below.
  if (camera == nullptr || chain == nullptr || _Duration <= 0.0f || _Elapse >= _Duration) {
    StopEffect();
    return;
  }
  const float p = _Elapse / _Duration;
  float k = 1.0f;
  // With fadeIn 0.2 and fadeOut 0.8, p 0.1 and p 0.9 both give half intensity, and k is 1 in
  // between. A fadeIn of 0 never enters this branch, so it is never a divisor.
  if (p < _FadeIn) {
    k = std::clamp(p / _FadeIn, 0.0f, 1.0f);
  } else if (p > _FadeOut) {
    k = _FadeOut < 1.0f ? std::clamp((1.0f - p) / (1.0f - _FadeOut), 0.0f, 1.0f) : 0.0f;
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
  const engine::RenderTexture& target = engine::RenderTexture::Screen();
  // Converts pixels to a fraction of the screen: x 960 on a width of 1920 becomes 0.5.
  chain->radial_blur_pos = {screen.x / static_cast<float>(target.Width()), screen.y / static_cast<float>(target.Height())};
  chain->radial_blur_paramters = {_Intensity * k, _Radius};
  // Time advances after the values are written, so the first update after a start uses p 0.
  _Elapse += GetEngine().GetTime().DeltaTime();
}

void RadialBlurBoot::OnDisable() { StopEffect(); }

// A boot destroyed while running must release its count, or the shared blur would stay on for
// good.
void RadialBlurBoot::OnDestroy() { StopEffect(); }

// ---- Auto player ----

void AutoPlayFx::RegisterType() {
  static const bool registered = (RegisterOnce<AutoPlayFx>("AutoPlayFx"), true);
  (void)registered;
}

CFxProxy* AutoPlayFx::Proxy() const { return _FxProxy.Get(); }

// Reuses a proxy already on the object and adds one otherwise. Init runs before the handle is
// stored, and the other methods do nothing while that handle is empty.
void AutoPlayFx::Awake() {
  CFxProxy* proxy = GetComponent<CFxProxy>();
  if (proxy == nullptr) proxy = &GetSceneObject().AddComponent<CFxProxy>();
  proxy->Init();
  _FxProxy = proxy;
}

void AutoPlayFx::OnEnable() {
  if (_FxProxy) _FxProxy->Active(EFxLODLevel::L3);
}

void AutoPlayFx::Update() {
  if (_FxProxy) _FxProxy->Tick(GetEngine().GetTime().DeltaTime());
}

void AutoPlayFx::OnDisable() {
  if (_FxProxy) _FxProxy->Deactive();
}

// ---- Data markers ----

void FxDuration::DeclareFields(engine::FieldList<FxDuration>& fields) { fields.Add("duration", &FxDuration::duration); }

void FxDuration::RegisterType() {
  static const bool registered = (RegisterOnce<FxDuration>("FxDuration"), true);
  (void)registered;
}

void FxLOD::DeclareFields(engine::FieldList<FxLOD>& fields) {
  fields.Add("allKeyGameObjects", &FxLOD::allKeyGameObjects)
      .Add("generation", &FxLOD::generation)
      .Add("priorities", &FxLOD::priorities)
      .Add("priorities_only", &FxLOD::priorities_only)
      .Add("collapse_status", &FxLOD::collapse_status)
      .Add("lodLevel", &FxLOD::lodLevel);
}

void FxLOD::RegisterType() {
  static const bool registered = (RegisterOnce<FxLOD>("FxLOD"), true);
  (void)registered;
}

// ---- Timed helpers ----

void SelfDeactive::DeclareFields(engine::FieldList<SelfDeactive>& fields) {
  fields.Add("_LifeTime", &SelfDeactive::_LifeTime);
}

void SelfDeactive::RegisterType() {
  static const bool registered = (RegisterOnce<SelfDeactive>("SelfDeactive"), true);
  (void)registered;
}

// Restarts the life time on each enable, so an object that was switched off can be shown again for
// a full period.
void SelfDeactive::OnEnable() { _BornTime = Now(*this); }

void SelfDeactive::Update() {
  if (Now(*this) - _BornTime > _LifeTime) GetSceneObject().SetActive(false);
}

void SelfDestory::DeclareFields(engine::FieldList<SelfDestory>& fields) {
  fields.Add("_LifeTime", &SelfDestory::_LifeTime);
}

void SelfDestory::RegisterType() {
  static const bool registered = (RegisterOnce<SelfDestory>("SelfDestory"), true);
  (void)registered;
}

// The deadline is fixed here: clock 10 and life time 3 give 13, and later changes to _LifeTime do
// not move it.
void SelfDestory::Start() { _expireTime = Now(*this) + _LifeTime; }

void SelfDestory::Update() {
  if (Now(*this) > _expireTime) engine::Object::Destroy(&GetSceneObject());
}

// ---- Sorting ----

void SetSortingOrder::DeclareFields(engine::FieldList<SetSortingOrder>& fields) {
  fields.Add("_SetLayer", &SetSortingOrder::_SetLayer)
      .Add("setOrder", &SetSortingOrder::setOrder)
      .Add("setChild", &SetSortingOrder::setChild);
}

void SetSortingOrder::RegisterType() {
  static const bool registered = (RegisterOnce<SetSortingOrder>("SetSortingOrder"), true);
  (void)registered;
}

void SetSortingOrder::Apply(engine::Component& renderer) const {
  auto set = [this](auto& r) {
    r.SetSortingOrder(setOrder);
    // Layer 0 means the renderer keeps its current layer; the order is written in either case.
    if (_SetLayer != 0) r.SetSortingLayerID(_SetLayer);
  };
  // The setters belong to the concrete renderer types, so the type is found by casting; a
  // component of another type is left alone.
  if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(&renderer)) set(*mesh);
  else if (auto* line = dynamic_cast<engine::LineRenderer*>(&renderer)) set(*line);
  else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(&renderer)) set(*trail);
}

void SetSortingOrder::OnEnable() {
  // Renderers are gathered on the first enable only. Ones added later are not picked up, and the
  // handles of destroyed ones are skipped below.
  if (!listed_) {
    listed_ = true;
    const engine::SceneObject& self = GetSceneObject();
    auto add = [this](engine::Component* c) { _ChildRendererList.emplace_back(c); };
    for (auto* r : self.GetComponentsInChildren<engine::MeshRenderer>(true)) add(r);
    for (auto* r : self.GetComponentsInChildren<engine::LineRenderer>(true)) add(r);
    for (auto* r : self.GetComponentsInChildren<engine::TrailRenderer>(true)) add(r);
    // Without setChild one renderer is affected, chosen in the order mesh, line, trail.
    if (auto* r = self.GetComponent<engine::MeshRenderer>()) {
      _Renderer = r;
    } else if (auto* line = self.GetComponent<engine::LineRenderer>()) {
      _Renderer = line;
    } else if (auto* trail = self.GetComponent<engine::TrailRenderer>()) {
      _Renderer = trail;
    }
  }
  if (setChild) {
    for (const auto& renderer : _ChildRendererList) {
      if (renderer) Apply(*renderer);
    }
  } else if (_Renderer) {
    Apply(*_Renderer);
  }
}

// A component type added above needs its own line here, as nothing else in this file calls the
// RegisterType methods.
void RegisterFxComponentTypes() {
  RegisterEffectScriptTypes();
  engine::ComponentTypeRegistry::Instance().Register<engine::Animator>("Animator");
  engine::TrailRenderer::RegisterType();
  FxComponentInfo::RegisterType();
  FxYujingProgressEx::RegisterType();
  RadialBlurBoot::RegisterType();
  AutoPlayFx::RegisterType();
  FxDuration::RegisterType();
  FxLOD::RegisterType();
  SelfDeactive::RegisterType();
  SelfDestory::RegisterType();
  SetSortingOrder::RegisterType();
  CFxProxy::RegisterType();
  CFxOne::RegisterType();
  CFxFollowTarget::RegisterType();
  PPChainHolder::RegisterType();
  ShaderLODSetting::RegisterType();
}

}  // namespace client
