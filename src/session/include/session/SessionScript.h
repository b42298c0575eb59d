// The four Lua functions the game session calls, as one small interface: every call of the session
// into the scripts goes through here.
#pragma once

#include <cstdint>
#include <span>

namespace client {

class SessionScript {
 public:
  virtual ~SessionScript() = default;
  // "ProcessProtocol"(id, payload, false, isSimple)
  virtual void ProcessProtocol(std::int32_t id, std::span<const std::uint8_t> payload, bool isSimple) = 0;
  // "ClearProtocol"(id, payload, false, false)
  virtual void ClearProtocol(std::int32_t id, std::span<const std::uint8_t> payload) = 0;
  // "SendProtocol_Ping"(milliseconds since 1970 UTC)
  virtual void SendProtocolPing(double utcMilliseconds) = 0;
  // "OnConnectionEvent"(code): 1 connected, 2 disconnected, 5 connect failed
  virtual void OnConnectionEvent(std::int32_t code) = 0;
};

}  // namespace client
