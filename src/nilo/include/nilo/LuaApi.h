// The Lua 5.1 C API as the whole client sees it: LuaJIT 2.1 or PUC Lua 5.1, chosen by the build.
#pragma once

#include <lua.hpp>

namespace nilo {

// True when the state runs on LuaJIT (its own `bit` module, its own allocator rules).
inline constexpr bool kLuaIsJit = NILO_LUA_IS_JIT != 0;

}  // namespace nilo
