/*
 * Reads little-endian values from a byte buffer, with the typed reads all going through ReadBytes.
 * A read past the end yields zeros and sets a lasting failure flag, so a caller gets defined
 * values throughout.
 */
#include "core/BinaryReader.h"

#include <bit>
#include <cstring>

#include "core/NiloDebuger.h"
#include "engine/LittleEndian.h"

namespace client {

bool BinaryReader::ReadBytes(void* out, std::size_t count) {
  if (count > Remaining()) {
    std::memset(out, 0, count);
    if (!failed_) {
      NiloDebuger::LogErrorFormat("binary read past the end: {0} bytes wanted at position {1} of {2}", count,
                                  position_, bytes_.size());
    }
    failed_ = true;
    // Jumping to the end makes later reads fail too: with 2 bytes left, a failed ReadInt32 is
    // followed by a ReadByte that also gives 0.
    position_ = bytes_.size();
    return false;
  }
  if (count != 0) {
    std::memcpy(out, bytes_.data() + position_, count);
  }
  position_ += count;
  return true;
}

std::int32_t BinaryReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

std::uint32_t BinaryReader::ReadUInt32() {
  unsigned char bytes[4];
  ReadBytes(bytes, sizeof bytes);
  return LoadLittleEndian<std::uint32_t>(bytes);
}

float BinaryReader::ReadSingle() { return std::bit_cast<float>(ReadUInt32()); }

std::uint8_t BinaryReader::ReadByte() {
  std::uint8_t value = 0;
  ReadBytes(&value, sizeof value);
  return value;
}

bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }

}  // namespace client
