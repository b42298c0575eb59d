/*
 * Turns clock times into local-time text. The date and time fields come from LocalParts; the
 * fraction is worked out apart by TicksInSecond, because std::tm stops at whole seconds.
 */
#include "core/TimeText.h"

#include <cstdio>
#include <ctime>

namespace client {

namespace {

std::tm LocalParts(TimeText::Clock::time_point when) {
  const std::time_t seconds = TimeText::Clock::to_time_t(when);
  std::tm parts{};
  // Fills the local struct, where plain localtime would share a static one between threads.
  localtime_r(&seconds, &parts);
  return parts;
}

long long TicksInSecond(TimeText::Clock::time_point when) {
  const auto sinceEpoch = when.time_since_epoch();
  // Rounding down keeps the fraction positive before the epoch: -0.25 s splits into -1 and 0.75,
  // which is 7500000 ticks.
  const auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  return std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(sinceEpoch - whole)
      .count();
}

}  // namespace

std::string TimeText::TimeOfDay(int hours, int minutes, int seconds, long long ticks100ns) {
  char buffer[32];
  int n = 0;
  // A zero fraction is left out, so the length varies; 5 ticks print as .0000005.
  if (ticks100ns != 0) {
    n = std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%07lld", hours, minutes, seconds, ticks100ns);
  } else {
    n = std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
  }
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string TimeText::TimeOfDay(Clock::time_point when) {
  const std::tm parts = LocalParts(when);
  return TimeOfDay(parts.tm_hour, parts.tm_min, parts.tm_sec, TicksInSecond(when));
}

std::string TimeText::GeneralDateTime(Clock::time_point when) {
  const std::tm parts = LocalParts(when);
  char buffer[48];
  // std::tm counts months from 0 and years from 1900, hence the two additions.
  const int n = std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", parts.tm_mon + 1,
                              parts.tm_mday, parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace client
