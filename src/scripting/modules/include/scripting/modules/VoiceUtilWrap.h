// The VoiceUtil Lua module: the scripts' voice-message interface. The client has no voice back
// end, so the voice mode is always None and every function gives a fixed answer; only the
// voice-file test looks at the disk.
#pragma once

#include <filesystem>
#include <span>

#include "scripting/LuaScriptMgr.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {

inline constexpr ModuleInfo kVoiceUtilModule{"VoiceUtilWrap"};

class VoiceUtilWrap {
 public:
  // The voice manager's voice directory, where OffLine_IsVoiceFileExist looks.
  static void SetVoiceDir(std::filesystem::path directory);
  // The voice manager's mode, asked by GetVoiceMode; None (0) while none is installed.
  static void SetVoiceModeQuery(int (*query)());

  static std::span<const LuaMethod> Rows();
  // Registers the global table "VoiceUtil" (once; see ModuleRows).
  static void Register(lua_State* L);
  static void PrepareRows();
};

}  // namespace client
