// The crash reporter the test pages exercise: it keeps the last log calls made through it and the
// errors the engine reported as exceptions, so a developer (and a test) can see what a provoked
// failure left behind, and it ends the process on a fatal failure the way a crash would, after
// writing its last record where a crash log collector reads it.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace client {

class CrashReporter {
 public:
  static constexpr std::string_view kName = "CrashReporter";
  // A page that provokes failures in a loop must not grow the record without end.
  static constexpr std::size_t kMaxEntries = 256;

  enum class Severity { Info, Warning, Error, Exception, Fatal };
  static std::string_view SeverityName(Severity severity);

  struct Entry {
    Severity severity = Severity::Info;
    std::string text;
    bool operator==(const Entry&) const = default;
  };

  // The process-wide reporter; made on first use, when it starts hearing the engine's exceptions.
  static CrashReporter& Instance();

  // Records the text and passes it on to the engine log at the matching kind.
  void Log(Severity severity, std::string_view text);
  // Records "fatal" with the text, writes it to the standard error stream and ends the process
  // with std::abort(), so the platform's crash handling sees a real crash.
  [[noreturn]] void Fatal(std::string_view text);

  std::vector<Entry> Entries() const;
  void Clear();

  // "[CrashReporter] fatal: <text>", the line a fatal failure leaves on the standard error stream.
  static std::string FatalLine(std::string_view text);

 private:
  CrashReporter();
  void Record(Severity severity, std::string_view text);

  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
  engine::Log::Subscription exceptions_;
};

}  // namespace client
