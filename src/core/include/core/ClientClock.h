// The client and server clocks: milliseconds since 1970-01-01 UTC on this device, and the same
// moved by the gap the game logic measured against the server (client time minus server time).
#pragma once

#include <chrono>
#include <functional>

namespace client {

class ClientClock {
 public:
  // Milliseconds from 1970-01-01 00:00:00 UTC to now, with the fraction of the platform clock.
  static double GetClientTime();
  // GetClientTime() minus ServerTimeGap().
  static double GetServerTime();

  // Client time minus server time in milliseconds, 0 until the game logic sets it; stored as given.
  static double ServerTimeGap();
  static void SetServerTimeGap(double gap);

  // Where "now" comes from (the system clock unless a test gives its own).
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  static void SetWallClock(WallClock clock);
};

}  // namespace client
