/*
 * Lets Lua scripts drive the sound manager and add or remove the footstep receiver on a model.
 * Each script function pairs a handler with a constexpr descriptor giving its script name,
 * accepted argument shapes and result count, and a row table ties the descriptors to the GameUtil
 * module. On a call, the handler fetches the current manager, reads its arguments from the
 * ModuleCall and pushes any result onto the Lua stack. Nothing is cached between calls, so a
 * manager that is replaced or switched off is noticed at the next call.
 */
#include "sound/GameUtilSound.h"

#include <string>

#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "sound/Footsteptouch.h"
#include "sound/ISoundMan.h"

namespace client {
namespace {

// Every function does nothing and answers its default while sound is switched off.
ISoundMan* Sound() { return SoundServices::Current().SoundMan(); }

// The getter is a template argument, so each volume gets its own plain function whose address fits
// a descriptor. Without a manager it pushes integer 0, because the descriptors declare one result
// and the script must still receive it.
template <float (ISoundMan::*Get)() const>
void GetVolume(lua_State* L, const ModuleCall&) {
  if (ISoundMan* sound = Sound()) LuaScriptMgr::Push(L, (sound->*Get)());
  else LuaScriptMgr::Push(L, std::int32_t{0});
}

template <bool (ISoundMan::*Get)() const>
void GetFlag(lua_State* L, const ModuleCall&) {
  ISoundMan* sound = Sound();
  // The null test has to stand first: && then skips the member call, and the script gets false.
  LuaScriptMgr::Push(L, sound != nullptr && (sound->*Get)());
}

// Set must run before Change: Change takes no value, so it can only work from what has already
// been stored. Two setters may share one Change, as SetEffectVolume and SetEffectSysVolume do,
// since the final effect volume is the product of both.
template <void (ISoundMan::*Set)(float), void (ISoundMan::*Change)()>
void SetVolume(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) {
    (sound->*Set)(call.Float(1));
    (sound->*Change)();
  }
}

void PlayBackgroundMusic(lua_State*, const ModuleCall& call) {
  // The descriptor also accepts the name alone, so the count is tested before the second argument
  // is read. A missing fade-in time becomes 0 here.
  if (ISoundMan* sound = Sound()) sound->PlayBackgroundMusic(call.String(1), call.Count() >= 2 ? call.Float(2) : 0.0f);
}

void PlayEnvironmentMusic(lua_State*, const ModuleCall& call) {
  // Same optional argument as for background music but with another default: a call with only a
  // name fades in with 2, not 0.
  if (ISoundMan* sound = Sound()) sound->PlayEnvironmentMusic(call.String(1), call.Count() >= 2 ? call.Float(2) : 2.0f);
}

void Play3DAudio(lua_State* L, const ModuleCall& call) {
  ISoundMan* sound = Sound();
  std::string source;
  // The manager is asked whether effects can play before the request is made. On refusal source
  // stays empty and is still pushed, so the script always gets a string. Looping is fixed to
  // false; scripts cannot ask for it.
  if (sound != nullptr && sound->CanPlayEffect()) source = sound->Play3DAudio(call.String(1), call.Vector(2), call.Int(3), false);
  LuaScriptMgr::Push(L, source);
}

// Checked by hand: its parameter error names the function as the game always has.
constexpr ModuleFunction kPlayAttachedShape{"PlayAttch3DAudio", {"soi"}, "e", 1, nullptr};

void PlayAttached3DAudio(lua_State* L, const ModuleCall& call) {
  // The descriptor for this function accepts any arguments, so the shape is tested here. A
  // negative result means no match: the error is logged under the name in kPlayAttachedShape, and
  // an empty string is pushed to keep the one promised result.
  if (ModuleBinder::ChooseOverload(L, kPlayAttachedShape) < 0) {
    ModuleBinder::LogParamError(kGameUtilModule, kPlayAttachedShape.name, call.Count());
    LuaScriptMgr::Push(L, std::string_view());
    return;
  }
  ISoundMan* sound = Sound();
  // Nil is tested before the object is fetched and becomes a null pointer, which ends in an empty
  // result without a log entry.
  engine::SceneObject* object = LuaDLL::lua_isnil(L, 2) ? nullptr : call.Object(2);
  std::string source;
  // The object must be known to be non-null before its transform is taken in the next statement.
  if (sound != nullptr && object != nullptr && sound->CanPlayEffect()) {
    source = sound->PlayAttached3DAudio(call.String(1), &object->GetTransform(), call.Int(3), false);
  }
  LuaScriptMgr::Push(L, source);
}

void Stop3DAudio(lua_State*, const ModuleCall& call) {
  // The second string is the source text a play call returned, the decimal playing id, which lets
  // a stop refer to one particular voice.
  if (ISoundMan* sound = Sound()) sound->Stop3DAudio(call.String(1), call.String(2));
}

void Stop2DAudio(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) sound->Stop2DAudio(call.String(1), call.String(2));
}

