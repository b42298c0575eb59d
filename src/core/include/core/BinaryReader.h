// Reads the little-endian values of the client's binary files (data headers, the purchase
// receipt file, region and footstep files) from a byte span. A read past the end yields zeros,
// marks the reader failed and logs an error once, so a truncated file is never taken for data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace client {

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  float ReadSingle();
  bool ReadBoolean();
  std::uint8_t ReadByte();
  // Copies `count` bytes; false (and failed) when fewer remain.
  bool ReadBytes(void* out, std::size_t count);

  std::size_t Position() const { return position_; }
  std::size_t Length() const { return bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool Ok() const { return !failed_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace client
