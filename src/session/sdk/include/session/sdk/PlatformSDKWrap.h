// The scripts' "PlatformSDK" module: each function checks its arguments and forwards to the SDK
// facade or the shared SDK object. Script callbacks become delegates that own the function's
// registry reference: a one-shot callback lets it go right after its call or when the SDK drops
// it unanswered; the three registered callbacks keep theirs until the next RegisterCallback.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {

inline constexpr ModuleInfo kPlatformSDKModule{"PlatformSDK"};

class PlatformSDKWrap {
 public:
  // Adds the module to the binding (once, before LuaScriptMgr::Bind).
  static void Install();
  static void Register(lua_State* L);
  static std::span<const LuaMethod> Rows();
  // Makes the registration list whole again for a new Lua state.
  static void PrepareRows();
};

}  // namespace client
