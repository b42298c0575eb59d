/*
 * Supplies monotonic ticks for measuring intervals and wall-clock milliseconds as a double that
 * keeps the fraction.
 */
#include "session/SessionClock.h"

#include <chrono>

namespace client {

std::int64_t SystemSessionClock::NowTicks() const {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
  // The added 1 keeps a reading at the clock's epoch from being 0.
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count() + 1;
}

double SystemSessionClock::UtcMilliseconds() const {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace client
