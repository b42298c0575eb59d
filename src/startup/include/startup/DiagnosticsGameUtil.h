// The scripts' memory census function: it reads the start-up component's document folder and
// timer lists, so it lives beside it.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class DiagnosticsGameUtil {
 public:
  static std::span<const LuaMethod> Rows();
  // Writes the census file of `kind` (0 to 3) into the document folder under the name of the
  // local time; any other kind writes nothing. A census that cannot be written is logged.
  static void DumpMemory(int kind);
};

}  // namespace client
