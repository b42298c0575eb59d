/*
 * Turns a footstep message, matched by name, into one positioned sound. OnMessage finds the
 * handler in a table, the handler picks a config getter, and PlayStep feeds that getter the id of
 * the ground under the object and passes the resulting event name to the sound manager. The config
 * and the sound manager are fetched anew for every step, and a null from either one means silence.
 */
#include "sound/Footsteptouch.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "sound/ISoundMan.h"
#include "sound/SoundConfigFiles.h"
#include "world/PathFindingManager.h"

namespace client {

namespace {

const WwiseSoundConfigParams* Config() { return SoundServices::Current().SoundConfig(); }

// The getter is a template argument, so each instantiation is a plain function whose address fits
// PlayStep's parameter. Without a config the name is empty, and PlayStep stops there.
template <std::string (WwiseSoundConfigParams::*Get)(std::int32_t) const>
std::string Lookup(int groundId) {
  const WwiseSoundConfigParams* config = Config();
  return config != nullptr ? (config->*Get)(groundId) : std::string();
}

using Handler = void (Footsteptouch::*)();
struct HandlerRow {
  std::string_view name;
  Handler handler;
};
constexpr HandlerRow kHandlers[] = {
    {"ftMale", &Footsteptouch::ftMale},       {"ftFemale", &Footsteptouch::ftFemale},
    {"ftHoofed", &Footsteptouch::ftHoofed},   {"ftDragon", &Footsteptouch::ftDragon},
    {"ftFelidae", &Footsteptouch::ftFelidae}, {"ftdunk", &Footsteptouch::ftdunk},
    {"ftpig", &Footsteptouch::ftpig},         {"ftlion", &Footsteptouch::ftlion},
    {"ftwolf", &Footsteptouch::ftwolf},       {"ftBDragon", &Footsteptouch::ftBDragon},
    {"ftCarpet", &Footsteptouch::ftCarpet},   {"ftMotobike", &Footsteptouch::ftMotobike},
};

}  // namespace

void Footsteptouch::OnMessage(std::string_view method, std::string_view /*text*/) {
  for (const HandlerRow& row : kHandlers) {
    // The names in the table differ, so at most one handler runs; an unknown name does nothing.
    if (row.name == method) (this->*row.handler)();
  }
}

// Gives 0 when the detail switch is unset or off, or when no id is found at the position. That 0
// is still looked up, so the step can sound.
int Footsteptouch::GroundId() const {
  const auto& detail = SoundServices::Current().isUseDetailFootStepSound;
  if (!detail || !detail()) return 0;
  std::int32_t id = 0;
  if (!PathFindingManager::Instance().GetFootStepID(GetSceneObject().GetTransform().Position(), id)) return 0;
  return id;
}

void Footsteptouch::PlayStep(std::string (*lookup)(int groundId)) {
  const std::string event = lookup(GroundId());
  ISoundMan* sound = SoundServices::Current().SoundMan();
  if (event.empty() || sound == nullptr || !sound->CanPlayEffect()) return;
  // Steps from here share priority 0, so in a full WwiseSoundMan pool they tie and the distance to
  // the listener decides.
  sound->PlayFootStepAudio(event, GetSceneObject().GetTransform().Position(), 0, false);
}

void Footsteptouch::ftMale() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetMaleFootStepAudio>); }
void Footsteptouch::ftFemale() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetFemaleFootStepAudio>); }
void Footsteptouch::ftHoofed() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetHoofedFootStepAudio>); }
void Footsteptouch::ftDragon() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetDragonFootStepAudio>); }
void Footsteptouch::ftFelidae() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetFelidaeFootStepAudio>); }
void Footsteptouch::ftdunk() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetdunkFootStepAudio>); }
void Footsteptouch::ftpig() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetpigFootStepAudio>); }
void Footsteptouch::ftlion() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetlionFootStepAudio>); }
void Footsteptouch::ftwolf() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetwolfFootStepAudio>); }
void Footsteptouch::ftBDragon() { PlayStep(&Lookup<&WwiseSoundConfigParams::GetBDragonFootStepAudio>); }

}  // namespace client
