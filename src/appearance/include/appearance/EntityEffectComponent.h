// Short material effects on one entity model: the white hit flash, the hit tint, the elite rim
// colour, the frozen overlay and the dissolve on death. A model's own materials are shared with
// every other copy of the model, so effects never touch them: while any effect needs it, each
// renderer shows one run-time copy from the material pool, every running effect writes into that
// copy, and the renderer's own material comes back when the last effect ends. Which materials
// are shown is decided once a frame from the mask of running effects.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "assets/IRecyclable.h"
#include "core/ObjectPool.h"
#include "core/PooledObject.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"

namespace client {

// The value is also the effect's bit in the masks.
enum class EffectType : std::int32_t {
  Normal = 0,
  HitFlawsColor = 6,
  HitTwinkleWhite = 7,
  EliteBornColor = 8,
  Frozen = 10,
  DissolveDeath = 14,
  FadeInOut = 30,
};
constexpr std::uint32_t MaskOf(EffectType type) {
  return 1u << (static_cast<std::uint32_t>(type) % 32u);
}

enum class RimEffectType : std::int32_t { None = -1, TwinkleWhite = 0, EliteBornColor = 1, HitFlawsColor = 2, MaxCount = 3 };
// Lower wins.
enum class RimEffectPriority : std::int32_t { TwinkleWhite = 0, HitFlawsColor = 1, EliteBornColor = 2, MaxCount = 3 };
enum class DeathEffectType : std::int32_t { DissolveDeath = 0 };

struct RendererInfoItem {
  engine::Handle<engine::MeshRenderer> Render;
  std::shared_ptr<engine::Material> OriginMat;
  std::shared_ptr<engine::Material> CurrentMat;
};
using RendererInfoMap = std::vector<RendererInfoItem>;

class EntityEffectComponent;

class BaseEffect : public PooledObject {
 public:
  explicit BaseEffect(EffectType type) : Type(type) {}
  // True while the effect keeps running.
  virtual bool Update() { return true; }
  // Forgets the component; dropping the holder's handle then returns the object to its pool.
  virtual void Stop() { EffectMan = nullptr; }
  void Register(EntityEffectComponent* component) { EffectMan = component; }
  std::uint32_t Mask() const { return MaskOf(Type); }
  RendererInfoMap* GetRendererInfoMap() const;

  EntityEffectComponent* EffectMan = nullptr;
  EffectType Type;

 protected:
  // Calls `fn` with every run-time copy of the owner's renderers.
  template <class Fn>
  bool ForEachCopy(Fn&& fn) const {
    RendererInfoMap* map = GetRendererInfoMap();
    if (map == nullptr) return false;
    bool wrote = false;
    for (RendererInfoItem& item : *map) {
      if (item.CurrentMat != nullptr) {
        fn(*item.CurrentMat);
        wrote = true;
      }
    }
    return wrote;
  }
};

class EntityRimEffect : public BaseEffect {
 public:
  EntityRimEffect(EffectType type, RimEffectType subType, RimEffectPriority priority)
      : BaseEffect(type), SubType(subType), Priority(priority) {}
  virtual void Restart() {}

  glm::vec4 RimColor{0.0f};
  float RimPower = 0.0f;
  RimEffectType SubType;
  RimEffectPriority Priority;

 protected:
  // Writes the rim colour and power into every copy that has them.
  bool WriteRim(const glm::vec4& color, float power) const;
};

class HitTwinkleWhite final : public EntityRimEffect {
 public:
  static constexpr float KEEP_MAX_DURATION_PERCENT = 0.66f;
  static constexpr float MIN_DURATION = 0.1f;
  static constexpr float MAX_DURATION = 10.0f;

  HitTwinkleWhite() : EntityRimEffect(EffectType::HitTwinkleWhite, RimEffectType::TwinkleWhite, RimEffectPriority::TwinkleWhite) {}
  void Start(float duration, float r, float g, float b, float a, float power);
  bool Update() override;
  void Stop() override;

  float TurningTime() const { return _TurningTime; }
  float EndTime() const { return _EndTime; }
  float FadeoutDuration() const { return _FadeoutDuration; }
  float CurrentPower() const { return _CurrentPower; }

 private:
  float _TurningTime = 0.0f;
  float _EndTime = 0.0f;
  float _FadeoutDuration = 0.0f;
  glm::vec4 _CurrentColor{0.0f};
  float _CurrentPower = 0.0f;
};

// The tint and the elite colour write their colour once and then hold until stopped.
class HeldRimEffect : public EntityRimEffect {
 public:
  using EntityRimEffect::EntityRimEffect;
  void Start(float r, float g, float b, float power);
  bool Update() override;
  void Stop() override;
  void Restart() override { _HasRimPropertySetted = false; }
  bool HasRimPropertySetted() const { return _HasRimPropertySetted; }

