// A small module's registration list: its rows until the first registration takes them, so that
// the module is registered once per process (a program that opens another Lua state prepares
// the list again).
#pragma once

#include <span>
#include <string_view>

#include "scripting/LuaScriptMgr.h"

namespace client {

class ModuleRows {
 public:
  constexpr explicit ModuleRows(std::span<const LuaMethod> rows) : rows_(rows) {}

  // Registers the rows as the global table libName and drops the list; false (logged) when the
  // list is already gone.
  bool Register(lua_State* L, std::string_view libName);
  bool Present() const { return present_; }
  void Prepare() { present_ = true; }

 private:
  std::span<const LuaMethod> rows_;
  bool present_ = true;
};

}  // namespace client