void Play3DVoice(lua_State*, const ModuleCall& call) {
  // Unlike Play3DShout, this does not ask CanPlayEffect first but hands the request straight to
  // the manager. The returned source text is dropped, matching a descriptor with no results.
  if (ISoundMan* sound = Sound()) sound->Play3DNpcVoice(call.String(1), call.Vector(2), call.Int(3), false);
}

void Play3DShout(lua_State*, const ModuleCall& call) {
  ISoundMan* sound = Sound();
  if (sound != nullptr && sound->CanPlayEffect()) sound->Play3DNpcShout(call.String(1), call.Vector(2), call.Int(3), false);
}

void Play2DAudio(lua_State*, const ModuleCall& call) {
  // No position is passed, so the sort id is argument 2 here, where the 3D calls have it as
  // argument 3.
  if (ISoundMan* sound = Sound()) sound->Play2DAudio(call.String(1), call.Int(2), false);
}

void Play2DHeartBeat(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) sound->Play2DHeartBeat(call.String(1), call.Int(2), false);
}

void EnableBackgroundMusic(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) sound->EnableBackgroundMusic(call.Bool(1));
}

void EnableEffectAudio(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) sound->EnableEffectAudio(call.Bool(1));
}

void ResetSoundMan(lua_State*, const ModuleCall&) {
  if (ISoundMan* sound = Sound()) sound->Reset();
}

void SetSoundBGMVolume(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) {
    // The script's value is scaled by the overall volume before it is stored: with Volume() at
    // 0.5, an argument of 0.8 stores 0.4. The setters built from SetVolume store their argument
    // unscaled.
    sound->SetBGMVolume(sound->Volume() * call.Float(1));
    // Runs after the store so that the new volume is the one applied; the script's second argument
    // decides whether the change is immediate.
    sound->ChangeBGMVolume(call.Bool(2));
  }
}

void SetBGMSysVolume(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) {
    // The system factor is stored as given, without the Volume() scaling used above, and is then
    // applied with the immediate flag always set.
    sound->SetBGMSysVolume(call.Float(1));
    sound->ChangeBGMVolume(true);
  }
}

void SetSoundLanguage(lua_State*, const ModuleCall& call) {
  if (ISoundMan* sound = Sound()) sound->SetLanguage(call.String(1));
}

// In these descriptors the result count must agree with what the handler pushes: 1 for getters,
// flags and the two play calls that return a source, 0 for the rest. The string before it follows
// the handler's fallback: "0" for zero, "f" for false, "e" for an empty string.
constexpr ModuleFunction kGetBGMSysVolume{"GetBGMSysVolume", {"*"}, "0", 1, &GetVolume<&ISoundMan::BGMSysVolume>};
constexpr ModuleFunction kIsBackgroundMusicEnable{"IsBackgroundMusicEnable", {"*"}, "f", 1,
                                                  &GetFlag<&ISoundMan::IsBGMEnabled>};
constexpr ModuleFunction kIsEffectAudioEnable{"IsEffectAudioEnable", {"*"}, "f", 1,
                                              &GetFlag<&ISoundMan::IsEffectAudioEnabled>};
