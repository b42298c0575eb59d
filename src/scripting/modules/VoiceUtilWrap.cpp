/*
 * Answers the scripts' voice calls from a table of rows: each ModuleFunction constant pairs a Lua
 * name with a handler, kRows binds those constants to the module, and the one ModuleRows list made
 * from kRows does the registering. Fixed and Zero push constants, while the mode query and the
 * file test read two function-local statics that SetVoiceModeQuery and SetVoiceDir fill. The
 * handlers read these at call time, so they may be set before or after Register.
 */
#include "scripting/modules/VoiceUtilWrap.h"

#include <string>
#include <system_error>

#include "luadll/LuaDLL.h"
#include "scripting/gameutil/ModuleRows.h"

namespace client {
namespace {

// Empty until SetVoiceDir is called, and IsVoiceFileExist then answers false for every name.
std::filesystem::path& VoiceDir() {
  static std::filesystem::path directory;
  return directory;
}

// The answer is a template argument, so each instantiation is a plain function whose address can
// stand in a constexpr row. The call's arguments are ignored.
template <bool Answer>
void Fixed(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushboolean(L, Answer ? 1 : 0);
}

void Zero(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, 0); }

// Returns a reference to the stored pointer, so SetVoiceModeQuery can assign through the call.
int (*&VoiceModeQuery())() {
  static int (*query)() = nullptr;
  return query;
}

void GetVoiceMode(lua_State* L, const ModuleCall&) {
  // The first pair of parentheses fetches the pointer and the second runs the query.
  LuaDLL::lua_pushinteger(L, VoiceModeQuery() != nullptr ? VoiceModeQuery()() : 0);
}

// The voice mode never changes: there is no voice module to switch to.
void SwitchToVoiceMode(lua_State* L, const ModuleCall& call) {
  (void)call.Number(1);
  LuaDLL::lua_pushboolean(L, 0);
}

// Only a plain file name inside the voice directory is looked up: a name that climbs out of it
// or names an absolute path answers false.
void IsVoiceFileExist(lua_State* L, const ModuleCall& call) {
  const std::filesystem::path name(call.String(1));
  // Appending an absolute path would replace the directory altogether, and appending to an empty
  // directory would search the working directory, so both cases are refused here.
  bool plain = !name.empty() && name.is_relative() && !VoiceDir().empty();
  // Whole parts are compared: "a..b" passes, while "x/../y" is refused even though it would stay
  // inside the directory. A name with a subfolder, such as "x/y", passes too.
  for (const std::filesystem::path& part : name) {
    if (part == "..") {
      plain = false;
    }
  }
  std::error_code error;
  // A refused name never reaches the disk. The error overload does not throw, so a missing or
  // unreadable file simply counts as false, as does a directory.
  const bool exists = plain && std::filesystem::is_regular_file(VoiceDir() / name, error);
  LuaDLL::lua_pushboolean(L, exists ? 1 : 0);
}

// Each function needs a named constant of its own because Row takes it as a template argument.
constexpr ModuleFunction kIsVoiceEnabled{"IsVoiceEnabled", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kIsMicrophoneAvailable{"IsMicrophoneAvailable", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kGetVoiceMode{"GetVoiceMode", {"*"}, "0", 1, &GetVoiceMode};
constexpr ModuleFunction kSwitchToVoiceMode{"SwitchToVoiceMode", {"n"}, "f", 1, &SwitchToVoiceMode};
constexpr ModuleFunction kIsVoiceFileExist{"OffLine_IsVoiceFileExist", {"s"}, "f", 1, &IsVoiceFileExist};
constexpr ModuleFunction kOffLineSeconds{"OffLine_GetVoiceFileSeconds", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kOffLineStartRecording{"OffLine_StartRecording", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kOffLineStopRecording{"OffLine_StopRecording", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kOffLineUploadFile{"OffLine_UploadFile", {"*"}, "f", 1, &Fixed<false>};
// Answers true as the scripts expect, without downloading anything (and without logging that
// it did).
constexpr ModuleFunction kOffLineDownloadFile{"OffLine_DownloadFile", {"*"}, "t", 1, &Fixed<true>};
constexpr ModuleFunction kOffLinePlayRecordedFile{"OffLine_PlayRecordedFile", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kOffLineStopPlayFile{"OffLine_StopPlayFile", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kTranslationStartRecording{"Translation_StartRecording", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kTranslationStopRecording{"Translation_StopRecording", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kTranslationSpeechToText{"Translation_SpeechToText", {"*"}, "f", 1, &Fixed<false>};
// A number, where OffLine_GetVoiceFileSeconds pushes false: Lua treats 0 as true in a condition,
// so the two answers are not interchangeable.
constexpr ModuleFunction kTranslationSeconds{"Translation_GetVoiceFileSeconds", {"*"}, "0", 1, &Zero};
constexpr ModuleFunction kTranslationDownloadFile{"Translation_DownloadFile", {"*"}, "t", 1, &Fixed<true>};
constexpr ModuleFunction kTranslationPlayRecordedFile{"Translation_PlayRecordedFile", {"*"}, "f", 1, &Fixed<false>};
constexpr ModuleFunction kTranslationStopPlayFile{"Translation_StopPlayFile", {"*"}, "f", 1, &Fixed<false>};

// A constant declared above reaches Lua only through its entry here.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kVoiceUtilModule, kIsVoiceEnabled>(),
    ModuleBinder::Row<kVoiceUtilModule, kIsMicrophoneAvailable>(),
    ModuleBinder::Row<kVoiceUtilModule, kGetVoiceMode>(),
    ModuleBinder::Row<kVoiceUtilModule, kSwitchToVoiceMode>(),
    ModuleBinder::Row<kVoiceUtilModule, kIsVoiceFileExist>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLineSeconds>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLineStartRecording>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLineStopRecording>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLineUploadFile>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLineDownloadFile>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLinePlayRecordedFile>(),
    ModuleBinder::Row<kVoiceUtilModule, kOffLineStopPlayFile>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationStartRecording>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationStopRecording>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationSpeechToText>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationSeconds>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationDownloadFile>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationPlayRecordedFile>(),
    ModuleBinder::Row<kVoiceUtilModule, kTranslationStopPlayFile>(),
};

// Built on the first Register or PrepareRows; both work on this same list.
ModuleRows& List() {
  static ModuleRows rows(kRows);
  return rows;
}

}  // namespace

void VoiceUtilWrap::SetVoiceDir(std::filesystem::path directory) { VoiceDir() = std::move(directory); }
// Views a static array, so the span stays valid for the whole run.
std::span<const LuaMethod> VoiceUtilWrap::Rows() { return kRows; }
// Passing null brings back the fixed 0.
void VoiceUtilWrap::SetVoiceModeQuery(int (*query)()) { VoiceModeQuery() = query; }
void VoiceUtilWrap::Register(lua_State* L) { List().Register(L, "VoiceUtil"); }
void VoiceUtilWrap::PrepareRows() { List().Prepare(); }

}  // namespace client
