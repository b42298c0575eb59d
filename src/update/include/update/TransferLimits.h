// The limits that keep every transfer finite. A one-shot GET, POST or probe ends after
// OverallSeconds whatever happens and takes at most kOneShotMaxBytes of body; any transfer that
// moves (almost) nothing for LowSpeedSeconds is aborted. A pack download takes at most its listed
// size and ends after PackOverallSeconds of that size, so a server that never stops sending can
// neither fill the disk nor hold the update for ever.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace client {

class TransferLimits {
 public:
  // The server configuration, the version list, the server and role lists, the notice and the
  // answers to the scripts' posts are kilobytes; a body past this is not one of them.
  static constexpr std::int64_t kOneShotMaxBytes = std::int64_t{16} << 20;
  // The largest pack the version list may name, and so the most one pack download may take. Real
  // packs are megabytes; a listed size past this is not a pack but a broken or hostile list.
  static constexpr std::int64_t kMaxPackBytes = std::int64_t{1} << 40;

  static long OverallSeconds() { return overall_.load(std::memory_order_relaxed); }
  static long LowSpeedSeconds() { return lowSpeed_.load(std::memory_order_relaxed); }
  // The whole-transfer limit of a pack of `listedBytes`: a fixed allowance for connecting and
  // slow starts, plus the time the pack takes at the slowest rate still worth waiting for.
  static long PackOverallSeconds(std::int64_t listedBytes) {
    const long rate = std::max(1L, packSlowestRate_.load(std::memory_order_relaxed));
    return packFloor_.load(std::memory_order_relaxed) + static_cast<long>(std::max<std::int64_t>(0, listedBytes) / rate);
  }
  // Settings of the client (and of tests that provoke a stall); values below 1 keep the old ones.
  static void Set(long overallSeconds, long lowSpeedSeconds) {
    if (overallSeconds > 0) overall_.store(overallSeconds, std::memory_order_relaxed);
    if (lowSpeedSeconds > 0) lowSpeed_.store(lowSpeedSeconds, std::memory_order_relaxed);
  }
  static long PackFloorSeconds() { return packFloor_.load(std::memory_order_relaxed); }
  static long PackSlowestRate() { return packSlowestRate_.load(std::memory_order_relaxed); }
  static void SetPack(long floorSeconds, long slowestBytesPerSecond) {
    if (floorSeconds > 0) packFloor_.store(floorSeconds, std::memory_order_relaxed);
    if (slowestBytesPerSecond > 0) packSlowestRate_.store(slowestBytesPerSecond, std::memory_order_relaxed);
  }

 private:
  static inline std::atomic<long> overall_{60};
  static inline std::atomic<long> lowSpeed_{15};
  // Ten minutes, plus a second per 16 KiB listed: a pack kept just above the download's own
  // low-speed rule (4096 bytes per second) cannot run four times as long as a slow line needs.
  static inline std::atomic<long> packFloor_{600};
  static inline std::atomic<long> packSlowestRate_{16384};
};

}  // namespace client
