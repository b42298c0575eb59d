// Plays a character model's animations by logical clip name on the model's legacy animation
// component, in two layers: layer 0 for the whole body, layer 1 for upper-body clips (hurt
// reactions, partial skill clips, putting the weapon away) mixed in from the waist up. Clips the
// model does not carry are loaded on demand from the "animations" bundle through the model's
// AnimationInfo. It remembers which clip it started in each layer, so that the scripts can ask
// what plays, restart a running clip through its clone, queue clips and pause a skill clip for a
// hit ("blunt"). The engine's own end of a clip clears no record, so every question about the
// current clip also asks the engine whether it still plays.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace client {

class AnimationInfo;
class HangPointHolder;

class AnimationUnit : public engine::Component, public IRecyclable {
 public:
  static constexpr std::string_view NORMAL_STAND = "stand_c";
  static constexpr std::string_view BATTLE_STAND = "stand_battle_c";
  static constexpr std::string_view NORMAL_RUN = "run_c";
  static constexpr std::string_view BATTLE_RUN = "run_battle_c";
  static constexpr std::string_view NORMAL_HURT = "hurt_front_c";
  static constexpr std::string_view NORMAL_DIE = "die_c";
  static constexpr std::string_view UNLOAD_WEAPON = "battle_end_c";
  static constexpr std::string_view NORMAL_STAND_CLONE = "stand_c_clone";
  static constexpr std::string_view BATTLE_STAND_CLONE = "stand_battle_c_clone";
  static constexpr std::string_view NORMAL_RUN_CLONE = "run_c_clone";
  static constexpr std::string_view BATTLE_RUN_CLONE = "run_battle_c_clone";
  static constexpr std::string_view NORMAL_HURT_CLONE = "hurt_front_c_clone";
  static constexpr std::string_view NORMAL_DIE_CLONE = "die_c_clone";
  static constexpr std::string_view UNLOAD_WEAPON_CLONE = "battle_end_c_clone";
  static constexpr std::string_view FRONT_NAME = "Assets/Characters/";
  static constexpr float UNLOAD_WEAPON_PARAM_TIME = 0.3f;

  static std::string GetCloneAnimationName(std::string_view aniname);

  // The state of that name; a missing one is loaded on demand when `aysn` is true.
  engine::AnimationState* GetAnimationStateByName(std::string_view animationName, bool aysn);
  bool HasAnimation(std::string_view aniName);
  // `cloneAniName` none means the clip's own clone name.
  bool IsPlaying(std::string_view aniName, std::optional<std::string_view> cloneAniName = std::nullopt);
  bool IsRealPlaying(std::string_view aniName);
  void PlayAnimation(std::string_view aniname, float fade_time, bool is_queued, float life_time, bool clampForever,
                     float fixedSpeed);
  void StopAnimation(std::string_view aniname, int layer);
  void Pause(std::string_view aniName, float pauseTime);
  void PlayUnloadWeaponAni(bool backward);
  void PlayHurtAnimation(bool additive, std::string_view hurt_ani);
  void PlayDieAnimation(bool onlyLastFrame);
  void PlayPartialSkillAnimation(std::string_view aniname);
  void StopPartialSkillAnimation(std::string_view aniname);
  // The speed factor the paused clip gets back when the pause ends (1 when it is not paused).
  float BluntCurSkillAnimation(float bluntTime, bool correctWhenEnd);
  float GetAniLength(std::string_view aniName);
  std::string GetCurAnimNameAtLayer(int layer);
  engine::AnimationState* GetCurAnimationStateAtLayer(int layer);
  float GetCurAnimTimeAtLayer(int layer);
  void PlayAssignedAniClip(std::string_view aniname, float time);
  void EnableAnimationComponent(bool act);
  void CloneAnimationState(std::string_view aniname);
  void Sample();
  void OnRecycle() override;

  engine::Animation* AnimationComponent() const { return _AnimationComponent.Get(); }
  engine::Transform* WaistTrans() const { return _WaistTrans.Get(); }
  const std::string& RecordedAtLayer(int layer) const { return _CurPlayingAnimation.at(static_cast<size_t>(layer)); }
  const std::string& ToRecordAnimation() const { return _ToRecordAnimation; }
  bool IsUnloadWeaponFading() const { return _IsUWAnimationInLerp; }
  float CorrectBluntSpeed() const { return _CorrectBluntSpeed; }

  float FixedSpeed = 1.0f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Every operation does nothing on models an animator controller drives, or without a player.
  engine::Animation* Player() const;
  void ResetForPlay(engine::AnimationState& state, bool clampForever) const;
  bool CanCrossFadeTo(const engine::AnimationState& next, float fade_time);
  void Record(std::string_view aniname);
  void QueueRecord(std::string_view aniname, float fade_time);
  void RestrictToWaist(std::string_view aniname);
  // The clone's name, valid until the next call.
  std::string_view CloneNameOf(std::string_view aniname);
  // The clip recorded at a layer while the player still plays it; a view of the record.
  std::string_view CurAnimNameAtLayer(int layer) const;

  engine::Handle<engine::Animator> _AnimatorComponent;
  engine::Handle<engine::Animation> _AnimationComponent;
  engine::Handle<AnimationInfo> _AnimationInfo;
  std::map<std::string, size_t, std::less<>> _AnimationNameMap;
  bool _NameMapBuilt = false;
  engine::Handle<HangPointHolder> _HangPointHolder;
  engine::Handle<engine::Transform> _WaistTrans;
  std::array<std::string, 2> _CurPlayingAnimation;
  std::string _ToRecordAnimation;
  // States are named, not held: they live in the player, which may go before this component.
  bool _HasUnloadWeaponState = false;
  bool _IsUWAnimationInLerp = false;
  std::string _CurPartialSkillAniName;
  std::string _BluntAniState;
  std::string _CloneNameScratch;
  float _CorrectBluntSpeed = 1.0f;
};

}  // namespace client
