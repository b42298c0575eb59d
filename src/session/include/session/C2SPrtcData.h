// One message of the scripts to the game server, held by the session while sending is paused.
#pragma once

#include <cstdint>
#include <vector>

namespace client {

struct C2SPrtcData {
  std::int32_t PrtcId = 0;
  std::vector<std::uint8_t> PrtcData;  // the payload, not framed
};

}  // namespace client
