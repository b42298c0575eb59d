/*
 * Plays named clips on a model's Animation component and keeps its own record of what each of two
 * layers was last asked to play: slot 0 for the whole body, slot 1 for upper-body clips such as
 * hurt, weapon and partial skill animations. Clips are looked up by name and loaded on first use,
 * and most play calls then set time, speed and layer on the state before starting it. The record
 * alone does not prove that a clip runs, so queries also ask the player. Delayed steps run through
 * named Invoke calls, which are cancelled when a newer request replaces them or the unit is
 * recycled.
 */
#include "entity/AnimationUnit.h"

#include <cmath>
#include <memory>

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/bundles/AnimationClip.h"
#include "entity/AnimationInfo.h"
#include "entity/HangPointHolder.h"

namespace client {
namespace {

using engine::AnimationState;
using engine::WrapMode;

// The Invoke names are keys: cancelling one leaves the other pending delays alone.
constexpr std::string_view kRecordQueued = "RecordQueuedAnimation";
constexpr std::string_view kStartUnloadWeaponFade = "StartUnloadWeaponFade";
constexpr std::string_view kEndBlunt = "EndBluntAnimation";
constexpr std::string_view kAnimationsBundle = "animations";
// Tried in this order when the model names no waist itself, so the deeper spine bone wins if both
// exist.
constexpr const char* kWaistPaths[] = {
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2",
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1",
};

bool Loops(const AnimationState& state) { return state.wrapMode == WrapMode::Loop; }

// "Chars/hero/anims/run_c.anim" names the clip "run_c".
std::string ClipNameOf(std::string_view path) {
  // Only the last dot after the last slash is cut, so "a.b/run.fast.anim" gives "run.fast" and a
  // name without a dot stays whole.
  const size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace

// Returns a string of its own, for callers that keep the name; CloneNameOf builds the same name
// without a new string.
std::string AnimationUnit::GetCloneAnimationName(std::string_view aniname) {
  return std::string(aniname) + "_clone";
}

// The view is valid until the next call, which overwrites the buffer. Copy it before calling
// anything that may ask for another clone name.
std::string_view AnimationUnit::CloneNameOf(std::string_view aniname) {
  // Asked on every play and playing check: the name is built in a buffer the unit keeps.
  _CloneNameScratch.assign(aniname);
  _CloneNameScratch.append("_clone");
  return _CloneNameScratch;
}

// A model with an Animator gets null here, even if it has an Animation as well, so the methods
// that start from Player do nothing on it.
engine::Animation* AnimationUnit::Player() const {
  if (_AnimatorComponent.Get() != nullptr) {
    return nullptr;
  }
  return _AnimationComponent.Get();
}

void AnimationUnit::Awake() {
  // Room for the clip names of the models, taken with the unit rather than on a first play.
  _CloneNameScratch.reserve(64);
  engine::SceneObject& model = GetSceneObject();
  _AnimatorComponent = model.GetComponent<engine::Animator>();
  _AnimationComponent = model.GetComponent<engine::Animation>();
  _AnimationInfo = model.GetComponent<AnimationInfo>();
  _HangPointHolder = model.GetComponent<HangPointHolder>();
  engine::Animation* player = _AnimationComponent.Get();
  if (player == nullptr) {
    return;
  }
  // Loads the clip now if the model lists it, since PlayUnloadWeaponAni only looks for a state
  // that already exists.
  AnimationState* unload = GetAnimationStateByName(UNLOAD_WEAPON, true);
  const HangPointHolder* holder = _HangPointHolder.Get();
  if (engine::SceneObject* waist = holder != nullptr ? holder->HangPoint_WaistTrans.Get() : nullptr) {
    _WaistTrans = &waist->GetTransform();
  } else {
    for (const char* path : kWaistPaths) {
      if (engine::Transform* found = model.GetTransform().Find(path)) {
        _WaistTrans = found;
        break;
      }
    }
  }
  // Both the clip and the waist bone are needed. Without either, the flag stays false and
  // PlayUnloadWeaponAni returns early. The state is left disabled, so setting its weight to 1 here
  // does not show it yet.
  if (unload != nullptr && _WaistTrans.Get() != nullptr) {
    _HasUnloadWeaponState = true;
    unload->wrapMode = WrapMode::Once;
    unload->layer = 1;
    unload->weight = 1.0f;
    unload->enabled = false;
    unload->AddMixingTransform(*_WaistTrans.Get(), true);
  }
  player->cullingType = engine::AnimationCullingType::AlwaysAnimate;
}

// Finds a state in three steps: one the player already has, then a path from AnimationInfo with
// that clip name, then a blocking load from the bundle that adds the clip. With aysn false only
// the first step runs, so nothing is loaded. Null means that there is no player, no such path or
// no clip.
AnimationState* AnimationUnit::GetAnimationStateByName(std::string_view animationName, bool aysn) {
  engine::Animation* player = _AnimationComponent.Get();
  if (player == nullptr) {
    return nullptr;
  }
  if (AnimationState* state = player->GetState(animationName)) {
    return state;
  }
  const AnimationInfo* info = _AnimationInfo.Get();
  if (!aysn || info == nullptr) {
    return nullptr;
  }
  // The flag is set even if the path list is empty, so the map is built at most once for the unit.
  if (!_NameMapBuilt) {
    _NameMapBuilt = true;
    for (size_t i = 0; i < info->animationPaths.size(); ++i) {
      _AnimationNameMap.emplace(ClipNameOf(info->animationPaths[i]), i);  // the first path of a name wins
    }
  }
  const auto entry = _AnimationNameMap.find(animationName);
  // The map holds indexes from the time it was built; the range check covers a path list that has
  // become shorter since.
  if (entry == _AnimationNameMap.end() || entry->second >= info->animationPaths.size()) {
    return nullptr;
  }
  const std::string path = std::string(FRONT_NAME) + info->animationPaths[entry->second];
  const std::shared_ptr<engine::AnimationClip> clip =
      CAssetBundleManager::SyncLoadAssetFromBundle<engine::AnimationClip>(path, kAnimationsBundle, true);
  if (clip == nullptr) {
    return nullptr;
  }
  AnimationState& state =
      player->AddClip(std::string(animationName), clip->Length(), clip->Loops() ? WrapMode::Loop : WrapMode::Default);
  // Cleared first, so the state ends up with exactly the events of this clip.
  state.events.clear();
  for (const engine::AnimationClipEvent& event : clip->Events()) state.events.push_back({event.time, event.functionName, event.stringParameter});
  return &state;
}

// Answering may load the clip, because the lookup is allowed to go to the bundle.
bool AnimationUnit::HasAnimation(std::string_view aniName) {
  return Player() != nullptr && GetAnimationStateByName(aniName, true) != nullptr;
}

// Treats a clip and its clone as one. Slot 0 may hold either name after a restart through the
// clone, while slot 1 is compared with the plain name only. The record must match and the player
// must be running one of the two.
bool AnimationUnit::IsPlaying(std::string_view aniName, std::optional<std::string_view> cloneAniName) {
  const engine::Animation* player = Player();
  if (player == nullptr || aniName.empty()) {
    return false;
  }
  const std::string_view clone = cloneAniName ? *cloneAniName : CloneNameOf(aniName);
  const bool recorded = _CurPlayingAnimation[0] == aniName || _CurPlayingAnimation[1] == aniName;
  if (recorded && (player->IsPlaying(aniName) || player->IsPlaying(clone))) {
    return true;
  }
  return _CurPlayingAnimation[0] == clone && (player->IsPlaying(aniName) || player->IsPlaying(clone));
}

// Stricter than IsPlaying: the clip itself must be recorded and running. PlayAnimation uses the
// difference to tell a clip that is fading out under its clone from one in full play.
bool AnimationUnit::IsRealPlaying(std::string_view aniName) {
  const engine::Animation* player = Player();
  return player != nullptr && !aniName.empty() &&
         (_CurPlayingAnimation[0] == aniName || _CurPlayingAnimation[1] == aniName) && player->IsPlaying(aniName);
}

void AnimationUnit::RestrictToWaist(std::string_view aniname) {
  engine::Animation* player = Player();
  engine::Transform* waist = _WaistTrans.Get();
  if (waist == nullptr || player == nullptr) {
    return;
  }
  const auto restrictToWaist = [player, waist](std::string_view name) {
    AnimationState* state = player->GetState(name);
    // Only enabled states are touched, so a reaction that is not playing keeps its mixing as it
    // was.
    if (state != nullptr && state->enabled) {
      state->AddMixingTransform(*waist, true);
    }
  };
  restrictToWaist(aniname);
  restrictToWaist(CloneNameOf(aniname));
}

// A looping clip keeps its position, so asking for it again does not jump back to its start. The
// loop test has to come before clampForever changes the wrap mode.
void AnimationUnit::ResetForPlay(AnimationState& state, bool clampForever) const {
  if (!Loops(state)) {
    state.time = 0.0f;
  }
  state.speed = FixedSpeed;
  if (clampForever) {
    state.wrapMode = WrapMode::ClampForever;
  }
}

// Decides whether the clips are long enough for the fade. Two loops can always fade. Otherwise a
// fade of 0.3 is refused when the current clip, if it is another one, lasts 0.3 or less, or when
// the next lasts less than 0.3. Player must not be null here; PlayAnimation has checked it.
bool AnimationUnit::CanCrossFadeTo(const AnimationState& next, float fade_time) {
  const std::string_view current = CurAnimNameAtLayer(0);
  const AnimationState* currentState = current.empty() ? nullptr : Player()->GetState(current);
  if (currentState != nullptr) {
    if (Loops(*currentState) && Loops(next)) {
      return true;
    }
    if (currentState != &next && fade_time >= currentState->length) {
      return false;
    }
  }
  return !(fade_time > 0.0f && next.length < fade_time);
}

void AnimationUnit::Record(std::string_view aniname) {
  // A queued name still waiting would otherwise overwrite this one when its delay ran out.
  CancelInvoke(kRecordQueued);
  _CurPlayingAnimation[0].assign(aniname);
  _ToRecordAnimation.clear();
}

void AnimationUnit::QueueRecord(std::string_view aniname, float fade_time) {
  _ToRecordAnimation = std::string(aniname);
  const AnimationState* recorded =
      _CurPlayingAnimation[0].empty() ? nullptr : Player()->GetState(_CurPlayingAnimation[0]);
  // With no recorded state there is no remaining time to wait for, so the queued name is recorded
  // at once.
  if (recorded == nullptr) {
    const std::string previous = _CurPlayingAnimation[0];
    _CurPlayingAnimation[0] = _ToRecordAnimation;
    _ToRecordAnimation.clear();
    NiloDebuger::LogWarningFormat("CurPlayingAnimation {0} is null when QueuedAnimation", previous);
    return;
  }
  // A clip of length 2.0 at 0.5 with a fade of 0.3 gives 2.0 - 0.5 - 0.3 = 1.2 before the record
  // changes to the queued name.
  float delay = recorded->length - recorded->time;
  if (fade_time > 0.0f) {
    delay -= fade_time;
  }
  CancelInvoke(kRecordQueued);
  Invoke(kRecordQueued, delay, [this] {
    _CurPlayingAnimation[0] = _ToRecordAnimation;
    _ToRecordAnimation.clear();
  });
}

// Starts a clip at once or queued, with or without a fade, and keeps slot 0 in step through Record
// or QueueRecord. An unknown clip leaves everything as it was.
void AnimationUnit::PlayAnimation(std::string_view aniname, float fade_time, bool is_queued, float life_time,
                                  bool clampForever, float fixedSpeed) {
  engine::Animation* player = Player();
  AnimationState* state = player != nullptr ? GetAnimationStateByName(aniname, true) : nullptr;
  if (state == nullptr) {
    return;
  }
  // Running keeps the legs free of an upper-body reaction still playing.
  if (aniname == BATTLE_RUN || aniname == NORMAL_RUN) {
    RestrictToWaist(NORMAL_HURT);
    RestrictToWaist(UNLOAD_WEAPON);
  }
  // A positive life_time overrides fixedSpeed: a clip of length 2 with a life_time of 0.5 runs at
  // speed 4.
  FixedSpeed = life_time > 0.0f ? state->length / life_time : fixedSpeed;
  // Runs before the fade check, so a loop that has just been set to clamp counts as a clip that
  // ends.
  ResetForPlay(*state, clampForever);
  const bool canCross = CanCrossFadeTo(*state, fade_time);
  if (fade_time <= 0.0f || !canCross) {
    if (is_queued) {
      player->PlayQueued(aniname);
      QueueRecord(aniname, fade_time);
    } else {
      // ResetForPlay leaves loops where they were, so a start without a fade rewinds them here.
      state->time = 0.0f;
      player->Play(aniname);
      Record(aniname);
    }
    return;
  }
  if (is_queued) {
    player->CrossFadeQueued(aniname, fade_time);
    QueueRecord(aniname, fade_time);
    return;
  }
  std::string_view recorded = aniname;
  // Asked of the unit, not the engine: a clip whose clone really plays is playing, and comes back
  // with the short fade.
  if (!IsPlaying(aniname, std::nullopt)) {
    player->CrossFade(aniname, fade_time);
  } else if (!IsRealPlaying(aniname)) {
    // It only plays as the fading half of an earlier fade: bring it back quickly.
    player->CrossFade(aniname, 0.2f);
  } else {
    // It really plays: fade into its clone, so the clip restarts without a jump.
    const std::string_view clone = CloneNameOf(aniname);
    // The clone exists only if CloneAnimationState was called for this clip. Without it no fade
    // starts, and the running clip goes on with the time and speed set above.
    if (AnimationState* cloneState = player->GetState(clone)) {
      ResetForPlay(*cloneState, clampForever);
      player->CrossFade(clone, 0.2f);
      recorded = clone;
    }
  }
  Record(recorded);
}

// The layer only selects which record is cleared, and its name is not compared with the clip, so
// the caller must pass the layer the clip was recorded on.
void AnimationUnit::StopAnimation(std::string_view aniname, int layer) {
  engine::Animation* player = Player();
  if (player == nullptr || (layer != 0 && layer != 1)) {
    return;
  }
  if (player->IsPlaying(aniname)) {
    player->Stop(aniname);
    _CurPlayingAnimation[static_cast<size_t>(layer)].clear();
  }
}

void AnimationUnit::Pause(std::string_view aniName, float pauseTime) {
  engine::Animation* player = Player();
  if (player == nullptr) {
    return;
  }
  player->SetEnabled(true);
  AnimationState* state = GetAnimationStateByName(aniName, true);
  if (state == nullptr || !player->Play(aniName)) {
    return;
  }
  // Set after Play has succeeded, so the clip is active and holds the pose at pauseTime. A later
  // PlayAnimation of the clip gives it a speed again through ResetForPlay.
  state->time = pauseTime;
  state->speed = 0.0f;
}

void AnimationUnit::PlayUnloadWeaponAni(bool backward) {
  engine::Animation* player = Player();
  engine::Transform* waist = _WaistTrans.Get();
  AnimationState* state = player != nullptr && _HasUnloadWeaponState ? player->GetState(UNLOAD_WEAPON) : nullptr;
  if (state == nullptr || waist == nullptr) {
    return;
  }
  state->weight = 1.0f;
  // Backward play starts at the end and runs at speed -1 towards zero.
  state->time = backward ? state->length : 0.0f;
  state->speed = backward ? -1.0f : 1.0f;
  const std::string_view current = CurAnimNameAtLayer(0);
  // While another clip moves the body, only the waist and what hangs below it follow the weapon
  // clip. In a stand, or with nothing playing, the whole body does.
  if (!current.empty() && current != NORMAL_STAND && current != BATTLE_STAND) {
    state->AddMixingTransform(*waist, true);
  } else {
    state->RemoveMixingTransform(*waist);
  }
  player->Play(UNLOAD_WEAPON);
  state->weight = 1.0f;
  _CurPlayingAnimation[1].assign(UNLOAD_WEAPON);
  _IsUWAnimationInLerp = false;
  // A fade left from an earlier call must not start in the middle of this one. Only the forward
  // direction schedules a new one, timed to begin UNLOAD_WEAPON_PARAM_TIME before the end.
  CancelInvoke(kStartUnloadWeaponFade);
  if (!backward) {
    Invoke(kStartUnloadWeaponFade, state->length - UNLOAD_WEAPON_PARAM_TIME,
           [this] { _IsUWAnimationInLerp = true; });
  }
}

void AnimationUnit::Update() {
  if (!_IsUWAnimationInLerp) {
    return;
  }
  engine::Animation* player = Player();
  AnimationState* state = player != nullptr ? player->GetState(UNLOAD_WEAPON) : nullptr;
  if (state == nullptr) {
    _IsUWAnimationInLerp = false;
    return;
  }
  // Takes the weight from 1 to 0 over UNLOAD_WEAPON_PARAM_TIME: were that 0.5, a frame of 0.1
  // would remove 0.2. The last step is clamped to zero and ends the fade.
  state->weight -= GetEngine().GetTime().DeltaTime() / UNLOAD_WEAPON_PARAM_TIME;
  if (state->weight <= 0.0f) {
    state->weight = 0.0f;
    _IsUWAnimationInLerp = false;
  }
}

void AnimationUnit::PlayHurtAnimation(bool additive, std::string_view hurt_ani) {
  engine::Animation* player = Player();
  const std::string_view name = hurt_ani.empty() ? NORMAL_HURT : hurt_ani;
  AnimationState* state = player != nullptr ? GetAnimationStateByName(name, true) : nullptr;
  if (state == nullptr) {
    return;
  }
  engine::Transform* waist = _WaistTrans.Get();
  state->layer = 1;
  // An additive hurt affects only the body from the waist down the bone tree and keeps its
  // position; the other kind moves the whole body and starts from the beginning.
  if (additive) {
    state->weight = 1.0f;
    if (waist != nullptr) {
      state->AddMixingTransform(*waist, true);
    }
  } else {
    if (waist != nullptr) {
      state->RemoveMixingTransform(*waist);
    }
    state->time = 0.0f;
  }
  player->CrossFade(name, 0.1f);
  _CurPlayingAnimation[1] = std::string(NORMAL_HURT);
}

void AnimationUnit::PlayDieAnimation(bool onlyLastFrame) {
  engine::Animation* player = Player();
  AnimationState* state = player != nullptr ? GetAnimationStateByName(NORMAL_DIE, true) : nullptr;
  if (state == nullptr) {
    return;
  }
  state->speed = 1.0f;
  // Starting at the length shows the final pose at once, and ClampForever then holds it. The same
  // clamp keeps the pose after a full run.
  state->time = onlyLastFrame ? state->length : 0.0f;
  state->wrapMode = WrapMode::ClampForever;
  player->Play(NORMAL_DIE, engine::PlayMode::StopAll);
  Record(NORMAL_DIE);
}

// Runs one skill clip at a time on the upper body. The new clip is looked up before the old one is
// stopped, so an unknown name does not interrupt the skill in progress.
void AnimationUnit::PlayPartialSkillAnimation(std::string_view aniname) {
  engine::Animation* player = Player();
  AnimationState* state = player != nullptr ? GetAnimationStateByName(aniname, true) : nullptr;
  if (state == nullptr) {
    return;
  }
  engine::Transform* waist = _WaistTrans.Get();
  if (!_CurPartialSkillAniName.empty()) {
    if (AnimationState* previous = player->GetState(_CurPartialSkillAniName)) {
      player->Stop(_CurPartialSkillAniName);
      // Gives the old clip back its full-body setup so it can be played normally later. This must
      // precede the setup below, since both may be the same state when a skill is repeated.
      previous->layer = 0;
      previous->weight = 1.0f;
      previous->enabled = false;
      if (waist != nullptr) {
        previous->RemoveMixingTransform(*waist);
      }
    }
    _CurPartialSkillAniName.clear();
    _CurPlayingAnimation[1].clear();
  }
  if (waist == nullptr) {
    return;
  }
  state->layer = 1;
  state->weight = 1.0f;
  state->enabled = false;
  state->AddMixingTransform(*waist, true);
  _CurPartialSkillAniName = std::string(aniname);
  _CurPlayingAnimation[1] = _CurPartialSkillAniName;
  player->Play(aniname);
}

void AnimationUnit::StopPartialSkillAnimation(std::string_view aniname) {
  engine::Animation* player = Player();
  if (player == nullptr) {
    return;
  }
  // Only the skill clip in progress can be stopped here; an empty or different name is logged as
  // an error and changes nothing.
  if (!aniname.empty() && aniname == _CurPartialSkillAniName) {
    player->Stop(aniname);
    _CurPartialSkillAniName.clear();
    return;
  }
  engine::Log::Error("error occur in StopPartialAnimation, stop error ani " + std::string(aniname));
}

float AnimationUnit::BluntCurSkillAnimation(float bluntTime, bool correctWhenEnd) {
  if (bluntTime <= 0.0f) {
    return 1.0f;
  }
  engine::Animation* player = Player();
  if (player == nullptr) {
    return _CorrectBluntSpeed;
  }
  // An upper-body skill takes precedence over the full-body clip. The name is copied, since it is
  // needed after the calls below.
  const std::string name = _CurPartialSkillAniName.empty() ? _CurPlayingAnimation[0] : _CurPlayingAnimation[1];
  AnimationState* state = name.empty() ? nullptr : player->GetState(name);
  if (state == nullptr) {
    return 1.0f;
  }
  // A clip that does not loop is left running if the pause would reach past its end, as with 1.8 +
  // 0.5 against a length of 2.
  if (!Loops(*state) && state->time + bluntTime > state->length) {
    NiloDebuger::LogWarning("the animation pause time is too long");
    return 1.0f;
  }
  state->speed = 0.0f;
  player->Play(name);
  _BluntAniState = name;
  _CorrectBluntSpeed = 1.0f;
  const float left = state->length - state->time;
  if (correctWhenEnd && !Loops(*state) && left > 0.0f) {
    // The clip catches up the paused time over what is left of it, so it ends when it would have.
    _CorrectBluntSpeed = (left + bluntTime) / left;
  }
  // A second pause replaces the first one's end. The callback finds the state again by name, so it
  // does nothing to a state that has gone.
  CancelInvoke(kEndBlunt);
  Invoke(kEndBlunt, bluntTime, [this] {
    engine::Animation* owner = Player();
    if (AnimationState* paused = owner != nullptr ? owner->GetState(_BluntAniState) : nullptr) {
      paused->speed = _CorrectBluntSpeed;
    }
    _BluntAniState.clear();
    _CorrectBluntSpeed = 1.0f;
  });
  return _CorrectBluntSpeed;
}

float AnimationUnit::GetAniLength(std::string_view aniName) {
  const AnimationState* state = Player() != nullptr ? GetAnimationStateByName(aniName, true) : nullptr;
  return state != nullptr ? state->length : 0.0f;
}

std::string AnimationUnit::GetCurAnimNameAtLayer(int layer) { return std::string(CurAnimNameAtLayer(layer)); }

// Gives the recorded name only while the player runs that clip, and an empty view otherwise. The
// view points into the record, so it must not be used after that slot changes.
std::string_view AnimationUnit::CurAnimNameAtLayer(int layer) const {
  const engine::Animation* player = Player();
  if (player == nullptr || (layer != 0 && layer != 1)) {
    return {};
  }
  const std::string& name = _CurPlayingAnimation[static_cast<size_t>(layer)];
  return !name.empty() && player->IsPlaying(name) ? std::string_view(name) : std::string_view();
}

AnimationState* AnimationUnit::GetCurAnimationStateAtLayer(int layer) {
  const std::string_view name = CurAnimNameAtLayer(layer);
  // A playing clip already has its state, so no load is allowed.
  return name.empty() ? nullptr : GetAnimationStateByName(name, false);
}

float AnimationUnit::GetCurAnimTimeAtLayer(int layer) {
  const AnimationState* state = GetCurAnimationStateAtLayer(layer);
  if (state == nullptr) {
    return 0.0f;
  }
  if (Loops(*state) && state->length > 0.0f) {
    // Brings a loop's running time back into one cycle: 5.3 with a length of 2 gives 5.3 - 2 * 2 =
    // 1.3. Rounding down also puts a negative time in range, so -0.5 becomes 1.5.
    return state->time - state->length * std::floor(state->time / state->length);
  }
  return state->time;
}

void AnimationUnit::PlayAssignedAniClip(std::string_view aniname, float time) {
  engine::Animation* player = Player();
  if (player == nullptr || aniname.empty() || time < 0.0f) {
    return;
  }
  _CurPlayingAnimation[0] = std::string(aniname);
  AnimationState* state = GetAnimationStateByName(aniname, true);
  if (state == nullptr) {
    state = GetAnimationStateByName(NORMAL_STAND, true);
  }
  if (state != nullptr) {
    state->time = time;
    // Plays by the state's own name, because it may be the stand clip used in place of one that
    // was not found.
    player->Play(state->name);
  }
}

void AnimationUnit::EnableAnimationComponent(bool act) {
  if (engine::Animation* player = Player()) {
    player->SetEnabled(act);
  }
}

void AnimationUnit::CloneAnimationState(std::string_view aniname) {
  engine::Animation* player = Player();
  if (player == nullptr) {
    return;
  }
  // An owned copy, because the lookups below may run other code before the name is used to add the
  // clip.
  const std::string clone = GetCloneAnimationName(aniname);
  if (player->GetState(clone) == nullptr && GetAnimationStateByName(aniname, true) != nullptr) {
    player->AddClip(aniname, clone);
  }
}

void AnimationUnit::Sample() {
  if (engine::Animation* player = Player()) {
    player->Sample();
  }
}

void AnimationUnit::OnRecycle() {
  // Without a name this cancels all the pending delays, so none of them writes to the unit after
  // it is recycled. The component handles and the clip name map are kept for its next use.
  CancelInvoke();
  _CurPlayingAnimation[0].clear();
  _CurPlayingAnimation[1].clear();
  _ToRecordAnimation.clear();
  _CurPartialSkillAniName.clear();
  _BluntAniState.clear();
  FixedSpeed = 1.0f;
  _CorrectBluntSpeed = 0.0f;
  _IsUWAnimationInLerp = false;
}

}  // namespace client
