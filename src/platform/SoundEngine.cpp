/*
 * Plays no sound but keeps the bookkeeping of a sound engine: loaded banks, live events, switches,
 * parameters and a ring of call lines. A bank load parses JSON into a map of events, and PostEvent
 * searches those maps, so an event can be posted only after a bank that holds it is loaded. A post
 * adds an entry to the live list with an end time taken from Now(). RenderAudio later removes the
 * entries whose time has come and calls their callbacks, while StopAll removes them silently. Both
 * hand the removed entries to a spare list that PostEvent draws from again.
 */
#include "platform/SoundEngine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scratch.h"

namespace platform {

namespace {

// The largest 64-bit value has 20 digits, so 24 characters always suffice and the conversion
// cannot fail. to_chars writes no terminator, which is why the end pointer bounds the append.
void AppendNumber(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

// Moves the events `keep` holds to the front, in their order, and the others behind them, by
// swapping, so no name is copied; answers how many were kept. `drop` hears of each other event
// in list order, before it moves.
template <class Keep, class Drop>
std::size_t SettleLive(std::vector<StandInSoundEngine::LiveEvent>& live, const Keep& keep, const Drop& drop) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (!keep(live[i])) {
      drop(live[i]);
      continue;
    }
    // With A B C D live and B and D kept, i = 1 gives B A C D and i = 3 gives B D C A, with 2
    // kept. The tail loses its order, so whatever depends on order must be done in `drop`.
    if (kept != i) std::swap(live[kept], live[i]);
    ++kept;
  }
  return kept;
}

}  // namespace

std::string& StandInSoundEngine::CallLines::Next() {
  if (slots_.empty()) {
    // All the room at the first call, so the calls of a running game never make any.
    slots_.resize(kCapacity);
    for (std::string& slot : slots_) slot.reserve(kLineRoom);
  }
  // With first_ = 510 and size_ = 5 the next line goes to slot 515 % 512 = 3. When the ring is
  // full this is the slot of the oldest line, so first_ must step past it below.
  const std::size_t at = (first_ + size_) % kCapacity;
  if (size_ == kCapacity) {
    first_ = (first_ + 1) % kCapacity;
  } else {
    ++size_;
  }
  std::string& line = slots_[at];
  line.clear();
  return line;
}

StandInSoundEngine& SoundEngineStandIn() {
  static StandInSoundEngine engine;
  return engine;
}

ISoundEngine& ISoundEngine::StandIn() { return SoundEngineStandIn(); }

std::optional<StandInSoundEngine::Bank> StandInSoundEngine::ParseBank(std::string_view text, std::string& error) {
  // The false turns exceptions off: malformed text yields a discarded value, which the next check
  // turns into an error text.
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
    // The optional fields are lenient: a missing or wrongly typed one keeps its default instead of
    // refusing the bank. An event without a duration lasts 0 seconds and ends at the next
    // RenderAudio.
    if (const auto d = value.find("duration"); d != value.end() && d->is_number()) info.duration = d->get<float>();
    if (const auto l = value.find("loop"); l != value.end() && l->is_boolean()) info.loop = l->get<bool>();
    if (const auto s = value.find("switches"); s != value.end() && s->is_object()) {
      for (const auto& [group, states] : s->items()) {
        if (!states.is_array()) continue;
        for (const auto& state : states) {
          // The group's entry is made only here, so a group without a single text state does not
          // appear in `switches`.
          if (state.is_string()) info.switches[group].push_back(state.get<std::string>());
        }
      }
    }
    bank.events.emplace(name, std::move(info));
  }
  return bank;
}

// A clock that was set wins over the running engine. With neither, time stands at 0, so an event
// with a positive duration stays live until it is stopped.
double StandInSoundEngine::Now() const {
  if (clock_) return clock_();
  const engine::Engine* current = engine::Engine::Current();
  return current != nullptr ? current->GetTime().GameTimeExact() : 0.0;
}

std::string& StandInSoundEngine::BeginRecord() { return log_.Next(); }

