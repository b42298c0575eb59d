// The connection events a NetClient raises to its owner, and their names for the log.
#pragma once

#include <cstdint>
#include <string_view>

namespace client {

enum class EVENT : std::int32_t {
  NONE = 0,
  CONNECTED = 1,
  DISCONNECTED = 2,
  ACCEPTED = 3,
  CLOSED = 4,
  CONNECT_FAILED = 5,
};

std::string_view EventName(EVENT e);

}  // namespace client