// Two shapes are listed, name with fade-in time and name alone, which is why the handler checks
// the argument count.
constexpr ModuleFunction kPlayBackgroundMusic{"PlayBackgroundMusic", {"sf", "s"}, "", 0, &PlayBackgroundMusic};
constexpr ModuleFunction kPlayEnvironmentMusic{"PlayEnvironmentMusic", {"sf", "s"}, "", 0, &PlayEnvironmentMusic};
constexpr ModuleFunction kPlay3DAudio{"Play3DAudio", {"svi"}, "e", 1, &Play3DAudio};
// The "*" shape lets every call through to the handler, which does its own check against
// kPlayAttachedShape and so controls the name in the error.
constexpr ModuleFunction kPlayAttached3DAudio{"PlayAttached3DAudio", {"*"}, "e", 1, &PlayAttached3DAudio};
constexpr ModuleFunction kStop3DAudio{"Stop3DAudio", {"ss"}, "", 0, &Stop3DAudio};
constexpr ModuleFunction kStop2DAudio{"Stop2DAudio", {"ss"}, "", 0, &Stop2DAudio};
constexpr ModuleFunction kPlay3DVoice{"Play3DVoice", {"svi"}, "", 0, &Play3DVoice};
constexpr ModuleFunction kPlay3DShout{"Play3DShout", {"svi"}, "", 0, &Play3DShout};
constexpr ModuleFunction kPlay2DAudio{"Play2DAudio", {"si"}, "", 0, &Play2DAudio};
constexpr ModuleFunction kPlay2DHeartBeat{"Play2DHeartBeat", {"si"}, "", 0, &Play2DHeartBeat};
constexpr ModuleFunction kEnableBackgroundMusic{"EnableBackgroundMusic", {"b"}, "", 0, &EnableBackgroundMusic};
constexpr ModuleFunction kResetSoundMan{"ResetSoundMan", {"*"}, "", 0, &ResetSoundMan};
constexpr ModuleFunction kSetSoundBGMVolume{"SetSoundBGMVolume", {"fb"}, "", 0, &SetSoundBGMVolume};
constexpr ModuleFunction kSetBGMSysVolume{"SetBGMSysVolume", {"f"}, "", 0, &SetBGMSysVolume};
constexpr ModuleFunction kSetSoundLanguage{"SetSoundLanguage", {"s"}, "", 0, &SetSoundLanguage};
// The setter and its Change are chosen here as template arguments. They have to belong to the same
// kind of volume, or a stored value would not be followed by its own update.
constexpr ModuleFunction kSetSoundEffectVolume{"SetSoundEffectVolume", {"f"}, "", 0,
                                               &SetVolume<&ISoundMan::SetEffectVolume, &ISoundMan::ChangeEffectVolume>};
constexpr ModuleFunction kSetEffectSysVolume{"SetEffectSysVolume", {"f"}, "", 0,
                                             &SetVolume<&ISoundMan::SetEffectSysVolume, &ISoundMan::ChangeEffectVolume>};
constexpr ModuleFunction kGetEffectSysVolume{"GetEffectSysVolume", {"*"}, "0", 1, &GetVolume<&ISoundMan::EffectSysVolume>};
constexpr ModuleFunction kSetCutSceneVolume{"SetCutSceneVolume", {"f"}, "", 0,
                                            &SetVolume<&ISoundMan::SetCutsceneVolume, &ISoundMan::ChangeCutSceneVolume>};
constexpr ModuleFunction kSetCutSceneSysVolume{
    "SetCutSceneSysVolume", {"f"}, "", 0, &SetVolume<&ISoundMan::SetCutsceneSysVolume, &ISoundMan::ChangeCutSceneVolume>};
constexpr ModuleFunction kGetCutSceneSysVolume{"GetCutSceneSysVolume", {"*"}, "0", 1,
                                               &GetVolume<&ISoundMan::CutsceneSysVolume>};
constexpr ModuleFunction kSetUIVolume{"SetUIVolume", {"f"}, "", 0, &SetVolume<&ISoundMan::SetUIVolume, &ISoundMan::ChangeUIVolume>};
constexpr ModuleFunction kSetUISysVolume{"SetUISysVolume", {"f"}, "", 0,
                                         &SetVolume<&ISoundMan::SetUISysVolume, &ISoundMan::ChangeUIVolume>};
constexpr ModuleFunction kGetUISysVolume{"GetUISysVolume", {"*"}, "0", 1, &GetVolume<&ISoundMan::UISysVolume>};
constexpr ModuleFunction kEnableEffectAudio{"EnableEffectAudio", {"b"}, "", 0, &EnableEffectAudio};

