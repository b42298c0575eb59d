// The limits that keep every transfer finite. A one-shot GET, POST or probe ends after
// OverallSeconds whatever happens, and any transfer that moves (almost) nothing for
// LowSpeedSeconds is aborted; pack downloads have no overall limit, only their speed rule.
#pragma once

#include <atomic>

namespace client {

class TransferLimits {
 public:
  static long OverallSeconds() { return overall_.load(std::memory_order_relaxed); }
  static long LowSpeedSeconds() { return lowSpeed_.load(std::memory_order_relaxed); }
  // Settings of the client (and of tests that provoke a stall); values below 1 keep the old ones.
  static void Set(long overallSeconds, long lowSpeedSeconds) {
    if (overallSeconds > 0) overall_.store(overallSeconds, std::memory_order_relaxed);
    if (lowSpeedSeconds > 0) lowSpeed_.store(lowSpeedSeconds, std::memory_order_relaxed);
  }

 private:
  static inline std::atomic<long> overall_{60};
  static inline std::atomic<long> lowSpeed_{15};
};

}  // namespace client
