/*
 * Turns a table of item names into component types and enters them in the component registry, so
 * that each name can be looked up as a type of its own. A row gives the name, the timeline base to
 * derive from and the piece of actor state to record. Registration walks the row indices,
 * instantiates the class template once per row and passes on the matching base. The resulting
 * items add no playback of their own; what they contribute is their place in the type hierarchy,
 * the revert fields and, for some rows, a record of the actor's state.
 */
#include "cutscene/CutsceneInertItems.h"

#include <string>
#include <utility>
#include <vector>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client::Storyreel {
namespace {

using F = InertFamily;
using R = InertRecord;

// A row's position is the template argument of its type: LookAtTarget stands at index 5, so it
// becomes InertItem<5>, an actor action that records rotation. The table has to stay constexpr
// because the base class and the recording branch are both chosen from it at compile time. The
// third column takes effect on the two actor families alone; on a global row CacheState ignores
// it.
constexpr InertKind kKinds[] = {
    // animation
    {"CrossFadeAnimationEvent", F::ActorEvent, R::None},
    {"RewindAnimationEvent", F::ActorEvent, R::None},
    {"SampleAnimationEvent", F::ActorEvent, R::None},
    {"StopAnimationEvent", F::ActorEvent, R::None},
    // animator
    {"CrossFadeAnimatorEvent", F::ActorEvent, R::None},
    {"LookAtTarget", F::ActorAction, R::Rotation},
    {"MatchTargetEvent", F::ActorEvent, R::None},
    {"PlayAnimatorEvent", F::ActorEvent, R::None},
    {"SetBoolAnimatorEvent", F::ActorEvent, R::None},
    {"SetFloatAnimatorEvent", F::ActorEvent, R::None},
    {"SetIKPositionAnimatorEvent", F::ActorEvent, R::None},
    {"SetIKPositionWeightAnimatorEvent", F::ActorEvent, R::None},
    {"SetIKRotationAnimatorEvent", F::ActorEvent, R::None},
    {"SetIKRotationWeightAnimatorEvent", F::ActorEvent, R::None},
    {"SetIntegerAnimatorEvent", F::ActorEvent, R::None},
    {"SetLookAtPositionAnimatorEvent", F::ActorEvent, R::None},
    {"SetLookAtWeightAnimatorEvent", F::ActorEvent, R::None},
    {"SetTargetAnimatorEvent", F::ActorEvent, R::None},
    {"SetTriggerAnimatorEvent", F::ActorEvent, R::None},
    // audio
    {"PauseAudioEvent", F::ActorEvent, R::None},
    {"PlayAudioEvent", F::ActorAction, R::None},
    {"PlayOneShotAudioEvent", F::ActorEvent, R::None},
    {"StopAudioEvent", F::ActorEvent, R::None},
    // objects, lights, navigation, particles
    {"EnableBehaviour", F::ActorEvent, R::None},
    {"EnableGameObjectAction", F::ActorAction, R::Active},
    {"SendMessageGameObject", F::ActorEvent, R::None},
    {"SetLightColour", F::ActorEvent, R::None},
    {"SetDestinationEvent", F::ActorEvent, R::None},
    {"PauseParticleSystemEvent", F::ActorEvent, R::None},
    // physics
    {"ApplyForceEvent", F::ActorEvent, R::None},
    {"ApplyTorqueEvent", F::ActorEvent, R::None},
    {"RigidbodySleepEvent", F::ActorEvent, R::None},
    {"RigidbodyWakeUpEvent", F::ActorEvent, R::None},
    {"SetMassEvent", F::ActorEvent, R::None},
    {"ToggleGravityEvent", F::ActorEvent, R::None},
    // transforms and UI
    {"DetachChildrenEvent", F::ActorEvent, R::None},
    {"SetRotationEvent", F::ActorEvent, R::Rotation},
    {"SetScaleEvent", F::ActorEvent, R::Scale},
    {"TransformLookAtAction", F::ActorAction, R::Rotation},
    {"CanvasCameraSwitchEvent", F::ActorEvent, R::None},
    {"ColorChange", F::ActorAction, R::None},
    {"ColorChangeSelectable", F::ActorAction, R::None},
    // global
    {"PauseCutscene", F::GlobalEvent, R::None},
    {"PlayCutscene", F::GlobalEvent, R::None},
    {"StopCutscene", F::GlobalEvent, R::None},
    {"EnableGameObjectGlobal", F::GlobalEvent, R::None},
    {"FadeTexture", F::GlobalAction, R::None},
    {"ColorTransition", F::GlobalAction, R::None},
    {"FadeToWhite", F::GlobalAction, R::None},
    {"MassDisabler", F::GlobalAction, R::None},
    {"StoryboardEvent", F::GlobalEvent, R::None},
};
// Taken from the array itself, so a row added to the table is registered without a change
// elsewhere.
constexpr std::size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

// Declared without a body on purpose of the lookup: a family that has no specialisation below
// stops the build instead of picking some default base.
template <F Family>
struct FamilyBase;
template <>
struct FamilyBase<F::ActorEvent> {
  using type = StoryreelActorEvent;
};
template <>
struct FamilyBase<F::ActorAction> {
  using type = StoryreelActorAction;
};
template <>
struct FamilyBase<F::GlobalEvent> {
  using type = StoryreelGlobalEvent;
};
template <>
struct FamilyBase<F::GlobalAction> {
  using type = StoryreelGlobalAction;
};

// Row I of the table as a component type: one C++ type per row, so that each name is a type of
// its own in the registry.
template <std::size_t I>
class InertItem final : public FamilyBase<kKinds[I].family>::type, public Helpers::RevertModes {
 public:
  using Base = typename FamilyBase<kKinds[I].family>::type;

