// One message from the game server, waiting in the session for delivery to the scripts.
#pragma once

#include <cstdint>
#include <vector>

namespace client {

struct CS2CPrtcData {
  std::int32_t Type = 0;
  std::vector<std::uint8_t> Buffer;  // the payload; empty when the body held the id only
  std::int64_t TimeStamp = 0;        // monotonic ticks when it was received
};

}  // namespace client