// Only descriptors with a row here are handed out by GameUtilSound::Rows, so a new function needs
// a handler, a descriptor and a row. kPlayAttachedShape has no row because it serves only as an
// argument check.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kGetBGMSysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kIsBackgroundMusicEnable>(),
    ModuleBinder::Row<kGameUtilModule, kIsEffectAudioEnable>(),
    ModuleBinder::Row<kGameUtilModule, kPlayBackgroundMusic>(),
    ModuleBinder::Row<kGameUtilModule, kPlayEnvironmentMusic>(),
    ModuleBinder::Row<kGameUtilModule, kPlay3DAudio>(),
    ModuleBinder::Row<kGameUtilModule, kPlayAttached3DAudio>(),
    ModuleBinder::Row<kGameUtilModule, kStop3DAudio>(),
    ModuleBinder::Row<kGameUtilModule, kStop2DAudio>(),
    ModuleBinder::Row<kGameUtilModule, kPlay3DVoice>(),
    ModuleBinder::Row<kGameUtilModule, kPlay3DShout>(),
    ModuleBinder::Row<kGameUtilModule, kPlay2DAudio>(),
    ModuleBinder::Row<kGameUtilModule, kPlay2DHeartBeat>(),
    ModuleBinder::Row<kGameUtilModule, kEnableBackgroundMusic>(),
    ModuleBinder::Row<kGameUtilModule, kResetSoundMan>(),
    ModuleBinder::Row<kGameUtilModule, kSetSoundBGMVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetBGMSysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetSoundLanguage>(),
    ModuleBinder::Row<kGameUtilModule, kSetSoundEffectVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetEffectSysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kGetEffectSysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetCutSceneVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetCutSceneSysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kGetCutSceneSysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetUIVolume>(),
    ModuleBinder::Row<kGameUtilModule, kSetUISysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kGetUISysVolume>(),
    ModuleBinder::Row<kGameUtilModule, kEnableEffectAudio>(),
};

// ---- The footstep receiver ----

constexpr ModuleFunction kModelShape{"", {"o"}, "", 0, nullptr};

// A call that is not one object does nothing; a nil model is the scripts' mistake and logged.
engine::SceneObject* ModelOrLog(lua_State* L, const ModuleCall& call, const char* name) {
  // The count is tested first, so an empty call returns null silently, as does an argument of the
  // wrong shape. Only a call that passes both tests can reach the log line below.
  if (call.Count() < 1 || ModuleBinder::ChooseOverload(L, kModelShape) < 0) return nullptr;
  engine::SceneObject* model = LuaDLL::lua_isnil(L, 1) ? nullptr : call.Object(1);
  if (model == nullptr) NiloDebuger::LogError(std::string(name) + ": param 1 must be SceneObject");
  return model;
}

void AddFootStepTouch(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* model = ModelOrLog(L, call, "AddFootStepTouch");
  // The existing component is looked up first, so repeated calls on one model do not stack
  // receivers.
  if (model != nullptr && model->GetComponent<Footsteptouch>() == nullptr) model->AddComponent<Footsteptouch>();
}

void RemoveFootStepTouch(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* model = ModelOrLog(L, call, "RemoveFootStepTouch");
  if (model == nullptr) return;
  // A model without the receiver is left alone, so removing twice in a row is harmless to the
  // script.
  if (Footsteptouch* touch = model->GetComponent<Footsteptouch>()) engine::Object::Destroy(touch);
}

// Both footstep descriptors accept any arguments and leave the check to ModelOrLog, which ignores
// a wrong shape and logs a nil model.
constexpr ModuleFunction kAddFootStepTouch{"AddFootStepTouch", {"*"}, "", 0, &AddFootStepTouch};
constexpr ModuleFunction kRemoveFootStepTouch{"RemoveFootStepTouch", {"*"}, "", 0, &RemoveFootStepTouch};

// Kept apart from kRows so that GameUtilFootstep can hand out these two functions independently of
// the sound ones.
constexpr LuaMethod kFootstepRows[] = {
    ModuleBinder::Row<kGameUtilModule, kAddFootStepTouch>(),
    ModuleBinder::Row<kGameUtilModule, kRemoveFootStepTouch>(),
};

}  // namespace

// The span refers to a constexpr array at namespace scope, which lives for the whole program, so
// callers may keep it without copying the rows.
std::span<const LuaMethod> GameUtilSound::Rows() { return kRows; }

std::span<const LuaMethod> GameUtilFootstep::Rows() { return kFootstepRows; }

}  // namespace client
