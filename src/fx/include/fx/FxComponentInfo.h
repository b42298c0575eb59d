// Which parts of an effect instance belong to which level of detail, and when each starts after
// its level is switched on. Levels are switched by toggling renderers, systems, animators,
// projectors and scripts, never by activating objects, so a parked instance costs nothing to show.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/TrailRenderer.h"
#include "fx/EFxLODLevel.h"
#include "fx/PYR3_CurveScripts.h"
#include "fx/ReusableFx.h"

namespace client {

// One part and the seconds after its level's activation at which it starts. The reference is
// kept as a plain component handle: a particle system's own IsAlive (whether it still has
// particles) hides the engine object's, so a typed handle of a stopped system reads as null.
template <class T>
struct FxPartInfo {
  engine::Handle<engine::Component> Comp;
  float Delay = 0.0f;

  T* Get() const {
    engine::Component* comp = Comp.Get();
    // Levels switch their parts on every play and stop: the exact type needs no hierarchy walk.
    if (comp != nullptr && typeid(*comp) == typeid(T)) return static_cast<T*>(comp);
    return dynamic_cast<T*>(comp);
  }

  static void DeclareFields(engine::RecordFieldList<FxPartInfo>& fields) {
    fields.Add("Comp", &FxPartInfo::Comp).Add("Delay", &FxPartInfo::Delay);
  }
};
using ParticleSystemInfo = FxPartInfo<engine::ParticleSystem>;
using AnimatorInfo = FxPartInfo<engine::Animator>;
using MeshRendererInfo = FxPartInfo<engine::MeshRenderer>;
using TrailRendererInfo = FxPartInfo<engine::TrailRenderer>;
using ProjectorInfo = FxPartInfo<engine::Projector>;
using ReusableFxCompInfo = FxPartInfo<ReusableFx>;

// The parts of one level.
struct ComponentInfo {
  std::vector<ParticleSystemInfo> ParticleSystems;
  std::vector<AnimatorInfo> Animators;
  std::vector<MeshRendererInfo> Renderers;
  std::vector<TrailRendererInfo> TrailRenderers;
  std::vector<ProjectorInfo> Projectors;
  std::vector<ReusableFxCompInfo> ReusableFxCompnents;
  std::string PrefabName;
  std::vector<engine::Handle<PYR3_ScaleCurves>> ScaleCurves;

  // enabled: starts each part whose delay `curLastTime` has reached (a started part is left as it
  // is); disabled: stops every part at once and gives the particle systems and animators back the
  // speeds they were made with, so a parked instance plays its next showing as a fresh one.
  void TryEnable(bool enabled, float curLastTime);
  void SetScale(float scale);
  // Animators alone do not make a level: they only move what the other parts draw.
  bool IsValid() const;

  static void DeclareFields(engine::RecordFieldList<ComponentInfo>& fields);

 private:
  friend class FxComponentInfo;
  void BuildOnFirstUse();

  bool built_ = false;
  std::vector<engine::Handle<engine::ParticleSystemRenderer>> _ParticleSystemRenderers;
  std::vector<float> _ProjectorStartScale;
  std::vector<float> _ParticleSystemStartSpeed;
  std::vector<float> _AnimatorStartSpeed;
};

class FxComponentInfo final : public engine::Component {
 public:
  // One entry for every level, or three indexed by level; another count switches nothing.
  std::vector<ComponentInfo> FxComponentInfos;

  bool TicksEachFrame() const override { return false; }

  void SetPrefabName(const std::string& name);
  // An empty richer level falls back to the next plainer one that has parts.
  void TryEnable(EFxLODLevel lv, bool enable, float curLastTime);
  // The root takes the scale; the entry shown for the level scales its scripts and projectors.
  void SetScale(EFxLODLevel lv, float scale);
  // A particle speed below the float zero pauses the systems.
  void ChangePlaySpeed(EFxLODLevel lv, float psSpeed, float animatorSpeed);

  // The entry whose parts are shown at a level, or null.
  ComponentInfo* EntryShownAt(EFxLODLevel lv);

  static void DeclareFields(engine::FieldList<FxComponentInfo>& fields);
  static void RegisterType();
};

}  // namespace client
