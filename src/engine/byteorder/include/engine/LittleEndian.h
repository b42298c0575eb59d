// Reads an unsigned integer stored low byte first, as every file and pack format of the client
// keeps them, whatever the order of the machine reading it. The caller has checked that the bytes
// are there.
#pragma once

#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace client {

template <std::unsigned_integral T>
inline T LoadLittleEndian(const void* bytes) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(p[i]) << (CHAR_BIT * i));
  return value;
}

}  // namespace client
