// A plain Lua state for the core services' tests, set as the active state, with helpers that
// make registry references to small Lua callbacks and tell whether a reference was released.
#pragma once

#include <lua.hpp>

#include <string>

#include "core/ActiveLuaState.h"

namespace client::test {

class LuaFixture {
 public:
  LuaFixture() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    Run("fired = {}; watched = setmetatable({}, {__mode = 'v'})");
    ActiveLuaState::Set(L_);
  }
  ~LuaFixture() { Close(); }
  LuaFixture(const LuaFixture&) = delete;
  LuaFixture& operator=(const LuaFixture&) = delete;

  lua_State* L() const { return L_; }

  void Run(const std::string& chunk) const {
    if (luaL_dostring(L_, chunk.c_str()) != 0) {
      lua_pop(L_, 1);
    }
  }

  // A reference to a function whose body is `body`; the function is also kept in a weak table
  // under `watchName`, so Released(watchName) tells whether nothing holds it any more.
  int Ref(const std::string& body, const std::string& watchName) const {
    Run("local f = function() " + body + " end; watched['" + watchName + "'] = f; _pending = f");
    lua_getglobal(L_, "_pending");
    const int ref = luaL_ref(L_, LUA_REGISTRYINDEX);
    Run("_pending = nil");
    return ref;
  }
  // A callback that appends `name` to the Lua list `fired`.
  int Recorder(const std::string& name) const { return Ref("fired[#fired + 1] = '" + name + "'", name); }

  bool Released(const std::string& watchName) const {
    lua_gc(L_, LUA_GCCOLLECT, 0);
    lua_getglobal(L_, "watched");
    lua_getfield(L_, -1, watchName.c_str());
    const bool gone = lua_isnil(L_, -1);
    lua_pop(L_, 2);
    return gone;
  }

  // The names the recorders appended, joined by spaces.
  std::string Fired() const {
    Run("_joined = table.concat(fired, ' ')");
    lua_getglobal(L_, "_joined");
    std::string joined = lua_tostring(L_, -1);
    lua_pop(L_, 1);
    return joined;
  }

  void Close() {
    if (L_ != nullptr) {
      ActiveLuaState::Clear();
      lua_close(L_);
      L_ = nullptr;
    }
  }

 private:
  lua_State* L_;
};

}  // namespace client::test