 private:
  bool _HasRimPropertySetted = false;
};

class HitFlawsColor final : public HeldRimEffect {
 public:
  HitFlawsColor() : HeldRimEffect(EffectType::HitFlawsColor, RimEffectType::HitFlawsColor, RimEffectPriority::HitFlawsColor) {}
};

class EliteBornColor final : public HeldRimEffect {
 public:
  EliteBornColor() : HeldRimEffect(EffectType::EliteBornColor, RimEffectType::EliteBornColor, RimEffectPriority::EliteBornColor) {}
};

class Frozen final : public BaseEffect {
 public:
  static constexpr const char* FrozenEffectMatPath = "Assets/Outputs/Others/FrozenEffect.mat";
  static constexpr const char* FrozenEffectBundle = "others";
  // Shared by every model; loaded on first use.
  static inline std::shared_ptr<engine::Material> FrozenMaterial;
  // How the material is loaded; the bundle manager's asynchronous load unless replaced.
  using Loader = std::function<void(std::function<void(std::shared_ptr<engine::Material>)>)>;
  static inline Loader LoadFrozenMaterial;

  Frozen() : BaseEffect(EffectType::Frozen) {}
  // `loaded` runs once the material is there: at once when it already is, else when the load
  // completes with a material. A failed load calls nothing.
  void Start(std::function<void()> loaded);
  void Stop() override;
  void OnResetState() override { Stop(); }

 private:
  std::function<void()> _LoadedCallback;
  // Tells a completing load whether this start is still the one it was made for.
  std::shared_ptr<char> _StartToken;
};

class DeathEffect : public BaseEffect {
 public:
  DeathEffect(EffectType type, DeathEffectType subType) : BaseEffect(type), SubType(subType) {}
  DeathEffectType SubType;
};

class DissoveDeath final : public DeathEffect {
 public:
  static constexpr int kDeathRenderQueue = 3900;
  DissoveDeath() : DeathEffect(EffectType::DissolveDeath, DeathEffectType::DissolveDeath) {}
  void Start(float r, float g, float b, float a, float corpseStayDuration);
  bool Update() override;
  void Stop() override;

 private:
  glm::vec4 _DeathColor{174.0f / 255.0f, 69.0f / 255.0f, 0.0f, 128.0f / 255.0f};
  float _CorpseStayDuration = 0.0f;
  float _StartTime = 0.0f;
  bool _HasRimPropertySetted = false;
};

// One bounded pool per effect class, shared by every model.
class EffectObjectPool {
 public:
  template <class T>
  static typename ObjectPool<T>::Handle Get(EntityEffectComponent* component) {
    typename ObjectPool<T>::Handle effect = PoolOf<T>().GetObject();
    if (effect) effect->Register(component);
    return effect;
  }
  template <class T>
  static ObjectPool<T>& PoolOf();
  static void ShowDiagnostics() {}
};

class EntityEffectComponent : public engine::Component, public IRecyclable {
 public:
  // Set at start-up: takes the component out of the registry that ticks it.
  static inline std::function<void(EntityEffectComponent&)> OnRecycleCallback;
  // Called once for every new arrangement of a model's materials, with its mask.
  static inline std::function<void(EntityEffectComponent&, std::uint32_t)> OnArranged;

  bool TicksEachFrame() const override { return false; }

  void Init();
  void AddRenderInfo(engine::MeshRenderer& renderer);
  void OnModelChanged();
  void OnMaterialChanged(engine::MeshRenderer* renderer);

  void StartTwinkleWhite(float duration, float r, float g, float b, float a, float power);
  void StartHitFlawsColor(float r, float g, float b, float power);
  void EnableEliteBornColor(float r, float g, float b, float power);
  void StopTwinkleWhite();
  void StopHitFlawsColor();
  void EnableFrozenEffect(bool enable);
  // Colour channels 0 to 255.
  void DissoveToDeath(float r, float g, float b, float a, float corpseStayDuration);
  // Re-applies this component's own elite colour, hit tint and frozen state; the other
  // component must exist.
  void CopyEntityEffect(const EntityEffectComponent* other);

  void Tick(float dt);
  void OnRecycle() override;

  RendererInfoMap& GetRendererInfoMap() { return _RendererInfoMap; }
  bool HasEffect(EffectType type) const { return (_CurEffectsMask & MaskOf(type)) != 0; }
  std::uint32_t CurEffectsMask() const { return _CurEffectsMask; }
  std::uint32_t LastEffectMask() const { return _LastEffectMask; }
  EntityRimEffect* RimEffect(RimEffectType type) const;

 private:
  struct RimSlots {
    ObjectPool<HitTwinkleWhite>::Handle twinkle;
    ObjectPool<EliteBornColor>::Handle elite;
    ObjectPool<HitFlawsColor>::Handle tint;
  };

  void ArrangeMaterials(std::uint32_t current, std::uint32_t last);
  // Stops and drops the rim effect of `type`, restarting the others.
  void StopRim(RimEffectType type);
  void RestartRims();
  void SwitchAnimations(bool frozen);
  bool IsRecordable(const engine::MeshRenderer& renderer) const;

  RendererInfoMap _RendererInfoMap;
  ObjectPool<DissoveDeath>::Handle _DeathEffect;
  ObjectPool<Frozen>::Handle _Frozen;
  RimSlots _EntityRimEffectMap;
  std::uint32_t _CurEffectsMask = 0;
  std::uint32_t _LastEffectMask = 0;
};

}  // namespace client
