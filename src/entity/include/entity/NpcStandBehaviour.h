// Keeps an NPC from standing frozen: it plays the stand clip, every six to fifteen stand loops one
// of the model's idle variants at random, and a greeting when a player talks to it. Clips the
// model does not carry are loaded on demand from the "animations" bundle through its AnimationInfo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "entity/IEntityIdle.h"

namespace engine {
class Animation;
struct AnimationState;
}  // namespace engine

namespace client {

class AnimationInfo;
class AnimationUnit;

class NpcStandBehaviour : public engine::Component, public IRecyclable, public IEntityIdle {
 public:
  static constexpr int MIN_STAND_LOOP = 6;
  static constexpr int MAX_STAND_LOOP = 15;
  static constexpr std::string_view FRONT_NAME = "Assets/Characters/";
  static constexpr std::string_view TALK_GREET = "greet_c";
  static constexpr float ANIMAITON_FADE_TIME = 0.1f;

  void Init(std::string_view standAni);
  void StartIdle() override;
  void StopIdle() override;
  void StartNpcTalk();
  void OnRecycle() override;

  // The player's state of that clip, loaded and added on first need; null when it cannot be had.
  engine::AnimationState* GetAnimationStateByName(std::string_view name);
  // The asset path of the clip's entry in the model's AnimationInfo, or "" when none names it.
  std::string GetFullAssetPath(std::string_view name) const;

  const std::vector<std::string>& IdleAnimList() const { return _IdleAnimList; }
  float StandAnimLength() const { return _StandAnimLength; }
  bool IsIdling() const;
  bool TicksEachFrame() const override { return false; }

 protected:
  void OnDisable() override;

 private:
  engine::Routine IdleRoutine();
  engine::Routine TalkRoutine(float greetLength);
  void Play(std::string_view clip, bool queued = false);
  // How long the idle routine waits for that many stand loops.
  float StandLoopsSeconds(int loops) const;

  engine::Handle<engine::Animation> _AnimationComp;
  engine::Handle<AnimationUnit> _AnimationUnitComp;
  engine::Handle<AnimationInfo> _AnimationInfo;
  std::string _StandAnimName;
  float _StandAnimLength = 0.0f;
  std::vector<std::string> _IdleAnimList;
  bool _HasIdleList = false;
  engine::RoutineId _IdleRoutine = 0;
};

}  // namespace client
