/*
 * Plays a horse's stand animation with an idle variation now and then, and a born animation before
 * it. Two routines do the waiting: the born routine hands over to the idle routine, which loops
 * until stopped. Init must come first, since both work through the animation units it looks up.
 * Each routine's id is kept, with 0 for none, so that a restart, recycling or disabling can end
 * the old one.
 */
#include "entity/HorseStandBehaviour.h"

#include "core/scene/Yielders.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "entity/AnimationUnit.h"

namespace client {

void HorseStandBehaviour::Init(int minInterval, int maxInterval, std::string_view standAnimName,
                               engine::SceneObject* host) {
  _MinStandLoop = minInterval;
  _MaxStandLoop = maxInterval;
  _HostStandAnimName = std::string(standAnimName);
  _HostStandAnimNameClone = AnimationUnit::GetCloneAnimationName(standAnimName);
  _AnimationUnitComp = GetComponent<AnimationUnit>();
  if (host != nullptr) _HostAnimationUnitComp = host->GetComponent<AnimationUnit>();
}

bool HorseStandBehaviour::IsIdling() const { return GetEngine().GetRoutines().IsRunning(_IdleRoutine); }
bool HorseStandBehaviour::IsBorning() const { return GetEngine().GetRoutines().IsRunning(_BornRoutine); }

// Zeroing the id makes a second stop harmless and keeps IsRunning from being asked about a dead
// routine.
void HorseStandBehaviour::StopRoutineAt(engine::RoutineId& id) {
  if (id != 0) StopRoutine(id);
  id = 0;
}

void HorseStandBehaviour::StartIdle() {
  StopRoutineAt(_IdleRoutine);
  if (GetSceneObject().ActiveInHierarchy()) _IdleRoutine = StartRoutine(IdleRoutine());
}

void HorseStandBehaviour::StopIdle() { StopRoutineAt(_IdleRoutine); }

engine::Routine HorseStandBehaviour::IdleRoutine() {
  AnimationUnit* unit = _AnimationUnitComp.Get();
  if (unit == nullptr || !unit->HasAnimation(AnimationUnit::NORMAL_STAND)) co_return;
  while (true) {
    // The integer range leaves its upper bound out: bounds 2 and 3 always give two loops.
    const int loops = GetEngine().GetRandom().Range(_MinStandLoop, _MaxStandLoop);
    // With a stand clip of 2 seconds and 3 loops this waits 6 seconds, so the variation starts
    // near a loop's end.
    co_await *Yielders::GetWaitForSeconds(unit->GetAniLength(AnimationUnit::NORMAL_STAND) * static_cast<float>(loops));
    // The unit may have been destroyed during the wait, so the handle is read again.
    unit = _AnimationUnitComp.Get();
    if (unit == nullptr) co_return;
    // Something else is playing: wait another round instead of cutting in.
    if (!unit->IsPlaying(AnimationUnit::NORMAL_STAND)) continue;
    if (unit->HasAnimation(IDLE_ANIMATION_NAME)) {
      unit->PlayAnimation(IDLE_ANIMATION_NAME, ANIMATION_FADE_TIME, false, -1.0f, false, 1.0f);
    }
    AnimationUnit* rider = _HostAnimationUnitComp.Get();
    // The rider's stand is restarted along with the horse's variation, if it is playing under
    // either name.
    if (rider != nullptr && rider->IsPlaying(_HostStandAnimName, std::string_view(_HostStandAnimNameClone))) {
      rider->PlayAnimation(_HostStandAnimName, 0.0f, false, -1.0f, false, 1.0f);
    }
    co_await *Yielders::GetWaitForSeconds(unit->GetAniLength(IDLE_ANIMATION_NAME));
    unit = _AnimationUnitComp.Get();
    if (unit == nullptr) co_return;
    unit->PlayAnimation(AnimationUnit::NORMAL_STAND, 0.0f, false, -1.0f, false, 1.0f);
  }
}

void HorseStandBehaviour::StartBorn() {
  AnimationUnit* unit = _AnimationUnitComp.Get();
  if (unit == nullptr) return;
  StopIdle();
  StopBorn();
  const bool hasBorn = unit->HasAnimation(BORN_ANIMATION_NAME);
  if (hasBorn) unit->PlayAnimation(BORN_ANIMATION_NAME, 0.0f, false, -1.0f, false, 1.0f);
  if (unit->HasAnimation(AnimationUnit::NORMAL_STAND)) {
    // Queued, so the stand follows the born clip instead of replacing it.
    unit->PlayAnimation(AnimationUnit::NORMAL_STAND, ANIMATION_FADE_TIME, true, -1.0f, false, 1.0f);
  }
  if (GetSceneObject().ActiveInHierarchy()) _BornRoutine = StartRoutine(BornRoutine());
}

engine::Routine HorseStandBehaviour::BornRoutine() {
  AnimationUnit* unit = _AnimationUnitComp.Get();
  if (unit == nullptr || !unit->HasAnimation(BORN_ANIMATION_NAME)) co_return;
  co_await *Yielders::GetWaitForSeconds(unit->GetAniLength(BORN_ANIMATION_NAME));
  // This routine is about to end: forget it first, so that the idle it starts is not mistaken for it.
  _BornRoutine = 0;
  StartIdle();
}

void HorseStandBehaviour::StopBorn() { StopRoutineAt(_BornRoutine); }

void HorseStandBehaviour::OnRecycle() {
  StopIdle();
  StopBorn();
}

// Step routines end with their object's deactivation; the handles must not outlive them.
void HorseStandBehaviour::OnDisable() {
  // A disable that leaves the object active in the hierarchy lets the routines run on.
  if (GetSceneObject().ActiveInHierarchy()) return;
  StopAllRoutines();
  _IdleRoutine = 0;
  _BornRoutine = 0;
}

}  // namespace client
