/*
 * Converts integers to and from little-endian bytes and builds frames of length prefix, id and
 * payload.
 */
#include "session/WireFormat.h"

#include <algorithm>

namespace client {

bool WireFormat::IntToBytes(const std::int32_t value, const std::span<std::uint8_t> buffer,
                            const std::size_t offset) {
  // The first test keeps the subtraction from wrapping; with 8 bytes and offset 5 only 3 remain,
  // so nothing is written.
  if (offset > buffer.size() || buffer.size() - offset < 4) return false;
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) buffer[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return true;
}

// The caller must ensure that four bytes are available from offset.
std::int32_t WireFormat::BytesToInt(const std::span<const std::uint8_t> buffer, const std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(buffer[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::vector<std::uint8_t> WireFormat::FrameProtocol(const std::int32_t prtcId,
                                                    const std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame(PREFIX_SIZE + ID_SIZE + payload.size());
  // The length counts the id and the payload but not the prefix itself.
  IntToBytes(static_cast<std::int32_t>(payload.size() + ID_SIZE), frame, 0);
  IntToBytes(prtcId, frame, PREFIX_SIZE);
  std::copy(payload.begin(), payload.end(), frame.begin() + PREFIX_SIZE + ID_SIZE);
  return frame;
}

}  // namespace client
