// The game server's frame layout, written once for the client, the sample server and the tests:
// int32 N (bytes that follow), int32 protocol id, N - 4 payload bytes, all little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace client {

struct WireFormat {
  // Largest body a receiver accepts; N is compared unsigned, so a negative N is too large.
  static constexpr std::uint32_t MAX_BODY_LENGTH = 0xA00000;
  static constexpr std::size_t PREFIX_SIZE = 4;
  static constexpr std::size_t ID_SIZE = 4;

  // Writes value as 4 little-endian bytes at offset; false (nothing written) when they do not fit.
  static bool IntToBytes(std::int32_t value, std::span<std::uint8_t> buffer, std::size_t offset);
  // Reads 4 little-endian bytes at offset; the caller checks that they exist.
  static std::int32_t BytesToInt(std::span<const std::uint8_t> buffer, std::size_t offset);

  // One whole frame: length = payload + 4, then the protocol id, then the payload.
  static std::vector<std::uint8_t> FrameProtocol(std::int32_t prtcId, std::span<const std::uint8_t> payload);
};

}  // namespace client
