/*
 * Exposes engine time, application facts, device facts and packaged resources to Lua as the
 * libraries Time, Application, SystemInfo and Resources. Small free functions fetch one value from
 * the current engine and give a neutral answer when there is none; the LuaGlue templates turn them
 * into C functions that Lua can call, and constant tables pair these with member names. Register
 * hands the tables to LuaScriptMgr::RegisterLib. The engine is looked up again at the moment of a
 * read, so scripts see whichever one is current then.
 */
#include "scripting/EngineServicesWrap.h"

#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/SystemInfo.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/SceneObjectWrap.h"

namespace client {
namespace {

// May return null, so the helpers below test it before use; a script read with no engine would
// otherwise go through a null pointer.
engine::Engine* Current() { return engine::Engine::Current(); }

float TimeNow() { return Current() != nullptr ? Current()->GetTime().TimeSinceStart() : 0.0f; }
float DeltaTime() { return Current() != nullptr ? Current()->GetTime().DeltaTime() : 0.0f; }
float UnscaledDeltaTime() { return Current() != nullptr ? Current()->GetTime().UnscaledDeltaTime() : 0.0f; }
float Realtime() { return Current() != nullptr ? Current()->GetTime().RealtimeSinceStartup() : 0.0f; }
int FrameCount() { return Current() != nullptr ? Current()->GetTime().FrameCount() : 0; }
// Falls back to 1 and not 0, since a script that multiplies by the scale would otherwise see time
// stand still.
float TimeScale() { return Current() != nullptr ? Current()->GetTime().TimeScale() : 1.0f; }
// Without an engine the value is dropped, not kept for later: a script that sets 0.5 then still
// reads 1.
void SetTimeScale(float scale) {
  if (Current() != nullptr) Current()->GetTime().SetTimeScale(scale);
}

// Enumerations cross into Lua as plain integers. Without an engine the answer is 0, which a script
// cannot tell from an enumerator whose value is 0.
int Platform() {
  return Current() != nullptr ? static_cast<int>(Current()->GetApplication().Platform()) : 0;
}
bool IsMobilePlatform() { return Current() != nullptr && Current()->GetApplication().IsMobilePlatform(); }
bool IsPlaying() { return Current() != nullptr && Current()->GetApplication().IsPlaying(); }
std::string PersistentDataPath() {
  return Current() != nullptr ? Current()->GetApplication().PersistentDataPath().string() : "";
}
std::string StreamingAssetsPath() {
  return Current() != nullptr ? Current()->GetApplication().StreamingAssetsPath().string() : "";
}
std::string DataPath() { return Current() != nullptr ? Current()->GetApplication().DataPath().string() : ""; }
std::string TemporaryCachePath() {
  return Current() != nullptr ? Current()->GetApplication().TemporaryCachePath().string() : "";
}
std::string ProductName() { return Current() != nullptr ? Current()->GetApplication().ProductName() : ""; }
std::string Version() { return Current() != nullptr ? Current()->GetApplication().Version() : ""; }
int TargetFrameRate() { return Current() != nullptr ? Current()->GetApplication().TargetFrameRate() : 0; }
void SetTargetFrameRate(int fps) {
  if (Current() != nullptr) Current()->GetApplication().SetTargetFrameRate(fps);
}
int InternetReachability() {
  return Current() != nullptr ? static_cast<int>(Current()->GetApplication().InternetReachability()) : 0;
}

// One device fact; without an engine the headless defaults answer.
template <auto Member>
auto SystemValue() {
  // Static, so the reference below stays valid after this function's first use of it; each
  // instantiation of the template has its own copy.
  static const engine::SystemInfo defaults{};
  const engine::SystemInfo& info = Current() != nullptr ? Current()->GetSystemInfo() : defaults;
  // The plain auto return type drops the reference, so the caller gets a copy of the field and not
  // a reference into the record.
  return info.*Member;
}
// The enumeration has to become an int first, which is why this field has a wrapper while its
// neighbours use SystemValue directly.
int BatteryStatus() { return static_cast<int>(SystemValue<&engine::SystemInfo::batteryStatus>()); }

// A null third entry means that the field has no setter, as for these device facts.
const LuaField kSystemInfoFields[] = {
    {"deviceModel", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::deviceModel>>, nullptr},
    {"deviceName", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::deviceName>>, nullptr},
    {"deviceUniqueIdentifier", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::deviceUniqueIdentifier>>, nullptr},
    {"operatingSystem", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::operatingSystem>>, nullptr},
    {"graphicsDeviceName", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::graphicsDeviceName>>, nullptr},
    {"systemMemorySize", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::systemMemorySize>>, nullptr},
    {"graphicsMemorySize", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::graphicsMemorySize>>, nullptr},
    {"processorCount", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::processorCount>>, nullptr},
    {"batteryLevel", &LuaGlue::StaticGetter<&SystemValue<&engine::SystemInfo::batteryLevel>>, nullptr},
    {"batteryStatus", &LuaGlue::StaticGetter<&BatteryStatus>, nullptr},
};

// timeScale is the one field here that scripts can assign.
const LuaField kTimeFields[] = {
    {"time", &LuaGlue::StaticGetter<&TimeNow>, nullptr},
    {"deltaTime", &LuaGlue::StaticGetter<&DeltaTime>, nullptr},
    {"unscaledDeltaTime", &LuaGlue::StaticGetter<&UnscaledDeltaTime>, nullptr},
    {"realtimeSinceStartup", &LuaGlue::StaticGetter<&Realtime>, nullptr},
    {"frameCount", &LuaGlue::StaticGetter<&FrameCount>, nullptr},
    {"timeScale", &LuaGlue::StaticGetter<&TimeScale>, &LuaGlue::StaticSetter<&SetTimeScale>},
};

const LuaField kApplicationFields[] = {
    {"platform", &LuaGlue::StaticGetter<&Platform>, nullptr},
    {"isMobilePlatform", &LuaGlue::StaticGetter<&IsMobilePlatform>, nullptr},
    {"isPlaying", &LuaGlue::StaticGetter<&IsPlaying>, nullptr},
    {"persistentDataPath", &LuaGlue::StaticGetter<&PersistentDataPath>, nullptr},
    {"streamingAssetsPath", &LuaGlue::StaticGetter<&StreamingAssetsPath>, nullptr},
    {"dataPath", &LuaGlue::StaticGetter<&DataPath>, nullptr},
    {"temporaryCachePath", &LuaGlue::StaticGetter<&TemporaryCachePath>, nullptr},
    {"productName", &LuaGlue::StaticGetter<&ProductName>, nullptr},
    {"version", &LuaGlue::StaticGetter<&Version>, nullptr},
    {"targetFrameRate", &LuaGlue::StaticGetter<&TargetFrameRate>, &LuaGlue::StaticSetter<&SetTargetFrameRate>},
    {"internetReachability", &LuaGlue::StaticGetter<&InternetReachability>, nullptr},
};

// The application's packaged resources: a text asset's text (nil when absent) and a new instance
// of an object template (nil when absent), under the parent when one is given.
std::optional<std::string> LoadText(std::string path) {
  // A missing engine gives the same empty result as a missing asset, so scripts need a single nil
  // test for both.
  if (Current() == nullptr) return std::nullopt;
  return Current()->GetResources().LoadText(path);
}
engine::SceneObject* Instantiate(std::string path, engine::SceneObject* parent) {
  if (Current() == nullptr) return nullptr;
  // Scripts name the parent as a scene object, but the resources want its transform; a null parent
  // becomes a null transform.
  return Current()->GetResources().Instantiate(path, parent != nullptr ? &parent->GetTransform() : nullptr);
}

int ResourcesLoadText(lua_State* L) {
  LuaScriptMgr::CheckArgsCount(L, 1, "Resources.LoadText");
  return LuaGlue::Static<&LoadText>(L);
}
// The parent is optional in Lua but not in the bound function, so a lone argument is padded: with
// "a" on the stack, a nil is pushed and the glue reads the pair "a", nil. Other argument counts go
// to the check, which expects two.
int ResourcesInstantiate(lua_State* L) {
  if (lua_gettop(L) == 1) {
    lua_pushnil(L);
  } else {
    LuaScriptMgr::CheckArgsCount(L, 2, "Resources.Instantiate");
  }
  return LuaGlue::Static<&Instantiate>(L);
}

const LuaMethod kResourcesMethods[] = {
    {"LoadText", &ResourcesLoadText},
    {"Instantiate", &ResourcesInstantiate},
};

}  // namespace

// Resources has methods and no fields, the other three have fields and no methods, hence the empty
// braces.
void EngineServicesWrap::Register(lua_State* L) {
  LuaScriptMgr::RegisterLib(L, "Resources", BoundClasses::Get("Resources"), kResourcesMethods, {}, nullptr);
  LuaScriptMgr::RegisterLib(L, "Time", BoundClasses::Get("Time"), {}, kTimeFields, nullptr);
  LuaScriptMgr::RegisterLib(L, "Application", BoundClasses::Get("Application"), {}, kApplicationFields, nullptr);
  LuaScriptMgr::RegisterLib(L, "SystemInfo", BoundClasses::Get("SystemInfo"), {}, kSystemInfoFields, nullptr);
}

}  // namespace client
