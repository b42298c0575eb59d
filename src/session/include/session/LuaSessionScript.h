// The session's Lua calls over the raw Lua C API: each global is looked up at the moment of the
// call, skipped when nil or when no Lua state is open, called in protected mode, and a Lua error is
// logged; the stack is left as it was.
#pragma once

#include <functional>

#include "session/SessionScript.h"

struct lua_State;

namespace client {

class LuaSessionScript final : public SessionScript {
 public:
  using StateSource = std::function<lua_State*()>;

  // By default the state of the Lua state owner (client::ActiveLuaState).
  LuaSessionScript();
  explicit LuaSessionScript(StateSource source);

  void ProcessProtocol(std::int32_t id, std::span<const std::uint8_t> payload, bool isSimple) override;
  void ClearProtocol(std::int32_t id, std::span<const std::uint8_t> payload) override;
  void SendProtocolPing(double utcMilliseconds) override;
  void OnConnectionEvent(std::int32_t code) override;

 private:
  // pushArguments pushes the arguments and answers how many it pushed.
  void CallGlobal(const char* name, const std::function<int(lua_State*)>& pushArguments) const;

  StateSource source_;
};

}  // namespace client
