// The session's two clocks: a monotonic one in 100-ns ticks for the silence watch and the receive
// latency, and the UTC milliseconds that the ping carries. Tests inject their own.
#pragma once

#include <cstdint>

namespace client {

class SessionClock {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMillisecond = 10'000;

  virtual ~SessionClock() = default;
  // Monotonic, never 0 (0 means "not watching" to the session).
  virtual std::int64_t NowTicks() const = 0;
  // Milliseconds from 1970-01-01 00:00 UTC, with fractions.
  virtual double UtcMilliseconds() const = 0;
};

// steady_clock and system_clock.
class SystemSessionClock final : public SessionClock {
 public:
  std::int64_t NowTicks() const override;
  double UtcMilliseconds() const override;
};

}  // namespace client
