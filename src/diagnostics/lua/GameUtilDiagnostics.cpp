/*
 * Builds the table of diagnostics functions that Lua scripts call through the GameUtil module.
 * Each handler reads its arguments from a ModuleCall, asks an engine or client subsystem, and
 * pushes its result, if it has one, on the Lua stack. A ModuleFunction constant ties the handler
 * to its Lua name, accepted argument signatures and result count, and kRows collects those
 * constants for Rows() to hand out. Handlers registered with "*" receive calls unchecked, so those
 * that depend on their arguments test them first. The handlers keep no state of their own: what
 * they change lives in the subsystems they call.
 */
#include "diagnostics/GameUtilDiagnostics.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "camera/input/InputManager.h"
#include "core/ActiveLuaState.h"
#include "core/CLogFile.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "diagnostics/Algorithms.h"
#include "diagnostics/CDebugUIMan.h"
#include "diagnostics/GCMonitor.h"
#include "engine/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "entity/Behaviors.h"
#include "fx/post/GFXConfig.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "world/ScenesManager.h"

namespace client {
namespace {

// Passes the length along with the bytes, so a text holding a zero byte reaches Lua whole.
void PushText(lua_State* L, const std::string& text) { LuaDLL::lua_pushlstring(L, text.data(), text.size()); }

// The three tuning switches raise a Lua error on a bad call instead of logging: the console that
// calls them shows the error at once.
[[noreturn]] void RaiseNiloDebugerError(lua_State* L) {
  // Control leaves through Lua's error unwinding, which may skip C++ destructors. The callers
  // therefore test their arguments before they create any object that needs destroying.
  luaL_error(L, "invalid arguments to method: Common.NiloDebuger");
  // Keeps the [[noreturn]] promise for the compiler, which sees luaL_error as a function returning
  // int.
  std::abort();  // luaL_error does not return
}

// Compares the exact Lua type, without Lua's usual conversions: for LUA_TNUMBER the string "3" is
// refused although Lua could read it as a number. The type is looked at only when exactly one
// argument came.
bool IsSingle(lua_State* L, const ModuleCall& call, int luaType) {
  return call.Count() == 1 && LuaDLL::lua_type(L, 1) == luaType;
}

// ---- log views and debug output ----

void ShowGameLogs(lua_State* L, const ModuleCall& call) {
  // The row accepts any call, so count and first type are tested here before call.Int(1) reads the
  // number. The second and third arguments go on as plain objects, with no type test at this
  // point.
  if (call.Count() != 3 || LuaDLL::lua_type(L, 1) != LUA_TNUMBER) {
    NiloDebuger::LogError("ShowGameLogs: must have 3 params");
    return;
  }
  CLogFile::ShowGameLogs4Debug(call.Int(1), call.Object(2), call.Object(3));
}

// Scripts choose only the two end points; the colour is fixed to opaque red.
void DrawLine(lua_State*, const ModuleCall& call) {
  NiloDebuger::DrawLine(call.Vector(1), call.Vector(2), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

// Ticks: 100-nanosecond units since 1 January of the year 1, on the local clock.
std::int64_t LocalTicksNow() {
  // The tick count at 1 January 1970, where the system clock starts counting. Adding it moves the
  // origin back to the year 1.
  constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Nanoseconds divided by 100 give ticks, so one second is 10,000,000 ticks. The division comes
  // after the cast to nanoseconds, which keeps the fraction of a second that the time_t above
  // drops.
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
  // tm_gmtoff is the local offset from UTC in seconds, daylight saving included. At UTC+8 it is
  // 28800, which adds 288,000,000,000 ticks.
  return kTicksAtUnixEpoch + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000;
}

// The script's string is the format itself: "{0}" in it is replaced by the tick count.
void PrintCurrentTime(lua_State*, const ModuleCall& call) {
  NiloDebuger::LogWarningFormat(call.String(1), LocalTicksNow());
}

// Three decimals per channel: (0.5, 0.25, 0, 1) becomes "RGBA(0.500, 0.250, 0.000, 1.000)".
std::string ColourText(const glm::vec4& c) {
  return NiloText::FormatLocal("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", c.r, c.g, c.b, c.a);
}

// The switch has no default, so a compiler can warn when a new fog mode is left out. The return
// after it covers a value outside the enumeration.
const char* FogModeName(engine::FogMode mode) {
  switch (mode) {
    case engine::FogMode::Linear: return "Linear";
    case engine::FogMode::Exponential: return "Exponential";
    case engine::FogMode::ExponentialSquared: return "ExponentialSquared";
  }
  return "Unknown";
}

// "fog", matched with its exact case, is the one kind known here; another kind logs a warning that
// names it.
void ShowGameInfo(lua_State*, const ModuleCall& call) {
  const std::string kind = call.String(1);
  if (kind != "fog") {
    NiloDebuger::LogWarningFormat("Undefined Info type - {0}", kind);
    return;
  }
  using engine::RenderSettings;
  // The lines are gathered into one text and logged once, so other log messages cannot fall
  // between them. The last line carries no line break.
  std::string text;
  text += NiloText::FormatLocal("fog: {0}\n", RenderSettings::fog ? "True" : "False");
  text += "fogColor: " + ColourText(RenderSettings::fogColor) + "\n";
  text += NiloText::FormatLocal("fogMode: {0}\n", FogModeName(RenderSettings::fogMode));
  text += NiloText::FormatLocal("fogStartDistance: {0}\n", RenderSettings::fogStartDistance);
  text += NiloText::FormatLocal("fogEndDistance: {0}\n", RenderSettings::fogEndDistance);
  text += "ambientSkyColor: " + ColourText(RenderSettings::ambientSkyColor) + "\n";
  text += "ambientEquatorColor: " + ColourText(RenderSettings::ambientEquatorColor) + "\n";
  text += "ambientGroundColor: " + ColourText(RenderSettings::ambientGroundColor) + "\n";
  text += NiloText::FormatLocal("ambientIntensity: {0}", RenderSettings::ambientIntensity);
  NiloDebuger::LogWarning(text);
}

// ---- the Lua memory file ----

// The folder is the engine's data path without its last 6 characters (the project folder on a
// desktop). Anywhere else that folder may not be ours, so nothing is written unless it exists.
void LuaMemory(lua_State*, const ModuleCall& call) {
  // Copied before any file work; the script supplies the complete content of the file, which is
  // written unchanged.
  const std::string text = call.String(1);
  const engine::Engine* const engine = engine::Engine::Current();
  if (engine == nullptr) {
    NiloDebuger::LogError("LuaMemory: no engine, nothing written");
    return;
  }
  const std::string dataPath = engine->GetApplication().DataPath().string();
  // Dropping 6 characters removes a final "Assets" and keeps the separator: "/work/game/Assets"
  // gives "/work/game/". A path of 6 characters or fewer gives an empty folder, which the test
  // below refuses.
  const std::filesystem::path folder = dataPath.size() >= 6 ? dataPath.substr(0, dataPath.size() - 6) : std::string();
  std::error_code error;
  // The overload taking an error code reports a failed lookup as false instead of throwing an
  // exception through the Lua call.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    NiloDebuger::LogErrorFormat("LuaMemory: the folder \"{0}\" does not exist, nothing written", folder.string());
    return;
  }
  // Both names are in the same folder, so the final rename stays within one file system and need
  // not copy.
  const std::filesystem::path file = folder / "Logs" / "LuaMemory.csv";
  const std::filesystem::path temporary = folder / "Logs" / "LuaMemory.csv.tmp";
  std::filesystem::create_directories(file.parent_path(), error);
  {
    // Binary mode keeps the script's line ends as they are. If the Logs folder could not be
    // created, the open fails here and the test after close() reports it.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Tested after close(), because buffered bytes may reach the disk only then; a full disk can
    // show up as late as that.
    if (!out) {
      std::filesystem::remove(temporary, error);
      NiloDebuger::LogErrorFormat("LuaMemory: cannot write \"{0}\"", file.string());
      return;
    }
  }
  // Replacing by a rename keeps the previous file whole when the write fails.
  std::filesystem::rename(temporary, file, error);
  // rename clears the code on success, so a value left by an earlier call cannot trigger this
  // branch.
  if (error) {
    std::filesystem::remove(temporary, error);
    NiloDebuger::LogErrorFormat("LuaMemory: cannot write \"{0}\"", file.string());
  }
}

// ---- fixed answers and switches that do nothing ----

void AnswerFalse(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, false); }
// Lets scripts call a function that has no effect in this client: it reads no argument and pushes
// no result.
void DoNothing(lua_State*, const ModuleCall&) {}

// ---- memory figures ----

void LogMemoryInfo(lua_State*, const ModuleCall& call) { Util::PrintCurrentMemoryInfo(call.String(1)); }

// Pushed as a double, which holds whole numbers exactly up to 2^53, far above a realistic heap
// size in bytes.
void GetCSharpUsedMemoryCount(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushnumber(L, static_cast<double>(Util::GetUsedHeapSize()));
}

// Only a real boolean is taken. Lua counts 0 as true, so without the type test MonitorGC(0) would
// switch monitoring on.
void MonitorGC(lua_State* L, const ModuleCall& call) {
  if (!IsSingle(L, call, LUA_TBOOLEAN)) RaiseNiloDebugerError(L);
  GCMonitor::Monitor(L, LuaDLL::lua_toboolean(L, 1) != 0);
}

// Measured at the moment of the call and formatted like the figure recorded at a collection, so a
// script can set the two texts side by side.
void GetCLRMemUseStringCur(lua_State* L, const ModuleCall&) {
  PushText(L, Algorithms::Uint64ToCapacityFormat(GCMonitor::MemoryInUse()));
}

// Answers nil until a first collection has been observed, which keeps "nothing recorded" apart
// from a real figure. Both branches push exactly one value, as the row declares.
void GetCLRMemUseStringOnLastGC(lua_State* L, const ModuleCall&) {
  if (GCMonitor::_CLRMemOnLastGc.has_value()) {
    PushText(L, *GCMonitor::_CLRMemOnLastGc);
  } else {
    LuaDLL::lua_pushnil(L);
  }
}

// The total survives switching monitoring off. A sentinel still alive at that moment is counted
// when it is collected, so the number can rise once more afterwards.
void GetCLRMemGCCount(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, GCMonitor::_GCCount); }

// Asks for the instance first, so the query does not create a script manager; without one the size
// is 0.
void GetRegistryTableSize(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushinteger(L, LuaScriptMgr::HasInstance() ? LuaScriptMgr::Instance().GetRegistryTableSize() : 0);
}

// The manager does the printing and its return value goes back to the script; 0 also stands for no
// manager.
void PrintRegistryTable(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushinteger(L, LuaScriptMgr::HasInstance() ? LuaScriptMgr::Instance().PrintRegistryTable() : 0);
}

// ---- log level and engine tuning ----

void GetLogLevel(lua_State* L, const ModuleCall&) {
  // The level travels as its enumeration number, so a script can save it and hand it back to
  // SetLogLevel.
  LuaDLL::lua_pushinteger(L, static_cast<lua_Integer>(NiloDebuger::GameLogLevel()));
}

void SetLogLevel(lua_State* L, const ModuleCall& call) {
  if (!IsSingle(L, call, LUA_TNUMBER)) RaiseNiloDebugerError(L);
  NiloDebuger::SetGameLogLevel(static_cast<LogLevel>(call.Int(1)));
}

void ChangeMasterTextureLimit(lua_State* L, const ModuleCall& call) {
  if (!IsSingle(L, call, LUA_TNUMBER)) RaiseNiloDebugerError(L);
  const std::int32_t limit = call.Int(1);
  // Negative limits become 0, and others are stored as given: -2 gives 0, 3 gives 3.
  // GetMasterTextureLimit then answers the stored value, not the requested one.
  engine::QualitySettings::masterTextureLimit = limit < 0 ? 0 : limit;
}

void GetMasterTextureLimit(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushinteger(L, engine::QualitySettings::masterTextureLimit);
}

void GetSceneQuality(lua_State* L, const ModuleCall&) {
  // A query makes no manager: without one the scene quality is the lowest.
  LuaDLL::lua_pushinteger(L, ScenesManager::HasInstance() ? ScenesManager::Instance()->GetSceneQuality() : 0);
}

void GetFxLODLevel(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushinteger(L, static_cast<lua_Integer>(GFXConfig::Instance().GetFxLODLevel()));
}

void IsEnableBloomHD(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushboolean(L, GFXConfig::Instance().IsEnableBloomHD);
}

void GetScreenCurrentResolution(lua_State* L, const ModuleCall&) {
  engine::Engine* const engine = engine::Engine::Current();
  if (engine == nullptr) {
    // Keeps the width*height form, as in "1920*1080", so a script that splits the text at "*"
    // still finds two numbers.
    PushText(L, "0*0");
    return;
  }
  const engine::SystemInfo& info = engine->GetSystemInfo();
  PushText(L, std::to_string(info.screenWidth) + "*" + std::to_string(info.screenHeight));
}

void EnableCmdsInputMode(lua_State*, const ModuleCall& call) { InputManager::Instance().IsInCmdsInputting = call.Bool(1); }

// One static value that is not tied to a single object; it is stored as given.
void SetRotationLerpFactor(lua_State*, const ModuleCall& call) { Behavior::RotationLerpFactor = call.Float(1); }

// ---- the labels ----

// Both take any call and answer a wrong one with their own message: the scripts' developers
// know these two texts, not the module's parameter error.
void EnableFpsPingDisplay(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TBOOLEAN) {
    NiloDebuger::LogError("EnableFPSDisplay: must have 1 params");
    return;
  }
  // The instance may be null; the request is then dropped without a message and is not kept for
  // later.
  if (CDebugUIMan* man = CDebugUIMan::Instance()) man->EnableDisplay(call.Bool(1));
}