// Logs the newest line of the ring, so it must follow its BeginRecord with no other record started
// in between.
void StandInSoundEngine::EndRecord(bool toLog) {
  if (!toLog) return;
  // Nothing is heard here, so the log is where the game's sounds show.
  logLine_.assign("SoundEngine ");
  logLine_.append(log_.back());
  engine::Log::Info(logLine_);
}

void StandInSoundEngine::Record(std::string_view line, bool toLog) {
  BeginRecord().assign(line);
  EndRecord(toLog);
}

// Moving the entry out takes its name's buffer along, and clear() leaves that buffer in place for
// the next name. Every field is reset, so nothing of the ended event, above all its callback and
// cookie, reaches the new one.
StandInSoundEngine::LiveEvent StandInSoundEngine::TakeSpare() {
  if (spare_.empty()) return {};
  LiveEvent event = std::move(spare_.back());
  spare_.pop_back();
  event.playingId = 0;
  event.eventName.clear();
  event.object = 0;
  event.endTime = 0.0;
  event.loop = false;
  event.callback = nullptr;
  event.cookie = nullptr;
  return event;
}

void StandInSoundEngine::KeepSpare(LiveEvent&& event) { spare_.push_back(std::move(event)); }

// Banks are searched in ascending id order, so when two hold the same event name the lower id
// answers. The pointer stays good only until that bank is unloaded or the engine is reset.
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
    // The flag is spent by any refusal, including one caused by an unknown event name.
    failPost_ = false;
    if (recording_) {
      std::string& line = BeginRecord();
      line.append("PostEvent ").append(eventName).append(" on ");
      AppendNumber(line, object);
      line.append(" refused");
      EndRecord(true);
    }
    return AK_INVALID_PLAYING_ID;
  }
  LiveEvent live = TakeSpare();
  live.playingId = nextPlaying_++;
  // After id 4294967295 the counter wraps to 0, which means a refused post, so it moves on to 1.
  if (nextPlaying_ == AK_INVALID_PLAYING_ID) nextPlaying_ = 1;
  live.eventName.assign(eventName);
  live.object = object;
  live.loop = info->loop;
  live.endTime = Now() + info->duration;
  // Without the flag the callback is not kept, and the event later ends without notification.
  if ((flags & AK_EndOfEvent) != 0) {
    live.callback = callback;
    live.cookie = cookie;
  }
  const AkPlayingID playingId = live.playingId;
  if (recording_) {
    std::string& line = BeginRecord();
    line.append("PostEvent ").append(eventName).append(" on ");
    AppendNumber(line, object);
    line.append(" -> ");
    AppendNumber(line, playingId);
    EndRecord(true);
  }
  live_.push_back(std::move(live));
  // Every event that ends or stops goes to the spares, so they never outnumber the most events
  // live at once: their list grows with the live one, never in a frame of its own.
  if (spare_.capacity() < live_.capacity()) spare_.reserve(live_.capacity());
  return playingId;
}

void StandInSoundEngine::SetSwitch(std::string_view group, std::string_view state, AkGameObjectID object) {
  // Makes the object's table at its first switch. StopAll leaves it alone; only Reset removes it.
  auto& states = switches_[object];
  if (const auto held = states.find(group); held != states.end()) {
    held->second.assign(state);
  } else {
    states.emplace(std::string(group), std::string(state));
  }
  if (recording_) {
    std::string& line = BeginRecord();
    line.append("SetSwitch ").append(group).append("/").append(state).append(" on ");
    AppendNumber(line, object);
    EndRecord(false);
  }
}

void StandInSoundEngine::StopAll(AkGameObjectID object) {
  // A stopped event sends no notification: its caller has already let go of the voice.
  const std::size_t kept = SettleLive(
      live_, [object](const LiveEvent& e) { return e.object != object; }, [](const LiveEvent&) {});
  // Must be read before the resize below, after which the two counts are equal. It keeps a StopAll
  // that stopped nothing out of the engine log.
  const bool any = kept != live_.size();
  for (std::size_t i = kept; i < live_.size(); ++i) KeepSpare(std::move(live_[i]));
  live_.resize(kept);
  if (recording_) {
    std::string& line = BeginRecord();
    line.append("StopAll ");
    AppendNumber(line, object);
    EndRecord(any);
  }
}

