// The sample game's own protocol between its scripts and the sample game server: one id per
// message and a little-endian payload of int32, float32, double and length-prefixed strings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

enum class SampleProtocolId : std::int32_t {
  C2S_Login = 1001,        // string userName
  S2C_LoginResult = 1002,  // int32 result (0 ok), int32 roleId, string greeting
  C2S_RoleMove = 1003,     // int32 mapId, float x, float z
  S2C_RoleMove = 1004,     // int32 roleId, int32 mapId, float x, float z
  C2S_Ping = 1005,         // double client milliseconds
  S2C_Pong = 1006,         // double client milliseconds (echoed), double server milliseconds
  C2S_Echo = 1007,         // any bytes; for load runs
  S2C_Echo = 1008,         // the same bytes back
};

// Builds a payload in the scripts' layout.
class PayloadWriter {
 public:
  PayloadWriter& Int32(std::int32_t value);
  PayloadWriter& Float(float value);
  PayloadWriter& Double(double value);
  // int32 byte count, then the bytes.
  PayloadWriter& String(std::string_view value);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void Append(const void* data, std::size_t size);
  std::vector<std::uint8_t> bytes_;
};

// Reads a payload in the scripts' layout; every read past the end answers nothing.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::optional<std::int32_t> Int32();
  std::optional<float> Float();
  std::optional<double> Double();
  std::optional<std::string> String();
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  bool Take(void* out, std::size_t size);
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace gameserver
