/*
 * Keeps an NPC in its stand animation, now and then plays a random idle variant, and answers a
 * talk with a greeting. Init gathers the variants from the paths in AnimationInfo and must run
 * before the rest. Clips are loaded into the player when first asked for. StartIdle begins the
 * loop and StopIdle ends it; StartNpcTalk stops it, plays the greeting and lets a second routine
 * start it again.
 */
#include "entity/NpcStandBehaviour.h"

#include <memory>

#include "assets/CAssetBundleManager.h"
#include "core/ListPool.h"
#include "core/scene/Yielders.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/bundles/AnimationClip.h"
#include "entity/AnimationInfo.h"
#include "entity/AnimationUnit.h"

namespace client {
namespace {

constexpr std::string_view kAnimationsBundle = "animations";

// "npc/smith/anims/idle_look.anim" names the clip "idle_look".
std::string ClipNameOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace

void NpcStandBehaviour::Init(std::string_view standAni) {
  _StandAnimName = std::string(standAni);
  _AnimationComp = GetComponent<engine::Animation>();
  _AnimationUnitComp = GetComponent<AnimationUnit>();
  _AnimationInfo = GetComponent<AnimationInfo>();
  // A second Init lists the variants afresh instead of doubling them.
  _IdleAnimList.clear();
  const AnimationInfo* info = _AnimationInfo.Get();
  if (_AnimationUnitComp.Get() == nullptr || info == nullptr) return;
  const engine::AnimationState* stand = GetAnimationStateByName(_StandAnimName);
  _StandAnimLength = stand != nullptr ? stand->length : 0.0f;
  for (const std::string& path : info->animationPaths) {
    if (path.find("idle") == std::string::npos) continue;
    // A pooled list is taken at the first match, so an NPC without variants borrows none;
    // _HasIdleList records that one has to go back.
    if (!_HasIdleList) {
      _IdleAnimList = ListPool<std::string>::Get();
      _HasIdleList = true;
    }
    _IdleAnimList.push_back(ClipNameOf(path));
  }
  // The idle routine waits a whole number of stand loops; its waits are made with the NPC, not
  // in whichever frame first picks that count.
  if (!_IdleAnimList.empty()) {
    for (int loops = MIN_STAND_LOOP; loops <= MAX_STAND_LOOP; ++loops) {
      Yielders::Prepare(StandLoopsSeconds(loops));
    }
  }
}

// Shared by Init and the idle routine, so the durations prepared are the very ones asked for
// later: a 2 second stand and 3 loops give 6.
float NpcStandBehaviour::StandLoopsSeconds(int loops) const { return _StandAnimLength * static_cast<float>(loops); }

std::string NpcStandBehaviour::GetFullAssetPath(std::string_view name) const {
  const AnimationInfo* info = _AnimationInfo.Get();
  if (info == nullptr) return "";
  // The leading slash makes the whole file name match: "look" must not find
  // "npc/smith/anims/idle_look.anim".
  const std::string ending = "/" + std::string(name) + ".anim";
  for (const std::string& path : info->animationPaths) {
    if (path.ends_with(ending)) return std::string(FRONT_NAME) + path;
  }
  return "";
}

// Looks in the player first and loads from the bundle on a miss; the clip is then added under the
// asked name, so the next call finds it there. Null means no unit, no player, no listed path or a
// failed load.
engine::AnimationState* NpcStandBehaviour::GetAnimationStateByName(std::string_view name) {
  engine::Animation* player = _AnimationComp.Get();
  if (_AnimationUnitComp.Get() == nullptr || player == nullptr) return nullptr;
  if (engine::AnimationState* state = player->GetState(name)) return state;
  if (_AnimationInfo.Get() == nullptr) return nullptr;
  const std::string path = GetFullAssetPath(name);
  if (path.empty()) return nullptr;
  const std::shared_ptr<engine::AnimationClip> clip =
      CAssetBundleManager::SyncLoadAssetFromBundle<engine::AnimationClip>(path, kAnimationsBundle, true);
  if (clip == nullptr) return nullptr;
  engine::AnimationState& state = player->AddClip(std::string(name), clip->Length(),
                                                  clip->Loops() ? engine::WrapMode::Loop : engine::WrapMode::Default);
  for (const engine::AnimationClipEvent& event : clip->Events()) state.events.push_back({event.time, event.functionName, event.stringParameter});
  return &state;
}

bool NpcStandBehaviour::IsIdling() const { return GetEngine().GetRoutines().IsRunning(_IdleRoutine); }

void NpcStandBehaviour::Play(std::string_view clip, bool queued) {
  if (AnimationUnit* unit = _AnimationUnitComp.Get()) unit->PlayAnimation(clip, ANIMAITON_FADE_TIME, queued, -1.0f, false, 1.0f);
}

void NpcStandBehaviour::StartIdle() {
  if (_AnimationUnitComp.Get() == nullptr) return;
  StopIdle();
  if (!_StandAnimName.empty() && GetAnimationStateByName(_StandAnimName) != nullptr) Play(_StandAnimName);
  // Variants belong to the normal stand: an NPC with another stand animation just holds that one.
  // An inactive object gets no routine.
  if (_StandAnimName == AnimationUnit::NORMAL_STAND && !_IdleAnimList.empty() && GetSceneObject().ActiveInHierarchy()) {
    _IdleRoutine = StartRoutine(IdleRoutine());
  }
}

void NpcStandBehaviour::StopIdle() {
  if (_IdleRoutine != 0) StopRoutine(_IdleRoutine);
  _IdleRoutine = 0;
}

engine::Routine NpcStandBehaviour::IdleRoutine() {
  while (true) {
    // The integer range leaves its upper bound out, so MAX_STAND_LOOP itself is one of the choices.
    const int loops = GetEngine().GetRandom().Range(MIN_STAND_LOOP, MAX_STAND_LOOP + 1);
    co_await *Yielders::GetWaitForSeconds(StandLoopsSeconds(loops));
    AnimationUnit* unit = _AnimationUnitComp.Get();
    if (unit == nullptr) co_return;
    // Another animation has taken over, so this round is skipped and the wait begins anew.
    if (!unit->IsPlaying(_StandAnimName) || _IdleAnimList.empty()) continue;
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(_IdleAnimList.size()));
    // Copied because the name is used after the wait, when Init may have rebuilt the list.
    const std::string variant = _IdleAnimList[static_cast<size_t>(pick)];
    const engine::AnimationState* state = GetAnimationStateByName(variant);
    if (state == nullptr) continue;
    const float length = state->length;
    Play(variant);
    // The return to the stand begins one fade before the variant ends, so the two blend: a 3
    // second clip with a 0.3 fade would wait 2.7.
    co_await *Yielders::GetWaitForSeconds(length - ANIMAITON_FADE_TIME);
    unit = _AnimationUnitComp.Get();
    if (unit == nullptr) co_return;
    // If something else started meanwhile, the stand must not cut it off.
    if (unit->IsPlaying(variant)) Play(_StandAnimName);
  }
}

void NpcStandBehaviour::StartNpcTalk() {
  AnimationUnit* unit = _AnimationUnitComp.Get();
  if (unit == nullptr) return;
  const engine::AnimationState* greet = GetAnimationStateByName(TALK_GREET);
  if (greet == nullptr) return;
  // A greeting starts from the normal stand or its clone, so a talk can't interrupt any other
  // animation.
  if (!unit->IsPlaying(AnimationUnit::NORMAL_STAND, AnimationUnit::NORMAL_STAND_CLONE)) return;
  const float greetLength = greet->length;
  StopIdle();
  Play(TALK_GREET);
  // Queued, so the stand begins when the greeting is over.
  Play(_StandAnimName, true);
  // Not kept as the idle routine: a StopIdle during the greeting leaves the return to idling alone.
  if (GetSceneObject().ActiveInHierarchy()) (void)StartRoutine(TalkRoutine(greetLength));
}

engine::Routine NpcStandBehaviour::TalkRoutine(float greetLength) {
  co_await *Yielders::GetWaitForSeconds(greetLength);
  StartIdle();
}

void NpcStandBehaviour::OnRecycle() {
  // Stopped before the list goes back to the pool, as the routine picks from it.
  StopIdle();
  if (_HasIdleList) ListPool<std::string>::Release(std::move(_IdleAnimList));
  _IdleAnimList = {};
  _HasIdleList = false;
}

// Step routines end with their object's deactivation, the greeting's return to idling included.
void NpcStandBehaviour::OnDisable() {
  if (GetSceneObject().ActiveInHierarchy()) return;
  StopAllRoutines();
  _IdleRoutine = 0;
}

}  // namespace client