void UpdatePingDisplay(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TNUMBER) {
    NiloDebuger::LogError("UpdatePing: must have 1 params");
    return;
  }
  if (CDebugUIMan* man = CDebugUIMan::Instance()) man->UpdatePing(call.Float(1));
}

// "*" rows take any call without a test; the ones declaring a result always push it.
constexpr ModuleFunction kShowGameLogs{"ShowGameLogs", {"*"}, "", 0, &ShowGameLogs};
constexpr ModuleFunction kEnableFpsPingDisplay{"EnableFpsPingDisplay", {"*"}, "", 0, &EnableFpsPingDisplay};
constexpr ModuleFunction kUpdatePingDisplay{"UpdatePingDisplay", {"*"}, "", 0, &UpdatePingDisplay};
// "vv" stands for the two vectors the handler reads. With a signature given, the handler itself
// needs no argument test.
constexpr ModuleFunction kDrawLine{"DrawLine", {"vv"}, "", 0, &DrawLine};
constexpr ModuleFunction kPrintCurrentTime{"PrintCurrentTime", {"s"}, "", 0, &PrintCurrentTime};
constexpr ModuleFunction kShowGameInfo{"ShowGameInfo", {"s"}, "", 0, &ShowGameInfo};
constexpr ModuleFunction kLuaMemory{"LuaMemory", {"s"}, "", 0, &LuaMemory};
constexpr ModuleFunction kDebugKey{"DebugKey", {"*"}, "f", 1, &AnswerFalse};
constexpr ModuleFunction kClearLogOutput{"ClearLogOutput", {"*"}, "", 0, &DoNothing};
constexpr ModuleFunction kLogMemoryInfo{"LogMemoryInfo", {"s"}, "", 0, &LogMemoryInfo};
// The empty signature means a call without arguments, unlike "*", which lets anything through.
constexpr ModuleFunction kGetCSharpUsedMemoryCount{"GetCSharpUsedMemoryCount", {""}, "0", 1, &GetCSharpUsedMemoryCount};
constexpr ModuleFunction kSetResLoadDelay{"SetResLoadDelay", {"*"}, "", 0, &DoNothing};
constexpr ModuleFunction kGetLogLevel{"GetLogLevel", {"*"}, "0", 1, &GetLogLevel};
constexpr ModuleFunction kSetLogLevel{"SetLogLevel", {"*"}, "", 0, &SetLogLevel};
// Must stay "*": a wrong call has to reach the handler, which raises the Lua error itself. The
// same holds for SetLogLevel and ChangeMasterTextureLimit.
constexpr ModuleFunction kMonitorGC{"MonitorGC", {"*"}, "", 0, &MonitorGC};
constexpr ModuleFunction kGetCLRMemUseStringCur{"GetCLRMemUseStringCur", {"*"}, "e", 1, &GetCLRMemUseStringCur};
constexpr ModuleFunction kGetCLRMemUseStringOnLastGC{"GetCLRMemUseStringOnLastGC", {"*"}, "n", 1,
                                                     &GetCLRMemUseStringOnLastGC};
