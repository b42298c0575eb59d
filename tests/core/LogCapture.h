// Collects the engine log's messages while it lives, one "kind: text" entry per message.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace client::test {

class LogCapture {
 public:
  LogCapture()
      : subscription_([this](const std::string& condition, const std::string&, engine::LogType type) {
          const std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(std::string(engine::LogTypeName(type)) + ": " + condition);
        }) {}

  std::vector<std::string> Lines() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  engine::Log::Subscription subscription_;
};

}  // namespace client::test
