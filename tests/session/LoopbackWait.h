// Bounded waits for the loopback tests: poll a condition, never longer than a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace client::testing_support {

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5),
                      const std::function<void()>& step = {}) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (step) step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (step) step();
  return done();
}

}  // namespace client::testing_support
