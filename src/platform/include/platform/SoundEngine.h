// The sound engine as the client sees it: banks, events posted on game objects with an
// end-of-event notification, switches, global game parameters (RTPC) and the sound language.
// The shipped engine is an outside component; `StandInSoundEngine` answers the same calls
// headlessly: nothing is decoded or played, a bank is a small JSON file naming its events and how
// long each lasts, and every call is recorded so the callers' behaviour can be checked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AkResult : int { Success = 1, Fail = 2, FileNotFound = 66, BankReadError = 41, IDNotFound = 15 };

using AkGameObjectID = std::uint64_t;
using AkPlayingID = std::uint32_t;
using AkBankID = std::uint32_t;
using AkRtpcID = std::uint32_t;

constexpr std::uint32_t AK_EndOfEvent = 1;
constexpr AkPlayingID AK_INVALID_PLAYING_ID = 0;

// The end-of-event notification: the cookie given to the post, the callback type, the id.
using AkEventCallback = void (*)(void* cookie, std::uint32_t type, AkPlayingID playingId);

class ISoundEngine {
 public:
  virtual ~ISoundEngine() = default;
  // A non-zero playing id when the event started, 0 when no loaded bank holds it.
  virtual AkPlayingID PostEvent(std::string_view eventName, AkGameObjectID object, std::uint32_t flags,
                                AkEventCallback callback, void* cookie) = 0;
  virtual void SetSwitch(std::string_view group, std::string_view state, AkGameObjectID object) = 0;
  virtual void StopAll(AkGameObjectID object) = 0;
  virtual void SetRTPCValue(AkRtpcID id, float value) = 0;
  virtual void SetCurrentLanguage(std::string_view language) = 0;
  virtual std::string GetCurrentLanguage() const = 0;
  virtual AkResult LoadBank(std::string_view bankPath, int memoryPoolId, AkBankID& bankId) = 0;
  virtual AkResult LoadBankMemory(const void* image, std::uint32_t size, AkBankID& bankId) = 0;
  // `image` is the address given to LoadBankMemory, or null for a bank loaded by path.
  virtual AkResult UnloadBank(AkBankID bankId, const void* image) = 0;
  // The integration's late per-frame step: ends events whose time has passed and delivers their
  // notifications, on the calling (main) thread.
  virtual void RenderAudio() = 0;

  // The engine the client talks to; the stand-in unless a test installs another (null: the
  // stand-in again). Every sound request asks for it twice, so it is read without a call.
  static ISoundEngine& Current() {
    if (current_ == nullptr) current_ = &StandIn();
    return *current_;
  }
  static void Install(ISoundEngine* engine) { current_ = engine; }

 private:
  static ISoundEngine& StandIn();
  static inline ISoundEngine* current_ = nullptr;
};

class StandInSoundEngine : public ISoundEngine {
 public:
  struct EventInfo {
    float duration = 0.0f;  // seconds of game time
    bool loop = false;      // a looping event ends only when stopped
    std::map<std::string, std::vector<std::string>> switches;
  };
  struct Bank {
    std::string path;
    std::map<std::string, EventInfo, std::less<>> events;
    bool fromMemory = false;
  };
  struct LiveEvent {
    AkPlayingID playingId = 0;
    std::string eventName;
    AkGameObjectID object = 0;
    double endTime = 0.0;
    bool loop = false;
    AkEventCallback callback = nullptr;
    void* cookie = nullptr;
  };

  // Bank files are read through `reader` (the packed files); `clock` is the game time in seconds.
  using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
  void SetFileReader(FileReader reader) { reader_ = std::move(reader); }
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  AkPlayingID PostEvent(std::string_view eventName, AkGameObjectID object, std::uint32_t flags,
                        AkEventCallback callback, void* cookie) override;
  void SetSwitch(std::string_view group, std::string_view state, AkGameObjectID object) override;
  void StopAll(AkGameObjectID object) override;
  void SetRTPCValue(AkRtpcID id, float value) override;
  void SetCurrentLanguage(std::string_view language) override;
  std::string GetCurrentLanguage() const override { return language_; }
  AkResult LoadBank(std::string_view bankPath, int memoryPoolId, AkBankID& bankId) override;
  AkResult LoadBankMemory(const void* image, std::uint32_t size, AkBankID& bankId) override;
  AkResult UnloadBank(AkBankID bankId, const void* image) override;
  void RenderAudio() override;

  // ---- What tests and the log look at ----
  const std::map<AkBankID, Bank>& Banks() const { return banks_; }
  std::vector<std::string> LoadedBankPaths() const;
  const std::vector<LiveEvent>& LiveEvents() const { return live_; }
  std::vector<const LiveEvent*> LiveEventsOn(AkGameObjectID object) const;
  // The state set on an object for a switch group, "" when none.
  std::string SwitchOf(AkGameObjectID object, std::string_view group) const;
  std::optional<float> Rtpc(AkRtpcID id) const;
  const std::vector<std::string>& CallLog() const { return log_; }
  void ClearCallLog() { log_.clear(); }
  // Off: nothing is logged or kept in the call log (a benchmark's millions of posts).
  void SetRecording(bool on) { recording_ = on; }
  // The next post, bank load or unload is refused.
  void FailNextPost() { failPost_ = true; }
  void FailNextLoad() { failLoad_ = true; }
  void FailNextUnload() { failUnload_ = true; }
  // Back to no banks, events, switches, parameters or log; the reader and clock stay.
  void Reset();

  // A bank's events from its JSON text; nothing when the text is not such a bank.
  static std::optional<Bank> ParseBank(std::string_view text, std::string& error);

 private:
  const EventInfo* FindEvent(std::string_view name) const;
  double Now() const;
  void Record(std::string line, bool toLog);

  FileReader reader_;
  std::function<double()> clock_;
  std::map<AkBankID, Bank> banks_;
  std::vector<LiveEvent> live_;
  std::map<AkGameObjectID, std::map<std::string, std::string, std::less<>>> switches_;
  std::map<AkRtpcID, float> rtpcs_;
  std::string language_ = "English(US)";
  std::vector<std::string> log_;
  AkBankID nextBank_ = 1;
  AkPlayingID nextPlaying_ = 1;
  bool failPost_ = false, failLoad_ = false, failUnload_ = false;
  bool recording_ = true;
};

// The stand-in every client process starts with.
StandInSoundEngine& SoundEngineStandIn();

}  // namespace platform
