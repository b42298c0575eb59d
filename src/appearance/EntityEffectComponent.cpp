/*
 * Shows hit, elite, frozen and death effects on a model by swapping the materials of its recorded
 * renderers. Start and stop calls mostly change bits in _CurEffectsMask; Tick compares that mask
 * with _LastEffectMask, lets ArrangeMaterials hand out or take back run-time copies, and then
 * updates one effect, which writes its shader properties into those copies. Each record pairs the
 * material to restore (OriginMat) with the copy being shown (CurrentMat). Code that changes a
 * renderer's material or the set of renderers must report it through OnMaterialChanged or
 * OnModelChanged, which zero _LastEffectMask so that the next Tick rebuilds what the active bits
 * need.
 */
#include "appearance/EntityEffectComponent.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/CAssetBundleManager.h"
#include "assets/MaterialPool.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/bundles/Shader.h"
#include "engine/render/ParticleSystem.h"
#include "fx/ReusableFx.h"

namespace client {
namespace {

// Reads as zero when no engine is current, so effect timers then stand still.
float Now() {
  const engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetTime().TimeSinceStart() : 0.0f;
}

// The effects' shader properties, turned into ids once.
struct EffectProperties {
  int rimColor = engine::Shader::PropertyToID("_RimColor");
  int rimPower = engine::Shader::PropertyToID("_RimPower");
  int sinceLevelLoaded = engine::Shader::PropertyToID("_SinceLevelLoadedTime");
  int deathDuration = engine::Shader::PropertyToID("_DeathDuration");
  int deathColor = engine::Shader::PropertyToID("_DeathColor");
};
// Built on the first call rather than at static initialisation, so no property id is asked for
// before an effect needs it.
const EffectProperties& Props() {
  static const EffectProperties props;
  return props;
}

// The bits whose effects write into run-time copies.
constexpr std::uint32_t kCopyingBits = MaskOf(EffectType::HitFlawsColor) | MaskOf(EffectType::HitTwinkleWhite) |
                                       MaskOf(EffectType::EliteBornColor) | MaskOf(EffectType::DissolveDeath) |
                                       MaskOf(EffectType::FadeInOut);
// Kept out of kCopyingBits because freezing adds a shared overlay material and writes into no
// copy.
constexpr std::uint32_t kFrozenBit = MaskOf(EffectType::Frozen);

// Leaves the renderer alone, so the caller must also give it another material; otherwise it would
// go on showing a copy that the pool may hand to another model.
void ReturnCopy(RendererInfoItem& item) {
  if (item.CurrentMat != nullptr) MaterialPool::Instance().Recycle(std::move(item.CurrentMat));
  item.CurrentMat = nullptr;
}

// Calls done with null when the asset is missing or is not a material, which lets Frozen::Start
// report the failure.
void DefaultFrozenLoader(std::function<void(std::shared_ptr<engine::Material>)> done) {
  CAssetBundleManager::AsyncLoadResource(
      Frozen::FrozenEffectMatPath,
      [done = std::move(done)](engine::Object* asset) {
        std::shared_ptr<engine::Material> mat;
        if (auto* m = dynamic_cast<engine::Material*>(asset)) {
          // The loader supplies a raw pointer; locking its weak self-reference joins the existing
          // ownership instead of starting a second one, and gives null if nothing owns the
          // material.
          mat = std::static_pointer_cast<engine::Material>(m->weak_from_this().lock());
        }
        done(std::move(mat));
      },
      false, Frozen::FrozenEffectBundle);
}

}  // namespace

// Null while the effect is not attached to a component.
RendererInfoMap* BaseEffect::GetRendererInfoMap() const {
  return EffectMan != nullptr ? &EffectMan->GetRendererInfoMap() : nullptr;
}

// Properties that a shader lacks are skipped. The result comes from ForEachCopy, and
// HeldRimEffect::Update takes true to mean that the colour has been written.
bool EntityRimEffect::WriteRim(const glm::vec4& color, float power) const {
  const EffectProperties& p = Props();
  return ForEachCopy([&](engine::Material& mat) {
    if (mat.HasProperty(p.rimColor)) mat.SetVector(p.rimColor, color);
    if (mat.HasProperty(p.rimPower)) mat.SetFloat(p.rimPower, power);
  });
}

// ---- HitTwinkleWhite ----

void HitTwinkleWhite::Start(float duration, float r, float g, float b, float a, float power) {
  RimColor = {r, g, b, a};
  RimPower = power;
  // The clamped duration is split in two: full strength until _TurningTime, then a fade that ends
  // at _EndTime. Calling Start on a running twinkle simply begins both parts again.
  duration = std::clamp(duration, MIN_DURATION, MAX_DURATION);
  const float now = Now();
  _TurningTime = now + KEEP_MAX_DURATION_PERCENT * duration;
  _EndTime = now + duration;
  _FadeoutDuration = (1.0f - KEEP_MAX_DURATION_PERCENT) * duration;
  _CurrentColor = RimColor;
  _CurrentPower = RimPower;
}

// Writes before it reports the end, so the last update, at or after _EndTime, leaves the power at
// zero. Returning false makes Tick stop the effect.
bool HitTwinkleWhite::Update() {
  if (EffectMan == nullptr) return false;
  const float now = Now();
  if (now < _TurningTime) {
    _CurrentColor = RimColor;
    _CurrentPower = RimPower;
  } else {
    // Runs from 0 to 1 over the fade; a zero-length fade jumps straight to 1 instead of dividing
    // by zero. With a RimPower of 2, a fade of 0.5 s and 0.2 s gone, t is 0.4 and the power 1.2.
    const float t = _FadeoutDuration > 0.0f ? std::clamp((now - _TurningTime) / _FadeoutDuration, 0.0f, 1.0f) : 1.0f;
    _CurrentPower = RimPower + (0.0f - RimPower) * t;
  }
  WriteRim(_CurrentColor, _CurrentPower);
  return now < _EndTime;
}

void HitTwinkleWhite::Stop() {
  _TurningTime = 0.0f;
  _EndTime = 0.0f;
  EntityRimEffect::Stop();
}

// ---- The held colours ----

void HeldRimEffect::Start(float r, float g, float b, float power) {
  RimColor = {r, g, b, 1.0f};
  RimPower = power;
  // Makes the next Update write again, which is how a changed colour reaches copies that already
  // hold the old one.
  _HasRimPropertySetted = false;
}

// Tries on each update until one write succeeds, then leaves the copies alone. It never reports an
// end, so a held colour lasts until it is stopped or the model is recycled.
bool HeldRimEffect::Update() {
  if (!_HasRimPropertySetted && WriteRim(RimColor, RimPower)) _HasRimPropertySetted = true;
  return true;
}

void HeldRimEffect::Stop() {
  _HasRimPropertySetted = false;
  EntityRimEffect::Stop();
}

// ---- Frozen ----

void Frozen::Start(std::function<void()> loaded) {
  // The material is shared by all Frozen effects and loaded once. When it is already there, the
  // callback runs before Start returns.
  if (FrozenMaterial != nullptr) {
    _LoadedCallback = nullptr;
    _StartToken = nullptr;
    if (loaded) loaded();
    return;
  }
  _LoadedCallback = std::move(loaded);
  // Marks this particular start. Stop or a further Start replaces or drops the token, and a load
  // still under way can then tell that it is out of date.
  _StartToken = std::make_shared<char>();
  const Loader& loader = LoadFrozenMaterial ? LoadFrozenMaterial : Loader(&DefaultFrozenLoader);
  loader([this, token = std::weak_ptr<char>(_StartToken)](std::shared_ptr<engine::Material> mat) {
    // Kept even if this start has been cancelled, so a late load still serves the next freeze.
    if (FrozenMaterial == nullptr && mat != nullptr) FrozenMaterial = std::move(mat);
    const std::shared_ptr<char> live = token.lock();
    // _StartToken is the token's only lasting owner, so a failed lock means the start is over and
    // perhaps the effect too. The null test therefore comes first, before the comparison reads a
    // member through the captured pointer.
    if (live == nullptr || live != _StartToken) return;  // stopped or started again meanwhile
    // Taken out of the member before it runs, so a callback that calls Start again does not have
    // its new callback wiped.
    std::function<void()> callback = std::move(_LoadedCallback);
    _LoadedCallback = nullptr;
    if (FrozenMaterial == nullptr) {
      NiloDebuger::LogError(std::string("Frozen: failed to load ") + FrozenEffectMatPath);
      return;
    }
    if (callback) callback();
  });
}

void Frozen::Stop() {
  _LoadedCallback = nullptr;
  _StartToken = nullptr;
  BaseEffect::Stop();
}

// ---- DissoveDeath ----

void DissoveDeath::Start(float r, float g, float b, float a, float corpseStayDuration) {
  _DeathColor = {r, g, b, a};
  _CorpseStayDuration = corpseStayDuration;
  _StartTime = Now();
  _HasRimPropertySetted = false;
}

// The properties are written once, on the first update that finds copies. The shader receives the
// time of that write, while the lifetime counts from _StartTime: started at 10 with a stay of 3,
// the effect returns true at 12.9 and false at 13.
bool DissoveDeath::Update() {
  const float now = Now();
  if (!_HasRimPropertySetted) {
    const EffectProperties& p = Props();
    if (ForEachCopy([&](engine::Material& mat) {
          mat.SetFloat(p.sinceLevelLoaded, now);
          mat.SetFloat(p.deathDuration, _CorpseStayDuration);
          mat.SetRenderQueue(kDeathRenderQueue);
          mat.SetVector(p.deathColor, _DeathColor);
        })) {
      _HasRimPropertySetted = true;
    }
  }
  return now - _StartTime < _CorpseStayDuration;
}

void DissoveDeath::Stop() {
  _HasRimPropertySetted = false;
  _CorpseStayDuration = 0.0f;
  _StartTime = 0.0f;
  DeathEffect::Stop();
}

// ---- Pools ----

template <>
ObjectPool<DissoveDeath>& EffectObjectPool::PoolOf<DissoveDeath>() {
  // Allocated once and never deleted, so the returned reference stays valid through static
  // destruction, whatever order other objects go in. The pools below follow the same pattern.
  static auto* pool = new ObjectPool<DissoveDeath>(1, 5);
  return *pool;
}
template <>
ObjectPool<Frozen>& EffectObjectPool::PoolOf<Frozen>() {
  static auto* pool = new ObjectPool<Frozen>(1, 5);
  return *pool;
}
template <>
ObjectPool<HitTwinkleWhite>& EffectObjectPool::PoolOf<HitTwinkleWhite>() {
  static auto* pool = new ObjectPool<HitTwinkleWhite>(1, 10);
  return *pool;
}
template <>
ObjectPool<HitFlawsColor>& EffectObjectPool::PoolOf<HitFlawsColor>() {
  static auto* pool = new ObjectPool<HitFlawsColor>(1, 5);
  return *pool;
}
template <>
ObjectPool<EliteBornColor>& EffectObjectPool::PoolOf<EliteBornColor>() {
  static auto* pool = new ObjectPool<EliteBornColor>(1, 5);
  return *pool;
}

// ---- The component ----

bool EntityEffectComponent::IsRecordable(const engine::MeshRenderer& renderer) const {
  // Particles and anything under a ReusableFx belong to visual effects, which keep their own
  // materials while the model is tinted or frozen.
  if (dynamic_cast<const engine::ParticleSystemRenderer*>(&renderer) != nullptr) return false;
  return renderer.GetSceneObject().GetComponentInParent<ReusableFx>(true) == nullptr;
}

// A filled map makes this a no-op, so a reused model keeps its records. With an empty map the
// masks are cleared and the renderers collected.
void EntityEffectComponent::Init() {
  if (!_RendererInfoMap.empty()) return;
  _CurEffectsMask = 0;
  _LastEffectMask = 0;
  for (engine::MeshRenderer* r : GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>()) AddRenderInfo(*r);
}

// Records what the renderer shows now as the material to restore. It does not look for duplicates;
// OnModelChanged checks before calling.
void EntityEffectComponent::AddRenderInfo(engine::MeshRenderer& renderer) {
  if (!IsRecordable(renderer)) return;
  _RendererInfoMap.push_back({engine::Handle<engine::MeshRenderer>(&renderer), renderer.SharedMaterial(), nullptr});
}

// Call after renderers were added to or removed from the model. Surviving records keep their
// OriginMat, and new renderers are recorded with what they show.
void EntityEffectComponent::OnModelChanged() {
  const std::vector<engine::MeshRenderer*> present = GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>();
  // Done before records are dropped, so that a renderer which left the model but lives on shows
  // its own material and not a copy returned to the pool.
  for (RendererInfoItem& item : _RendererInfoMap) {
    if (item.OriginMat != nullptr && item.CurrentMat != nullptr) {
      if (engine::MeshRenderer* r = item.Render.Get()) r->SetSharedMaterial(item.OriginMat);
      ReturnCopy(item);
    }
  }
  std::erase_if(_RendererInfoMap, [&](RendererInfoItem& item) {
    engine::MeshRenderer* r = item.Render.Get();
    // A live renderer that is no longer below this object counts as gone too.
    const bool gone = r == nullptr || std::find(present.begin(), present.end(), r) == present.end();
    if (gone) ReturnCopy(item);
    return gone;
  });
  for (engine::MeshRenderer* r : present) {
    const bool known = std::any_of(_RendererInfoMap.begin(), _RendererInfoMap.end(),
                                   [r](const RendererInfoItem& item) { return item.Render.Get() == r; });
    if (!known) AddRenderInfo(*r);
  }
  // With the last mask at zero, each active bit looks new to the next Tick, which then makes
  // copies again.
  _LastEffectMask = 0;
}

// Call after the renderer has received its new material, since whatever it shows at that moment
// becomes the material to restore.
void EntityEffectComponent::OnMaterialChanged(engine::MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  auto it = std::find_if(_RendererInfoMap.begin(), _RendererInfoMap.end(),
                         [renderer](const RendererInfoItem& item) { return item.Render.Get() == renderer; });
  if (it == _RendererInfoMap.end()) {
    NiloDebuger::LogWarning("Can not find Renderer Info when OnMaterialChanged");
    return;
  }
  if (it->OriginMat != nullptr && it->CurrentMat != nullptr) {
    // Still showing the effect's copy means that no new material was set. The origin is put back
    // first; otherwise the copy about to be pooled would be recorded as the origin.
    if (renderer->SharedMaterial() == it->CurrentMat) {
      NiloDebuger::LogError("Logic Error: Material " + it->OriginMat->Name() + " is in use when call RecycleMaterial");
      renderer->SetSharedMaterial(it->OriginMat);
    }
    ReturnCopy(*it);
  }
  it->CurrentMat = nullptr;
  it->OriginMat = renderer->SharedMaterial();
  // Other renderers keep their copies through this, because ArrangeMaterials skips records that
  // already have one.
  _LastEffectMask = 0;
}

EntityRimEffect* EntityEffectComponent::RimEffect(RimEffectType type) const {
  switch (type) {
    case RimEffectType::TwinkleWhite: return _EntityRimEffectMap.twinkle.get();
    case RimEffectType::EliteBornColor: return _EntityRimEffectMap.elite.get();
    case RimEffectType::HitFlawsColor: return _EntityRimEffectMap.tint.get();
    default: return nullptr;
  }
}

// Refused once a death effect runs. A twinkle already running is started again in place, and the
// copies it writes to come with the next Tick. The two methods below work alike.
void EntityEffectComponent::StartTwinkleWhite(float duration, float r, float g, float b, float a, float power) {
  if (_DeathEffect) return;
  auto& slot = _EntityRimEffectMap.twinkle;
  if (!slot) slot = EffectObjectPool::Get<HitTwinkleWhite>(this);
  if (!slot) return;
  _CurEffectsMask |= slot->Mask();
  slot->Start(duration, r, g, b, a, power);
}

void EntityEffectComponent::StartHitFlawsColor(float r, float g, float b, float power) {
  if (_DeathEffect) return;
  auto& slot = _EntityRimEffectMap.tint;
  if (!slot) slot = EffectObjectPool::Get<HitFlawsColor>(this);
  if (!slot) return;
  _CurEffectsMask |= slot->Mask();
  slot->Start(r, g, b, power);
}

void EntityEffectComponent::EnableEliteBornColor(float r, float g, float b, float power) {
  if (_DeathEffect) return;
  auto& slot = _EntityRimEffectMap.elite;
  if (!slot) slot = EffectObjectPool::Get<EliteBornColor>(this);
  if (!slot) return;
  _CurEffectsMask |= slot->Mask();
  slot->Start(r, g, b, power);
}

// Needed because the rims share one copy per renderer and held colours write only once: after
// another rim has overwritten the values, or the copies were replaced, they have to write again.
void EntityEffectComponent::RestartRims() {
  if (_EntityRimEffectMap.twinkle) _EntityRimEffectMap.twinkle->Restart();
  if (_EntityRimEffectMap.elite) _EntityRimEffectMap.elite->Restart();
  if (_EntityRimEffectMap.tint) _EntityRimEffectMap.tint->Restart();
}

// Clears the bit and releases the effect, leaving the materials to the next Tick. The remaining
// rims restart only if something was really stopped.
void EntityEffectComponent::StopRim(RimEffectType type) {
  // Generic, because each slot holds a different effect type.
  auto drop = [this](auto& slot) {
    if (!slot) return false;
    _CurEffectsMask &= ~slot->Mask();
    slot->Stop();
    slot.reset();
    return true;
  };
  bool stopped = false;
  switch (type) {
    case RimEffectType::TwinkleWhite: stopped = drop(_EntityRimEffectMap.twinkle); break;
    case RimEffectType::EliteBornColor: stopped = drop(_EntityRimEffectMap.elite); break;
    case RimEffectType::HitFlawsColor: stopped = drop(_EntityRimEffectMap.tint); break;
    default: break;
  }
  if (stopped) RestartRims();
}

void EntityEffectComponent::StopTwinkleWhite() { StopRim(RimEffectType::TwinkleWhite); }
void EntityEffectComponent::StopHitFlawsColor() { StopRim(RimEffectType::HitFlawsColor); }

// The argument is the freeze state, not the animation state: true switches animations off and
// false switches them on.
void EntityEffectComponent::SwitchAnimations(bool enable) {
  for (engine::Animation* anim : GetSceneObject().GetComponentsInChildren<engine::Animation>(true)) {
    if (anim->Enabled() == enable) anim->SetEnabled(!enable);
  }
}

void EntityEffectComponent::EnableFrozenEffect(bool enable) {
  if (_DeathEffect) return;
  if (enable) {
    if (!_Frozen) _Frozen = EffectObjectPool::Get<Frozen>(this);
    if (_Frozen) {
      // The bit is set only when the material is ready, so ArrangeMaterials never applies a
      // missing overlay. The handle covers a component destroyed before the load ends.
      _Frozen->Start([self = engine::Handle<EntityEffectComponent>(this)] {
        if (EntityEffectComponent* c = self.Get()) c->_CurEffectsMask |= kFrozenBit;
      });
    }
  } else if (_Frozen) {
    _Frozen->Stop();
    _Frozen.reset();
    _CurEffectsMask &= ~kFrozenBit;
  }
  // Runs without waiting for the material, so the model stands still at once.
  SwitchAnimations(enable);
}

// Takes colour channels from 0 to 255, unlike the rim methods, and scales them down: 51 becomes
// 0.2. The first call wins; further ones are ignored while the death effect runs.
void EntityEffectComponent::DissoveToDeath(float r, float g, float b, float a, float corpseStayDuration) {
  if (_DeathEffect) return;
  _DeathEffect = EffectObjectPool::Get<DissoveDeath>(this);
  if (!_DeathEffect) return;
  _DeathEffect->Start(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f, corpseStayDuration);
  _CurEffectsMask |= _DeathEffect->Mask();
}

// Carries over the elite colour, the hit colour and the freeze. A twinkle or a death effect is not
// copied.
void EntityEffectComponent::CopyEntityEffect(const EntityEffectComponent* other) {
  if (other == nullptr) return;
  // Read before anything changes, as `other` may be this component.
  const EntityRimEffect* elite = other->HasEffect(EffectType::EliteBornColor) ? other->_EntityRimEffectMap.elite.get() : nullptr;
  const EntityRimEffect* tint = other->HasEffect(EffectType::HitFlawsColor) ? other->_EntityRimEffectMap.tint.get() : nullptr;
  const glm::vec4 eliteColor = elite != nullptr ? elite->RimColor : glm::vec4(0.0f);
  const float elitePower = elite != nullptr ? elite->RimPower : 0.0f;
  const glm::vec4 tintColor = tint != nullptr ? tint->RimColor : glm::vec4(0.0f);
  const float tintPower = tint != nullptr ? tint->RimPower : 0.0f;
  // Tests the effect rather than its bit, so a freeze whose material is still loading is copied as
  // well.
  const bool frozen = other->_Frozen != nullptr;
  if (elite != nullptr) EnableEliteBornColor(eliteColor.r, eliteColor.g, eliteColor.b, elitePower);
  if (tint != nullptr) StartHitFlawsColor(tintColor.r, tintColor.g, tintColor.b, tintPower);
  if (frozen) EnableFrozenEffect(true);
}

// Brings the renderers from the last mask to the current one. An empty mask restores the origins,
// a new freeze trades copies for the overlay, and outside a freeze copies are made when a copying
// bit appears. A bit that merely goes off while others stay on changes no material.
void EntityEffectComponent::ArrangeMaterials(std::uint32_t current, std::uint32_t last) {
  const bool wasFrozen = (last & kFrozenBit) != 0;
  const bool isFrozen = (current & kFrozenBit) != 0;
  if (current == 0) {
    for (RendererInfoItem& item : _RendererInfoMap) {
      if (engine::MeshRenderer* r = item.Render.Get()) r->SetSharedMaterial(item.OriginMat);
      ReturnCopy(item);
    }
  } else if (isFrozen && !wasFrozen) {
    for (RendererInfoItem& item : _RendererInfoMap) {
      ReturnCopy(item);
      if (engine::MeshRenderer* r = item.Render.Get()) r->SetSharedMaterials({item.OriginMat, Frozen::FrozenMaterial});
    }
  } else if (!isFrozen) {
    // While frozen the overlay covers the model, so effects started meanwhile wait for the thaw.
    // Effects that ran through the frozen spell lost their copies with it: they get them back
    // and write their properties again.
    const bool thawed = wasFrozen;
    if (thawed) {
      for (RendererInfoItem& item : _RendererInfoMap) {
        if (engine::MeshRenderer* r = item.Render.Get()) r->SetSharedMaterial(item.OriginMat);
      }
    }
    // If the last mask held only the hit colour and the current one adds the elite colour, only
    // the elite bit survives the masking, and the loop runs. Records that already have a copy keep
    // it, since effects share one copy per renderer.
    const bool newlyCopying = (current & kCopyingBits & ~last) != 0 || (thawed && (current & kCopyingBits) != 0);
    if (newlyCopying) {
      for (RendererInfoItem& item : _RendererInfoMap) {
        if (item.CurrentMat != nullptr) continue;
        item.CurrentMat = MaterialPool::Instance().Get(item.OriginMat.get());
        if (engine::MeshRenderer* r = item.Render.Get()) r->SetSharedMaterial(item.CurrentMat);
      }
      if (thawed) RestartRims();
    }
  }
  char line[96];
  // Bounded by the buffer size, so a long object name is cut short.
  std::snprintf(line, sizeof line, "EntityEffect: %s shows mask 0x%x", GetSceneObject().Name().c_str(), current);
  NiloDebuger::Log(line);
}

// Materials are arranged first, because the effects' updates need copies to write into.
void EntityEffectComponent::Tick(float /*dt*/) {
  if (_CurEffectsMask != _LastEffectMask) {
    ArrangeMaterials(_CurEffectsMask, _LastEffectMask);
    _LastEffectMask = _CurEffectsMask;
  }
  // Holds from the moment the freeze is requested, before its overlay shows. Rim timers compare
  // against the clock, so a twinkle can run out during a freeze and is stopped afterwards.
  if (_Frozen) return;
  if (_DeathEffect) {
    // Only the bit and the effect go here; the next Tick sees the changed mask and arranges the
    // materials.
    if (!_DeathEffect->Update()) {
      _CurEffectsMask &= ~_DeathEffect->Mask();
      _DeathEffect->Stop();
      _DeathEffect.reset();
    }
    return;
  }
  // Only the rim with the lowest Priority value is updated, as all of them write the same
  // properties. On a tie the order of the list decides: twinkle, elite, then hit colour.
  EntityRimEffect* chosen = nullptr;
  for (EntityRimEffect* e : {static_cast<EntityRimEffect*>(_EntityRimEffectMap.twinkle.get()),
                             static_cast<EntityRimEffect*>(_EntityRimEffectMap.elite.get()),
                             static_cast<EntityRimEffect*>(_EntityRimEffectMap.tint.get())}) {
    if (e != nullptr && (chosen == nullptr || e->Priority < chosen->Priority)) chosen = e;
  }
  if (chosen != nullptr && !chosen->Update()) StopRim(chosen->SubType);
}

// The callback runs first, while masks and effects are still intact. Materials are restored here
// directly rather than by a later Tick, and the renderer records stay for the next use.
void EntityEffectComponent::OnRecycle() {
  if (OnRecycleCallback) OnRecycleCallback(*this);
  _CurEffectsMask = 0;
  ArrangeMaterials(0, _LastEffectMask);
  _LastEffectMask = 0;
  if (_DeathEffect) {
    _DeathEffect->Stop();
    _DeathEffect.reset();
  }
  auto drop = [](auto& slot) {
    if (slot) slot->Stop();
    slot.reset();
  };
  drop(_EntityRimEffectMap.twinkle);
  drop(_EntityRimEffectMap.elite);
  drop(_EntityRimEffectMap.tint);
  if (_Frozen) {
    _Frozen->Stop();
    _Frozen.reset();
  }
}

}  // namespace client
