/*
 * Turns the parts of an effect on and off by level, and changes their scale and speed.
 * FxComponentInfo holds either a single ComponentInfo for every level or one per level, and
 * EntryShownAt picks the entry to act on. An entry records the original speeds and projector sizes
 * at its first TryEnable, and later calls restore or scale from those. TryEnable(true) is made to
 * be repeated with a growing time: parts already on are passed over, and those whose delay has
 * been reached are started.
 */
#include "fx/FxComponentInfo.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"

namespace client {
namespace {

// Below this a speed reads as zero.
constexpr float kFloatZero = 1e-5f;

// Inclusive: a delay of 0.5 is reached at exactly 0.5.
bool Reached(float curLastTime, float delay) { return curLastTime >= delay; }

}  // namespace

void ComponentInfo::DeclareFields(engine::RecordFieldList<ComponentInfo>& fields) {
  fields.Add("ParticleSystems", &ComponentInfo::ParticleSystems)
      .Add("Animators", &ComponentInfo::Animators)
      .Add("Renderers", &ComponentInfo::Renderers)
      .Add("TrailRenderers", &ComponentInfo::TrailRenderers)
      .Add("Projectors", &ComponentInfo::Projectors)
      .Add("ReusableFxCompnents", &ComponentInfo::ReusableFxCompnents)
      .Add("PrefabName", &ComponentInfo::PrefabName)
      .Add("ScaleCurves", &ComponentInfo::ScaleCurves);
}

// Records the parts' original values once, so it must run before anything changes a speed or size.
// A missing component still gets an entry (speed 1, size 0 or an empty handle), which keeps index
// i the same part in the recorded lists and in the declared ones.
void ComponentInfo::BuildOnFirstUse() {
  if (built_) return;
  built_ = true;
  if (!ParticleSystems.empty()) {
    _ParticleSystemRenderers.reserve(ParticleSystems.size());
    for (const ParticleSystemInfo& info : ParticleSystems) {
      engine::ParticleSystemRenderer* renderer =
          info.Comp ? info.Comp->GetComponent<engine::ParticleSystemRenderer>() : nullptr;
      _ParticleSystemRenderers.emplace_back(renderer);
      _ParticleSystemStartSpeed.push_back(info.Get() != nullptr ? info.Get()->Main().simulationSpeed : 1.0f);
    }
  }
  _AnimatorStartSpeed.reserve(Animators.size());
  for (const AnimatorInfo& info : Animators) _AnimatorStartSpeed.push_back(info.Get() != nullptr ? info.Get()->Speed() : 1.0f);
  if (!Projectors.empty()) {
    _ProjectorStartScale.reserve(Projectors.size());
    for (const ProjectorInfo& info : Projectors) {
      _ProjectorStartScale.push_back(info.Get() != nullptr ? info.Get()->OrthographicSize() : 0.0f);
    }
  }
}

// Animators are not counted: an entry holding nothing else is treated as empty when EntryShownAt
// looks for a level.
bool ComponentInfo::IsValid() const {
  return !ParticleSystems.empty() || !Renderers.empty() || !TrailRenderers.empty() || !Projectors.empty() ||
         !ReusableFxCompnents.empty();
}

void ComponentInfo::TryEnable(bool enabled, float curLastTime) {
  BuildOnFirstUse();
  if (enabled) {
    for (size_t i = 0; i < ParticleSystems.size(); ++i) {
      engine::ParticleSystem* system = ParticleSystems[i].Get();
      engine::ParticleSystemRenderer* renderer = _ParticleSystemRenderers[i].Get();
      // The renderer's enabled flag doubles as the mark that this system was started. Without the
      // check each tick would call Play again.
      if (system == nullptr || renderer == nullptr || renderer->Enabled()) continue;
      if (!Reached(curLastTime, ParticleSystems[i].Delay)) continue;
      renderer->SetEnabled(true);
      system->Play(false);
    }
    for (const AnimatorInfo& info : Animators) {
      engine::Animator* animator = info.Get();
      if (animator == nullptr || animator->Enabled() || !Reached(curLastTime, info.Delay)) continue;
      animator->SetEnabled(true);
      // Each showing plays the effect's animation from its start, not from where it was parked.
      const int state = animator->CurrentStateFullPathHash();
      // A hash of 0 is taken as no state to replay, and the animator is then just enabled.
      if (state != 0) animator->Play(state, 0, 0.0f);
    }
    for (const ProjectorInfo& info : Projectors) {
      if (info.Comp && !info.Comp->Enabled() && Reached(curLastTime, info.Delay)) info.Comp->SetEnabled(true);
    }
    for (const MeshRendererInfo& info : Renderers) {
      if (info.Comp && !info.Comp->Enabled() && Reached(curLastTime, info.Delay)) info.Comp->SetEnabled(true);
    }
    for (const TrailRendererInfo& info : TrailRenderers) {
      if (info.Comp && !info.Comp->Enabled() && Reached(curLastTime, info.Delay)) info.Comp->SetEnabled(true);
    }
    for (const ReusableFxCompInfo& info : ReusableFxCompnents) {
      auto* script = info.Get();
      if (script != nullptr && !script->Enabled() && Reached(curLastTime, info.Delay)) script->SetActive(true);
    }
    return;
  }
  for (size_t i = 0; i < ParticleSystems.size(); ++i) {
    engine::ParticleSystem* system = ParticleSystems[i].Get();
    engine::ParticleSystemRenderer* renderer = _ParticleSystemRenderers[i].Get();
    if (system == nullptr) continue;
    // A hit-stop or a scripted speed of this showing must not carry over to the next one.
    system->Main().simulationSpeed = _ParticleSystemStartSpeed[i];
    // The branch above never starts a system that lacks a renderer, so its speed is all there is
    // to put back.
    if (renderer == nullptr) continue;
    system->Clear(false);
    system->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    renderer->SetEnabled(false);
  }
  for (size_t i = 0; i < Animators.size(); ++i) {
    engine::Animator* animator = Animators[i].Get();
    if (animator == nullptr) continue;
    // As with the particles, the recorded speed is put back here, so a freeze at speed 0 does not
    // last into the next showing.
    animator->SetSpeed(_AnimatorStartSpeed[i]);
    animator->SetEnabled(false);
  }
  for (const ProjectorInfo& info : Projectors) {
    if (info.Comp && info.Comp->Enabled()) info.Comp->SetEnabled(false);
  }
  for (const MeshRendererInfo& info : Renderers) {
    if (info.Comp) info.Comp->SetEnabled(false);
  }
  for (const TrailRendererInfo& info : TrailRenderers) {
    auto* trail = info.Get();
    if (trail == nullptr) continue;
    // Drops the points drawn so far; a reused instance would otherwise show a streak left from its
    // last place.
    trail->Clear();
    trail->SetEnabled(false);
  }
  for (const ReusableFxCompInfo& info : ReusableFxCompnents) {
    if (auto* script = info.Get()) script->SetActive(false);
  }
}

void ComponentInfo::SetScale(float scale) {
  for (const auto& curve : ScaleCurves) {
    if (curve) curve->SetScaleFactor(scale);
  }
  // The sizes are recorded by the first TryEnable. Before that the list is empty, and indexing it
  // below would read past its end, so projectors are left alone.
  if (_ProjectorStartScale.size() != Projectors.size()) return;
  for (size_t i = 0; i < Projectors.size(); ++i) {
    // Scales the recorded size and not the current one, so calls do not build on each other: from
    // size 4, a scale of 2 gives 8, and a following 0.5 gives 2, not 4.
    if (auto* projector = Projectors[i].Get()) projector->SetOrthographicSize(_ProjectorStartScale[i] * scale);
  }
}

void FxComponentInfo::DeclareFields(engine::FieldList<FxComponentInfo>& fields) {
  fields.Add("FxComponentInfos", &FxComponentInfo::FxComponentInfos);
}

void FxComponentInfo::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<FxComponentInfo>("FxComponentInfo");
    return true;
  }();
  (void)registered;
}

