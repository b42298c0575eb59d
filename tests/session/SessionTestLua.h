// A plain Lua state for the session tests: the four globals the session calls record each call
// as one line in the global table `calls`, and pause_processing() sets the session's pause flag.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

namespace client::testing_support {

class SessionTestLua {
 public:
  SessionTestLua() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    Run(R"lua(
      calls = {}
      local function hex(s)
        return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end))
      end
      function ProcessProtocol(id, payload, flag, simple)
        calls[#calls + 1] = string.format('P %d %s %s %s', id, hex(payload), tostring(flag), tostring(simple))
        if pause_after_id == id then pause_processing() end
        if fail_on_id == id then error('handler failed on ' .. id) end
      end
      function ClearProtocol(id, payload, flag, simple)
        calls[#calls + 1] = string.format('C %d %s %s %s', id, hex(payload), tostring(flag), tostring(simple))
      end
      function SendProtocol_Ping(ms) calls[#calls + 1] = string.format('Ping %.0f', ms) end
      function OnConnectionEvent(code) calls[#calls + 1] = 'E ' .. code end
    )lua");
  }
  ~SessionTestLua() { lua_close(L_); }
  SessionTestLua(const SessionTestLua&) = delete;
  SessionTestLua& operator=(const SessionTestLua&) = delete;

  lua_State* State() const { return L_; }

  void Run(const char* chunk) {
    if (luaL_dostring(L_, chunk) != 0) {
      lastError_ = lua_tostring(L_, -1);
      lua_pop(L_, 1);
    }
  }

  // Takes the recorded calls and empties the record.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    lua_getglobal(L_, "calls");
    const int count = static_cast<int>(lua_objlen(L_, -1));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L_, -1, i);
      out.emplace_back(lua_tostring(L_, -1));
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
    Run("calls = {}");
    return out;
  }

  const std::string& LastError() const { return lastError_; }

 private:
  lua_State* L_;
  std::string lastError_;
};

}  // namespace client::testing_support
