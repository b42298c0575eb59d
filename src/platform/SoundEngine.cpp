#include "platform/SoundEngine.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace platform {

StandInSoundEngine& SoundEngineStandIn() {
  static StandInSoundEngine engine;
  return engine;
}

ISoundEngine& ISoundEngine::StandIn() { return SoundEngineStandIn(); }

std::optional<StandInSoundEngine::Bank> StandInSoundEngine::ParseBank(std::string_view text, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Bank bank;
  const auto events = doc.find("events");
  if (events == doc.end() || !events->is_object()) {
    error = "no \"events\" object";
    return std::nullopt;
  }
  for (const auto& [name, value] : events->items()) {
    if (!value.is_object()) {
      error = "event " + name + " is not an object";
      return std::nullopt;
    }
    EventInfo info;
    if (const auto d = value.find("duration"); d != value.end() && d->is_number()) info.duration = d->get<float>();
    if (const auto l = value.find("loop"); l != value.end() && l->is_boolean()) info.loop = l->get<bool>();
    if (const auto s = value.find("switches"); s != value.end() && s->is_object()) {
      for (const auto& [group, states] : s->items()) {
        if (!states.is_array()) continue;
        for (const auto& state : states) {
          if (state.is_string()) info.switches[group].push_back(state.get<std::string>());
        }
      }
    }
    bank.events.emplace(name, std::move(info));
  }
  return bank;
}

double StandInSoundEngine::Now() const {
  if (clock_) return clock_();
  const engine::Engine* current = engine::Engine::Current();
  return current != nullptr ? current->GetTime().GameTimeExact() : 0.0;
}

void StandInSoundEngine::Record(std::string line, bool toLog) {
  // Nothing is heard here, so the log is where the game's sounds show.
  if (toLog) engine::Log::Info("SoundEngine " + line);
  log_.push_back(std::move(line));
}

const StandInSoundEngine::EventInfo* StandInSoundEngine::FindEvent(std::string_view name) const {
  for (const auto& [id, bank] : banks_) {
    if (const auto found = bank.events.find(name); found != bank.events.end()) return &found->second;
  }
  return nullptr;
}

AkPlayingID StandInSoundEngine::PostEvent(std::string_view eventName, AkGameObjectID object, std::uint32_t flags,
                                          AkEventCallback callback, void* cookie) {
  const EventInfo* info = FindEvent(eventName);
  if (failPost_ || info == nullptr) {
    failPost_ = false;
    if (recording_) Record("PostEvent " + std::string(eventName) + " on " + std::to_string(object) + " refused", true);
    return AK_INVALID_PLAYING_ID;
  }
  LiveEvent live;
  live.playingId = nextPlaying_++;
  if (nextPlaying_ == AK_INVALID_PLAYING_ID) nextPlaying_ = 1;
  live.eventName = std::string(eventName);
  live.object = object;
  live.loop = info->loop;
  live.endTime = Now() + info->duration;
  if ((flags & AK_EndOfEvent) != 0) {
    live.callback = callback;
    live.cookie = cookie;
  }
  if (recording_) Record("PostEvent " + live.eventName + " on " + std::to_string(object) + " -> " + std::to_string(live.playingId), true);
  live_.push_back(live);
  return live.playingId;
}

void StandInSoundEngine::SetSwitch(std::string_view group, std::string_view state, AkGameObjectID object) {
  switches_[object][std::string(group)] = std::string(state);
  if (recording_) Record("SetSwitch " + std::string(group) + "/" + std::string(state) + " on " + std::to_string(object), false);
}

void StandInSoundEngine::StopAll(AkGameObjectID object) {
  // A stopped event sends no notification: its caller has already let go of the voice.
  const auto stopped = std::remove_if(live_.begin(), live_.end(), [object](const LiveEvent& e) { return e.object == object; });
  const bool any = stopped != live_.end();
  live_.erase(stopped, live_.end());
  if (recording_) Record("StopAll " + std::to_string(object), any);
}

void StandInSoundEngine::SetRTPCValue(AkRtpcID id, float value) {
  rtpcs_[id] = value;
  if (recording_) Record("SetRTPCValue " + std::to_string(id) + " " + std::to_string(value), false);
}

void StandInSoundEngine::SetCurrentLanguage(std::string_view language) {
  language_ = std::string(language);
  if (recording_) Record("SetCurrentLanguage " + language_, false);
}