void StandInSoundEngine::SetRTPCValue(AkRtpcID id, float value) {
  rtpcs_[id] = value;
  if (recording_) {
    // The figure as printf's %f writes it, six places after the point.
    char figure[64];
    const int length = std::snprintf(figure, sizeof figure, "%f", static_cast<double>(value));
    std::string& line = BeginRecord();
    line.append("SetRTPCValue ");
    AppendNumber(line, id);
    // snprintf answers the length it wanted, or a negative value on error, so it is clamped to the
    // 63 characters that can be there. The longest finite float needs 47: a sign, 39 digits, the
    // point and 6 places.
    line.append(" ").append(figure, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof figure) - 1)));
    EndRecord(false);
  }
}

// The language is only stored and reported back; LoadBank does not use it to choose a path.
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
  // With no reader set, every path counts as not found.
  const std::optional<std::string> text = reader_ ? reader_("Sound/" + path) : std::nullopt;
  if (!text) {
    if (recording_) Record("LoadBank " + path + " not found", true);
    return AkResult::FileNotFound;
  }
  std::string error;
  std::optional<Bank> bank = ParseBank(*text, error);
  // The bank is stored only after it parsed, so a refused load leaves the bank table and the id
  // counter untouched and `bankId` at 0.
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

// The image must start at a multiple of 16: an address ending in hex 08 is refused. Its text is
// parsed into a Bank of its own, so nothing here points into the image afterwards. Such a bank has
// an empty path, which is also what LoadedBankPaths lists for it.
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

// Events already live play on after their bank goes, since each holds its own name, end time and
// loop flag. An unknown id is answered without a call line.
AkResult StandInSoundEngine::UnloadBank(AkBankID bankId, const void* /*image*/) {
  if (failUnload_) {
    failUnload_ = false;
    if (recording_) Record("UnloadBank " + std::to_string(bankId) + " refused", true);
    return AkResult::Fail;
  }
  const auto found = banks_.find(bankId);
  if (found == banks_.end()) return AkResult::IDNotFound;
  // Recorded before the erase, which destroys the path it prints.
  if (recording_) Record("UnloadBank " + found->second.path + " (" + std::to_string(bankId) + ")", true);
  banks_.erase(found);
  return AkResult::Success;
}

void StandInSoundEngine::RenderAudio() {
  // One reading serves the whole pass. An event of 1.5 seconds posted at 10.0 is kept at 11.4 and
  // ended at 11.5, because an end time equal to now counts as passed.
  const double now = Now();
  struct Ended {
    AkEventCallback callback;
    void* cookie;
    AkPlayingID playingId;
  };
  engine::Scratch<Ended> ended;
  const std::size_t kept = SettleLive(
      live_, [now](const LiveEvent& e) { return e.loop || e.endTime > now; },
      [&ended](const LiveEvent& e) { ended->push_back({e.callback, e.cookie, e.playingId}); });
  for (std::size_t i = kept; i < live_.size(); ++i) KeepSpare(std::move(live_[i]));
  live_.resize(kept);
  // Callbacks may post again, so they run after the live list is settled.
  for (const Ended& e : *ended) {
    if (e.callback != nullptr) e.callback(e.cookie, AK_EndOfEvent, e.playingId);
  }
}

std::vector<std::string> StandInSoundEngine::LoadedBankPaths() const {
  std::vector<std::string> paths;
  for (const auto& [id, bank] : banks_) paths.push_back(bank.path);
  return paths;
}

// The pointers reach into the live list, so a later PostEvent, StopAll, RenderAudio or Reset can
// invalidate them.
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

// Live events vanish without their notifications. The id counters run on, so ids handed out
// earlier are not given again right after a reset, and recording is switched back on.
void StandInSoundEngine::Reset() {
  banks_.clear();
  live_.clear();
  switches_.clear();
  rtpcs_.clear();
  language_ = "English(US)";
  log_.clear();
  spare_.clear();
  failPost_ = failLoad_ = failUnload_ = false;
  recording_ = true;
}

}  // namespace platform
