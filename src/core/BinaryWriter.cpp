/*
 * Appends raw bytes to the end of a growing buffer, in call order.
 */
#include "core/BinaryWriter.h"

namespace client {

void BinaryWriter::WriteBytes(const void* data, std::size_t count) {
  const auto* const first = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), first, first + count);
}

}  // namespace client
