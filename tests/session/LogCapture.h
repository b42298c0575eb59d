// Collects every engine log line written while it lives, at the most verbose game log level.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "engine/Log.h"

namespace client::testing_support {

// The subscription's callback holds this object's address, hence no copying. Lines are stored
// under a mutex, so they may be written on one thread while a test reads them on another.
class LogCapture {
 public:
  LogCapture()
      : previous_(NiloDebuger::GameLogLevel()),
        subscription_([this](const std::string& condition, const std::string&, engine::LogType) {
          const std::lock_guard lock(mutex_);
          lines_.push_back(condition);
        }) {
    // The old level was already read in the initializer list; the destructor puts it back.
    NiloDebuger::SetGameLogLevel(LogLevel::All);
  }
  ~LogCapture() { NiloDebuger::SetGameLogLevel(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }
  // Matches the whole line, whereas AnyContains accepts a part of one.
  bool Has(const std::string& line) const {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool AnyContains(const std::string& text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

 private:
  LogLevel previous_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  // Declared last so that it is created after the mutex and the vector its callback uses, and
  // destroyed before them.
  engine::Log::Subscription subscription_;
};

}  // namespace client::testing_support
