// The scripts' GameUtil functions of the application, the notice, local notifications, the
// asset-path table, the clocks, the login-side lists, the custom pictures and the user language:
// binder rows over the start-up component.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class LoginGameUtil {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
