#include "core/BinaryReader.h"

#include <bit>
#include <cstring>

#include "core/NiloDebuger.h"

namespace client {

static_assert(std::endian::native == std::endian::little, "the file formats are read in native order");

bool BinaryReader::ReadBytes(void* out, std::size_t count) {
  if (count > Remaining()) {
    std::memset(out, 0, count);
    if (!failed_) {
      NiloDebuger::LogErrorFormat("binary read past the end: {0} bytes wanted at position {1} of {2}", count,
                                  position_, bytes_.size());
    }
    failed_ = true;
    position_ = bytes_.size();
    return false;
  }
  if (count != 0) {
    std::memcpy(out, bytes_.data() + position_, count);
  }
  position_ += count;
  return true;
}

std::int32_t BinaryReader::ReadInt32() {
  std::int32_t value = 0;
  ReadBytes(&value, sizeof value);
  return value;
}

std::uint32_t BinaryReader::ReadUInt32() {
  std::uint32_t value = 0;
  ReadBytes(&value, sizeof value);
  return value;
}

float BinaryReader::ReadSingle() {
  float value = 0.0f;
  ReadBytes(&value, sizeof value);
  return value;
}

std::uint8_t BinaryReader::ReadByte() {
  std::uint8_t value = 0;
  ReadBytes(&value, sizeof value);
  return value;
}

bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }

}  // namespace client