  // One answer for all rows, actions with a duration included, since the class has no work to do
  // per frame.
  bool TicksEachFrame() const override { return false; }

  // Appends one record per actor and leaves what is already in the vector. The branch is settled
  // at compile time, so GetActors is not even looked up for the global families, whose bases need
  // not offer it. The call goes through this-> because the base depends on the template argument.
  void CacheState(std::vector<Helpers::RevertInfo>& records) override {
    constexpr InertKind kind = kKinds[I];
    if constexpr (kind.record != R::None && (kind.family == F::ActorEvent || kind.family == F::ActorAction)) {
      for (engine::Transform* actor : this->GetActors()) {
        if constexpr (kind.record == R::Active) {
          records.push_back(Helpers::RevertInfo::Active(*this, actor->GetSceneObject()));
        } else {
          // Active and None are already ruled out here, which leaves Rotation and Scale. A further
          // InertRecord value would fall into the Scale arm unless it gets a branch of its own.
          records.push_back(Helpers::RevertInfo::OfTransform(
              *this, *actor, kind.record == R::Rotation ? Helpers::RevertValueType::Rotation : Helpers::RevertValueType::Scale));
        }
      }
    } else {
      (void)records;
    }
  }

  static void DeclareFields(engine::FieldList<InertItem>& fields) { Helpers::RevertModes::DeclareFields(fields); }
};

// The fold over the comma operator runs left to right, so types are registered in table order.
template <std::size_t... I>
void RegisterAll(engine::ComponentTypeRegistry& registry, std::index_sequence<I...>) {
  (registry.Register<InertItem<I>, typename InertItem<I>::Base>(std::string(kKinds[I].name)), ...);
}

}  // namespace

std::span<const InertKind> InertKinds() { return kKinds; }

// There is no guard against a second run here; RegisterCutsceneTypes calls it behind its own
// once-only flag.
void RegisterCutsceneInertTypes() {
  RegisterAll(engine::ComponentTypeRegistry::Instance(), std::make_index_sequence<kKindCount>{});
}

}  // namespace client::Storyreel