AkResult StandInSoundEngine::LoadBank(std::string_view bankPath, int /*memoryPoolId*/, AkBankID& bankId) {
  bankId = 0;
  const std::string path(bankPath);
  if (failLoad_) {
    failLoad_ = false;
    if (recording_) Record("LoadBank " + path + " refused", true);
    return AkResult::Fail;
  }
  const std::optional<std::string> text = reader_ ? reader_("Sound/" + path) : std::nullopt;
  if (!text) {
    if (recording_) Record("LoadBank " + path + " not found", true);
    return AkResult::FileNotFound;
  }
  std::string error;
  std::optional<Bank> bank = ParseBank(*text, error);
  if (!bank) {
    if (recording_) Record("LoadBank " + path + " unreadable: " + error, true);
    return AkResult::BankReadError;
  }
  bank->path = path;
  bankId = nextBank_++;
  banks_.emplace(bankId, std::move(*bank));
  if (recording_) Record("LoadBank " + path + " -> " + std::to_string(bankId), true);
  return AkResult::Success;
}

AkResult StandInSoundEngine::LoadBankMemory(const void* image, std::uint32_t size, AkBankID& bankId) {
  bankId = 0;
  if (failLoad_ || image == nullptr || reinterpret_cast<std::uintptr_t>(image) % 16 != 0) {
    failLoad_ = false;
    if (recording_) Record("LoadBankMemory refused", true);
    return AkResult::Fail;
  }
  std::string error;
  std::optional<Bank> bank = ParseBank(std::string_view(static_cast<const char*>(image), size), error);
  if (!bank) {
    if (recording_) Record("LoadBankMemory unreadable: " + error, true);
    return AkResult::BankReadError;
  }
  bank->fromMemory = true;
  bankId = nextBank_++;
  banks_.emplace(bankId, std::move(*bank));
  if (recording_) Record("LoadBankMemory -> " + std::to_string(bankId), true);
  return AkResult::Success;
}

AkResult StandInSoundEngine::UnloadBank(AkBankID bankId, const void* /*image*/) {
  if (failUnload_) {
    failUnload_ = false;
    if (recording_) Record("UnloadBank " + std::to_string(bankId) + " refused", true);
    return AkResult::Fail;
  }
  const auto found = banks_.find(bankId);
  if (found == banks_.end()) return AkResult::IDNotFound;
  if (recording_) Record("UnloadBank " + found->second.path + " (" + std::to_string(bankId) + ")", true);
  banks_.erase(found);
  return AkResult::Success;
}

void StandInSoundEngine::RenderAudio() {
  const double now = Now();
  std::vector<LiveEvent> ended;
  const auto done = std::stable_partition(live_.begin(), live_.end(),
                                          [now](const LiveEvent& e) { return e.loop || e.endTime > now; });
  ended.assign(done, live_.end());
  live_.erase(done, live_.end());
  // Callbacks may post again, so they run after the live list is settled.
  for (const LiveEvent& e : ended) {
    if (e.callback != nullptr) e.callback(e.cookie, AK_EndOfEvent, e.playingId);
  }
}

std::vector<std::string> StandInSoundEngine::LoadedBankPaths() const {
  std::vector<std::string> paths;
  for (const auto& [id, bank] : banks_) paths.push_back(bank.path);
  return paths;
}

std::vector<const StandInSoundEngine::LiveEvent*> StandInSoundEngine::LiveEventsOn(AkGameObjectID object) const {
  std::vector<const LiveEvent*> found;
  for (const LiveEvent& e : live_) {
    if (e.object == object) found.push_back(&e);
  }
  return found;
}

std::string StandInSoundEngine::SwitchOf(AkGameObjectID object, std::string_view group) const {
  const auto obj = switches_.find(object);
  if (obj == switches_.end()) return {};
  const auto state = obj->second.find(group);
  return state != obj->second.end() ? state->second : std::string();
}

std::optional<float> StandInSoundEngine::Rtpc(AkRtpcID id) const {
  const auto found = rtpcs_.find(id);
  if (found == rtpcs_.end()) return std::nullopt;
  return found->second;
}

void StandInSoundEngine::Reset() {
  banks_.clear();
  live_.clear();
  switches_.clear();
  rtpcs_.clear();
  language_ = "English(US)";
  log_.clear();
  failPost_ = failLoad_ = failUnload_ = false;
  recording_ = true;
}

}  // namespace platform
