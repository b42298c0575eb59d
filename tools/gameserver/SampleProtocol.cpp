/*
 * Encodes and decodes message payloads as packed little-endian fields without padding or type
 * tags. PayloadWriter appends to a vector it owns, while PayloadReader walks a span it does not
 * own, moving at_ forward after each successful read. Because nothing in the bytes names a type,
 * fields must be read in the order they were written.
 */
#include "gameserver/SampleProtocol.h"

#include <bit>
#include <cstring>

namespace gameserver {

static_assert(std::endian::native == std::endian::little, "the payload codec copies little-endian values");

void PayloadWriter::Append(const void* data, const std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + size);
}

PayloadWriter& PayloadWriter::Int32(const std::int32_t value) {
  Append(&value, sizeof value);
  return *this;
}

PayloadWriter& PayloadWriter::Float(const float value) {
  Append(&value, sizeof value);
  return *this;
}

PayloadWriter& PayloadWriter::Double(const double value) {
  Append(&value, sizeof value);
  return *this;
}

// String("ab") gives six bytes: 2, 0, 0, 0 and the two characters. No terminator is added.
PayloadWriter& PayloadWriter::String(const std::string_view value) {
  Int32(static_cast<std::int32_t>(value.size()));
  Append(value.data(), value.size());
  return *this;
}

bool PayloadReader::Take(void* out, const std::size_t size) {
  // Compares with what is left instead of adding to at_, so a large size cannot wrap around. A
  // failed read leaves at_ and the output untouched.
  if (bytes_.size() - at_ < size) return false;
  std::memcpy(out, bytes_.data() + at_, size);
  at_ += size;
  return true;
}

std::optional<std::int32_t> PayloadReader::Int32() {
  std::int32_t value = 0;
  if (!Take(&value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<float> PayloadReader::Float() {
  float value = 0;
  if (!Take(&value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<double> PayloadReader::Double() {
  double value = 0;
  if (!Take(&value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::string> PayloadReader::String() {
  // The length is consumed before the text is checked, so a failure must put at_ back. A length of
  // 5 followed by two bytes answers nothing and leaves the reader before the length.
  const std::size_t mark = at_;
  const std::optional<std::int32_t> size = Int32();
  if (!size || *size < 0 || bytes_.size() - at_ < static_cast<std::size_t>(*size)) {
    at_ = mark;
    return std::nullopt;
  }
  std::string value(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(*size));
  at_ += static_cast<std::size_t>(*size);
  return value;
}

}  // namespace gameserver