constexpr ModuleFunction kGetCLRMemGCCount{"GetCLRMemGCCount", {"*"}, "0", 1, &GetCLRMemGCCount};
constexpr ModuleFunction kGetRegistryTableSize{"GetRegistryTableSize", {"*"}, "0", 1, &GetRegistryTableSize};
constexpr ModuleFunction kPrintRegistryTable{"PrintRegistryTable", {"*"}, "0", 1, &PrintRegistryTable};
constexpr ModuleFunction kGetSceneQuality{"GetSceneQuality", {"*"}, "0", 1, &GetSceneQuality};
constexpr ModuleFunction kGetFxLODLevel{"GetFxLODLevel", {"*"}, "0", 1, &GetFxLODLevel};
constexpr ModuleFunction kGetScreenCurrentResolution{"GetScreenCurrentResolution", {"*"}, "e", 1,
                                                     &GetScreenCurrentResolution};
constexpr ModuleFunction kIsEnableBloomHD{"IsEnableBloomHD", {"*"}, "f", 1, &IsEnableBloomHD};
constexpr ModuleFunction kGetMasterTextureLimit{"GetMasterTextureLimit", {"*"}, "0", 1, &GetMasterTextureLimit};
constexpr ModuleFunction kEnableCmdsInputMode{"EnableCmdsInputMode", {"b"}, "", 0, &EnableCmdsInputMode};
constexpr ModuleFunction kSetRotationLerpFactor{"SetRotationLerpFactor", {"f"}, "", 0, &SetRotationLerpFactor};
// Shares its handler with DebugKey, so it answers false whatever is passed.
constexpr ModuleFunction kGetDevelopMode{"GetDevelopMode", {"*"}, "f", 1, &AnswerFalse};
constexpr ModuleFunction kChangeMasterTextureLimit{"ChangeMasterTextureLimit", {"*"}, "", 0, &ChangeMasterTextureLimit};

