/*
 * Makes a 32-bit seed from the system's random bytes, with std::random_device as the fallback.
 */
#include "core/RandomGenerator.h"

#include <sys/random.h>

#include <cstring>

namespace client {

std::int32_t RandomGenerator::GenerateSeed() {
  unsigned char bytes[4] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may deliver fewer bytes than asked for, so each round requests only the remainder.
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) {
      // Not available: fall back to the random device, which still varies per run.
      const std::uint32_t value = std::random_device{}();
      // Replaces all four bytes, including those already received.
      std::memcpy(bytes, &value, sizeof bytes);
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  // The first byte is the lowest on every machine: 01 00 00 00 gives 1.
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  return static_cast<std::int32_t>(value);
}

}  // namespace client
