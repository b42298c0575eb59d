// The sound engine as the client sees it: banks, events posted on game objects with an
// end-of-event notification, switches, global game parameters (RTPC) and the sound language.
// The shipped engine is an outside component; `StandInSoundEngine` answers the same calls
// headlessly: nothing is decoded or played, a bank is a small JSON file naming its events and how
// long each lasts, and every call is recorded so the callers' behaviour can be checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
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

  // The latest calls, oldest first, as lines ("PostEvent Fx_Hit on 7 -> 3"). A game that runs for
  // hours makes calls without end: only the last kCapacity are kept, and their lines are written
  // over in place, so a call recorded allocates nothing (unless its line is longer than any
  // written in its place before).
  class CallLines {
   public:
    static constexpr std::size_t kCapacity = 512;
    // Room made for each line up front: a call's line is its name, an event's and an object id.
    static constexpr std::size_t kLineRoom = 96;

    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::string;
      using difference_type = std::ptrdiff_t;
      using pointer = const std::string*;
      using reference = const std::string&;
      Iterator() = default;
      Iterator(const CallLines* lines, std::size_t index) : lines_(lines), index_(index) {}
      reference operator*() const { return (*lines_)[index_]; }
      pointer operator->() const { return &(*lines_)[index_]; }
      Iterator& operator++() {
        ++index_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator old = *this;
        ++index_;
        return old;
      }
      bool operator==(const Iterator& other) const { return index_ == other.index_; }

     private:
      const CallLines* lines_ = nullptr;
      std::size_t index_ = 0;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // `i` counts from the oldest line kept.
    const std::string& operator[](std::size_t i) const { return slots_[(first_ + i) % kCapacity]; }
    const std::string& back() const { return (*this)[size_ - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size_); }

    // The line after the newest, emptied for writing; the oldest goes when the ring is full.
    std::string& Next();
    // Lines are forgotten; their room stays.
    void clear() {
      first_ = 0;
      size_ = 0;
    }

   private:
    std::vector<std::string> slots_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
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
  const CallLines& CallLog() const { return log_; }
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
  // Starts the next call line; End finishes it and logs it when asked.
  std::string& BeginRecord();
  void EndRecord(bool toLog);
  void Record(std::string_view line, bool toLog);
  // A live event's room, taken from those that ended before (their names keep their room).
  LiveEvent TakeSpare();
  void KeepSpare(LiveEvent&& event);

  FileReader reader_;
  std::function<double()> clock_;
  std::map<AkBankID, Bank> banks_;
  std::vector<LiveEvent> live_;
  std::map<AkGameObjectID, std::map<std::string, std::string, std::less<>>> switches_;
  std::map<AkRtpcID, float> rtpcs_;
  std::string language_ = "English(US)";
  CallLines log_;
  std::string logLine_;  // the newest call line as logged
  std::vector<LiveEvent> spare_;
  AkBankID nextBank_ = 1;
  AkPlayingID nextPlaying_ = 1;
  bool failPost_ = false, failLoad_ = false, failUnload_ = false;
  bool recording_ = true;
};

// The stand-in every client process starts with.
StandInSoundEngine& SoundEngineStandIn();

}  // namespace platform
