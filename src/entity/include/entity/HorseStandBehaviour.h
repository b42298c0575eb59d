// Brings a mount to life: its birth clip when summoned, then, every few stand loops, its idle clip,
// restarting the rider's stand clip at the same moment so that both stay in step.
#pragma once

#include <string>
#include <string_view>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "entity/IEntityIdle.h"

namespace client {

class AnimationUnit;

class HorseStandBehaviour : public engine::Component, public IRecyclable, public IEntityIdle {
 public:
  static constexpr float ANIMATION_FADE_TIME = 0.1f;
  static constexpr std::string_view IDLE_ANIMATION_NAME = "idle_c";
  static constexpr std::string_view BORN_ANIMATION_NAME = "born_c";

  // `host` is the rider (may be null).
  void Init(int minInterval, int maxInterval, std::string_view standAnimName, engine::SceneObject* host);
  void StartIdle() override;
  void StopIdle() override;
  void StartBorn();
  void StopBorn();
  void OnRecycle() override;

  bool IsIdling() const;
  bool IsBorning() const;
  bool TicksEachFrame() const override { return false; }

 protected:
  void OnDisable() override;

 private:
  engine::Routine IdleRoutine();
  engine::Routine BornRoutine();
  void StopRoutineAt(engine::RoutineId& id);

  int _MinStandLoop = 2;
  int _MaxStandLoop = 5;
  std::string _HostStandAnimName;
  std::string _HostStandAnimNameClone;
  engine::Handle<AnimationUnit> _AnimationUnitComp;
  engine::Handle<AnimationUnit> _HostAnimationUnitComp;
  engine::RoutineId _IdleRoutine = 0;
  engine::RoutineId _BornRoutine = 0;
};

}  // namespace client
