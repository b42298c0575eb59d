// Writes little-endian values into a growing byte buffer, the counterpart of BinaryReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace client {

class BinaryWriter {
 public:
  void Write(std::int32_t value) { WriteBytes(&value, sizeof value); }
  void Write(std::uint32_t value) { WriteBytes(&value, sizeof value); }
  void Write(float value) { WriteBytes(&value, sizeof value); }
  void Write(bool value) { WriteByte(value ? 1 : 0); }
  void WriteByte(std::uint8_t value) { bytes_.push_back(value); }
  void WriteBytes(const void* data, std::size_t count);

  std::size_t Position() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace client
