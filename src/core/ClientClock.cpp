/*
 * Gives client and server time in milliseconds since the system clock's epoch, with server time
 * derived from a stored gap. The gap is atomic, so it can be set and read from different threads.
 */
#include "core/ClientClock.h"

#include <atomic>
#include <utility>

namespace client {

namespace {

std::atomic<double> g_serverTimeGap{0.0};

ClientClock::WallClock& CurrentWallClock() {
  static ClientClock::WallClock clock;
  return clock;
}

}  // namespace

double ClientClock::GetClientTime() {
  const ClientClock::WallClock& clock = CurrentWallClock();
  // An empty function selects the system clock, so SetWallClock({}) restores real time.
  const auto now = clock ? clock() : std::chrono::system_clock::now();
  return std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
}

// The gap is client minus server: client 5000 with gap 200 gives 4800.
double ClientClock::GetServerTime() { return GetClientTime() - ServerTimeGap(); }

double ClientClock::ServerTimeGap() { return g_serverTimeGap.load(std::memory_order_relaxed); }

void ClientClock::SetServerTimeGap(double gap) { g_serverTimeGap.store(gap, std::memory_order_relaxed); }

void ClientClock::SetWallClock(WallClock clock) { CurrentWallClock() = std::move(clock); }

}  // namespace client
