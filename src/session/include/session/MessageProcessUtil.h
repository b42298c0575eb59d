// Cuts the byte stream of one connection into whole message bodies by their length prefix. Pure:
// the socket layer hands it each read and queues what it returns.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "session/DataToken.h"

namespace client {

class MessageProcessUtil {
 public:
  struct ReadResult {
    std::vector<std::vector<std::uint8_t>> Bodies;  // completed in this read, in arrival order
    bool Ok = true;  // false: a frame announced more than WireFormat::MAX_BODY_LENGTH bytes
  };

  // Consumes one read. Bodies completed before a bad prefix are still returned (a read's result
  // does not depend on where the reads were cut before it); the transport discards them when it
  // closes the connection for the bad frame.
  static ReadResult TryReadMessage(DataToken& token, std::span<const std::uint8_t> read);
};

}  // namespace client
