// One socket-level event travelling from the socket threads to the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace client {

class ExSocket;

enum class EnumConnectionEventType : std::int32_t {
  unknown = 0,
  accept = 1,
  connect = 2,
  disconnect = 3,
  connect_failed = 4,
  recv = 5,
  close = 6,
};

struct ConnectionEventArgs {
  EnumConnectionEventType EventType = EnumConnectionEventType::unknown;
  std::weak_ptr<ExSocket> Exsocket;  // absent for a failed connect
  std::int32_t PrtcId = 0;
  std::vector<std::uint8_t> Message;  // the body of a recv event, else empty
};

}  // namespace client