void FxComponentInfo::SetPrefabName(const std::string& name) {
  for (ComponentInfo& info : FxComponentInfos) info.PrefabName = name;
}

// A single entry serves whatever level is asked for, without a look at its contents. Otherwise the
// list must have exactly Count entries, and the search goes down from lv to the first entry with
// parts: for level 2 with entry 2 empty and entry 1 filled, entry 1 is used. Null means there is
// nothing to show, and callers skip their work.
ComponentInfo* FxComponentInfo::EntryShownAt(EFxLODLevel lv) {
  if (FxComponentInfos.size() == 1) return &FxComponentInfos.front();
  if (FxComponentInfos.size() != static_cast<size_t>(EFxLODLevel::Count)) return nullptr;
  const int level = static_cast<int>(lv);
  if (level >= static_cast<int>(EFxLODLevel::Count)) return nullptr;
  for (int i = level; i >= 0; --i) {
    if (FxComponentInfos[static_cast<size_t>(i)].IsValid()) return &FxComponentInfos[static_cast<size_t>(i)];
  }
  return nullptr;
}

void FxComponentInfo::TryEnable(EFxLODLevel lv, bool enable, float curLastTime) {
  // All is accepted for turning off only; enabling with it does nothing, since a showing uses one
  // entry.
  if (lv == EFxLODLevel::All) {
    if (!enable) {
      for (ComponentInfo& info : FxComponentInfos) info.TryEnable(false, 0.0f);
    }
    return;
  }
  if (ComponentInfo* entry = EntryShownAt(lv)) entry->TryEnable(enable, curLastTime);
}

void FxComponentInfo::SetScale(EFxLODLevel lv, float scale) {
  // The object itself is scaled even when no entry fits lv; the entry then adds its curves and
  // projectors.
  GetTransform().SetLocalScale({scale, scale, scale});
  if (ComponentInfo* entry = EntryShownAt(lv)) entry->SetScale(scale);
}

void FxComponentInfo::ChangePlaySpeed(EFxLODLevel lv, float psSpeed, float animatorSpeed) {
  ComponentInfo* entry = EntryShownAt(lv);
  if (entry == nullptr) return;
  for (const ParticleSystemInfo& info : entry->ParticleSystems) {
    engine::ParticleSystem* system = info.Get();
    if (system == nullptr) continue;
    // Speeds under the threshold, negative ones included, pause the system and leave its
    // simulationSpeed as it was. A hit-stop sends 0 and lands here; when it ends with speed 1, the
    // other branch sets 1 and plays the paused system again.
    if (psSpeed < kFloatZero) {
      system->Pause(false);
    } else {
      system->Main().simulationSpeed = psSpeed;
      if (!system->IsPlaying()) system->Play(false);
    }
  }
  for (const AnimatorInfo& info : entry->Animators) {
    // Animators need no pause call: speed 0 holds them in place, and the next positive speed lets
    // them go on.
    if (auto* animator = info.Get()) animator->SetSpeed(animatorSpeed);
  }
}

}  // namespace client
