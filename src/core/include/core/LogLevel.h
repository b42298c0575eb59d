// The process-wide severity threshold of the client's logs: a message is written when the
// configured level is at least the level the message needs.
#pragma once

#include <cstdint>

namespace client {

enum class LogLevel : std::int32_t {
  None = 0,
  Exception = 1,
  Error = 2,
  Warning = 3,
  Log = 4,
  All = 5,
};

// True when a threshold of `configured` lets through a message that needs `required`.
constexpr bool LevelAdmits(LogLevel configured, LogLevel required) {
  return static_cast<std::int32_t>(configured) >= static_cast<std::int32_t>(required);
}

}  // namespace client