// A constant above reaches the scripts only through its row here, so a new function needs both.
// The constants are template arguments, which is why they must be constexpr.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kShowGameLogs>(),
    ModuleBinder::Row<kGameUtilModule, kEnableFpsPingDisplay>(),
    ModuleBinder::Row<kGameUtilModule, kUpdatePingDisplay>(),
    ModuleBinder::Row<kGameUtilModule, kDrawLine>(),
    ModuleBinder::Row<kGameUtilModule, kPrintCurrentTime>(),
    ModuleBinder::Row<kGameUtilModule, kShowGameInfo>(),
    ModuleBinder::Row<kGameUtilModule, kLuaMemory>(),
    ModuleBinder::Row<kGameUtilModule, kDebugKey>(),
    ModuleBinder::Row<kGameUtilModule, kClearLogOutput>(),
    ModuleBinder::Row<kGameUtilModule, kLogMemoryInfo>(),
    ModuleBinder::Row<kGameUtilModule, kGetCSharpUsedMemoryCount>(),
    ModuleBinder::Row<kGameUtilModule, kSetResLoadDelay>(),
    ModuleBinder::Row<kGameUtilModule, kGetLogLevel>(),
    ModuleBinder::Row<kGameUtilModule, kSetLogLevel>(),
    ModuleBinder::Row<kGameUtilModule, kMonitorGC>(),
    ModuleBinder::Row<kGameUtilModule, kGetCLRMemUseStringCur>(),
    ModuleBinder::Row<kGameUtilModule, kGetCLRMemUseStringOnLastGC>(),
    ModuleBinder::Row<kGameUtilModule, kGetCLRMemGCCount>(),
    ModuleBinder::Row<kGameUtilModule, kGetRegistryTableSize>(),
    ModuleBinder::Row<kGameUtilModule, kPrintRegistryTable>(),
    ModuleBinder::Row<kGameUtilModule, kGetSceneQuality>(),
    ModuleBinder::Row<kGameUtilModule, kGetFxLODLevel>(),
    ModuleBinder::Row<kGameUtilModule, kGetScreenCurrentResolution>(),
    ModuleBinder::Row<kGameUtilModule, kIsEnableBloomHD>(),
    ModuleBinder::Row<kGameUtilModule, kGetMasterTextureLimit>(),
    ModuleBinder::Row<kGameUtilModule, kEnableCmdsInputMode>(),
    ModuleBinder::Row<kGameUtilModule, kSetRotationLerpFactor>(),
    ModuleBinder::Row<kGameUtilModule, kGetDevelopMode>(),
    ModuleBinder::Row<kGameUtilModule, kChangeMasterTextureLimit>(),
};

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it without
// copying.
std::span<const LuaMethod> GameUtilDiagnostics::Rows() { return kRows; }

}  // namespace client
