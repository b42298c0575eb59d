// The clock texts of the client's logs: the time of day of the line loggers ("08:05:03.1250000")
// and the date and time of the game log ("12/27/2026 13:05:03").
#pragma once

#include <chrono>
#include <string>

namespace client {

class TimeText {
 public:
  using Clock = std::chrono::system_clock;

  // hh:mm:ss, then a point and seven fraction digits when the second has a fraction.
  static std::string TimeOfDay(Clock::time_point when);
  // The local date and time in the general pattern: MM/dd/yyyy HH:mm:ss.
  static std::string GeneralDateTime(Clock::time_point when);
  // The same two texts for a wall-clock reading already split into its parts.
  static std::string TimeOfDay(int hours, int minutes, int seconds, long long ticks100ns);
};

}  // namespace client
