// The reassembly state of one connection: the length prefix and body of the frame being read,
// carried from one socket read to the next.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace client {

class DataToken {
 public:
  std::vector<std::uint8_t> ByteArrayForMessage;  // the body, sized to N when its prefix completes
  std::array<std::uint8_t, 4> ByteArrayForPrefix{};
  std::int32_t MessageDoneNum = 0;
  std::int32_t PrefixDoneNum = 0;
  std::int32_t MessageLength = 0;
  std::int32_t BufferSkipOffset = 0;
  bool HasMessageArray = false;  // whether ByteArrayForMessage belongs to the current frame

  // Starts the next frame; the read position survives only when isSkip is false.
  void Reset(bool isSkip);
};

}  // namespace client
