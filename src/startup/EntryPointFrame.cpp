// EntryPoint: the per-frame and late ticks that pull every manager in a fixed order, the staggered
// background loop, pause, low memory and quit.
#include <curl/curl.h>

#include "camera/CCamCtrlMan.h"
#include "camera/input/InputManager.h"
#include "assets/ResCacheMan.h"
#include "assets/TimedPoolManager.h"
#include "core/CLogFile.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "startup/EntryPoint.h"
#include "update/Patcher.h"
#include "startup/StartupTrace.h"
#include "diagnostics/CDebugUIMan.h"
#include "engine/Engine.h"
#include "entity/CLogicObjectMan.h"
#include "entity/ObjectBehaviour.h"
#include "appearance/EntityEffectComponent.h"
#include "nilo/Nilo.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "fx/uisfx/UISfxBehaviour.h"
#include "update/GameUpdateMan.h"
#include "update/HttpRequest.h"
#include "sound/VoiceManager.h"
#include "sound/WwiseSoundMan.h"
#include "scripting/LuaException.h"
#include "scripting/LuaScriptMgr.h"
#include "session/CGameSession.h"
#include "session/sdk/VideoPlayerManager.h"
#include "world/DynamicEffectManager.h"
#include "world/NavMeshManager.h"
#include "world/ScenesManager.h"

namespace client {

namespace {

using Tick = void (*)(EntryPoint&, float);

// The name goes to the trace and to Guarded's log. Update also compares it to find the sound row,
// so renaming "SoundMan.Tick" means changing that test as well.
struct TickRow {
  std::string_view name;
  Tick tick;
};

// The per-frame ticks in their order. Each runs under its own guard: one failing manager is logged
// and the managers after it still run in the same frame.
constexpr TickRow kFrameTicks[] = {
    {"TimerList.Tick", [](EntryPoint& e, float) { e.TimerList.Tick(true); }},
    {"Main.Tick", [](EntryPoint&, float dt) { Main::Tick(dt); }},
    {"InputManager.Tick", [](EntryPoint&, float dt) { InputManager::Instance().Tick(dt); }},
    {"CLogicObjectMan<ObjectBehaviour>.Tick", [](EntryPoint&, float dt) { CLogicObjectMan<ObjectBehaviour>::Instance().Tick(dt); }},
    {"CLogicObjectMan<EntityEffectComponent>.Tick",
     [](EntryPoint&, float dt) { CLogicObjectMan<EntityEffectComponent>::Instance().Tick(dt); }},
    {"LuaScriptMgr.Tick",
     [](EntryPoint&, float dt) {
       // The script manager may not exist, so its instance is asked for only after this check.
       if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().Tick(dt);
     }},
    {"CGameSession.Tick", [](EntryPoint&, float dt) { CGameSession::Instance().Tick(dt); }},
    {"UISfxBehaviour.Tick", [](EntryPoint&, float dt) { UISfxBehaviour::Tick(dt); }},
    {"CFxCacheMan.Tick", [](EntryPoint&, float dt) { CFxCacheMan::Instance()->Tick(dt); }},
    {"DynamicEffectManager.Tick", [](EntryPoint&, float dt) { DynamicEffectManager::Instance().Tick(dt); }},
    {"SoundMan.Tick", [](EntryPoint& e, float dt) { e.SoundMan->Tick(dt); }},
    {"VideoPlayerManager.Tick",
     [](EntryPoint&, float dt) {
       if (VideoPlayerManager* video = VideoPlayerManager::Instance()) video->Tick(dt);
     }},
    {"CDebugUIMan.Tick", [](EntryPoint&, float dt) { CDebugUIMan::TickInstance(dt); }},
};

// The late ticks once start-up has ended, in their order.
constexpr TickRow kLateTicks[] = {
    {"LateTimerList.Tick", [](EntryPoint& e, float) { e.LateTimerList.Tick(true); }},
    {"CCamCtrlMan.Tick", [](EntryPoint&, float dt) { CCamCtrlMan::Instance().Tick(dt); }},
    {"VoiceManager.Tick", [](EntryPoint&, float dt) { VoiceManager::Instance().Tick(dt); }},
    {"InputManager.LateTick", [](EntryPoint&, float dt) { InputManager::Instance().LateTick(dt); }},
    {"CFxCacheMan.LateTick", [](EntryPoint&, float dt) { CFxCacheMan::Instance()->LateTick(dt); }},
    {"TimedPoolManager.LateTick", [](EntryPoint&, float dt) { TimedPoolManager::Instance().LateTick(dt); }},
};

using QuitStep = void (*)(EntryPoint&);

struct QuitRow {
  std::string_view name;
  QuitStep step;
};

// NILO_GetRoots yields a value only while nilo is open, which makes it usable as the open test
// before NILO_Release.
bool NiloIsOpen() { return nilo::NILO_GetRoots().has_value(); }

// Quit in its order; every step under its own guard, so that a failing step (a Lua error in
// "ReleaseGame" above all) skips nothing after it. The session closes before the Lua state so that
// "ClearProtocol" still finds it; the timers are cleared after it is gone, so that their Lua
// references are dropped without calls into Lua. The Lua state and nilo are released whenever
// they are open, also when start-up never finished.
constexpr QuitRow kQuitSteps[] = {
    {"Quit.Begin", [](EntryPoint& e) { e.IsQuiting = true; }},
    {"Curl.GlobalCleanup",
     [](EntryPoint& e) {
       // Skips the step when libcurl was never initialised. Since the flag is cleared at the end,
       // a second quit does not clean up twice.
       if (!e.IsCurlInited) return;
       // The login jobs' transfers end first (each within its limits): libcurl goes away under none.
       if (Patcher::HasInstance()) Patcher::Instance().StopWorkers();
       // The shared connections belong to libcurl and must be released before the global cleanup,
       // after which no libcurl call is valid.
       HttpRequest::ReleaseSharedConnections();
       curl_global_cleanup();
       e.IsCurlInited = false;
     }},
    {"CGameSession.Close", [](EntryPoint&) { CGameSession::Instance().Close(); }},
    {"ReleaseGame",
     [](EntryPoint& e) {
       // The Lua function is called only if start-up had finished. IsInited is therefore still
       // true at this point and is cleared by a later row; moving that row up would skip this
       // call.
       if (e.IsInited && LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().CallLuaFunction("ReleaseGame");
     }},
    {"LuaScriptMgr.Destroy",
     [](EntryPoint&) {
       if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().Destroy();
     }},
    {"NavMeshManager.Cleanup", [](EntryPoint&) { NavMeshManager::Instance().Cleanup(); }},
    {"NILO_Release",
     [](EntryPoint&) {
       if (NiloIsOpen()) nilo::NILO_Release();
     }},
    {"Quit.NotInited", [](EntryPoint& e) { e.IsInited = false; }},
    {"TimerList.Clear", [](EntryPoint& e) { e.TimerList.Clear(); }},
    {"LateTimerList.Clear", [](EntryPoint& e) { e.LateTimerList.Clear(); }},
    {"CLogicObjectMan<ObjectBehaviour>.Cleanup", [](EntryPoint&) { CLogicObjectMan<ObjectBehaviour>::Instance().Cleanup(); }},
    {"CLogicObjectMan<EntityEffectComponent>.Cleanup",
     [](EntryPoint&) { CLogicObjectMan<EntityEffectComponent>::Instance().Cleanup(); }},
    {"ResCacheMan.Cleanup", [](EntryPoint&) { ResCacheMan::Instance().Cleanup(); }},
    {"CFxCacheMan.Cleanup",
     [](EntryPoint&) {
       if (CFxCacheMan::HasInstance()) CFxCacheMan::Instance()->Cleanup();
     }},
    {"CLogFile.Release", [](EntryPoint&) { CLogFile::Release(); }},
};

// Runs one step and turns its exception into a log entry, so the caller's loop goes on. The step's
// name appears only in the general log, not in the Lua one. Anything thrown that is neither a
// LuaScriptException nor a std::exception still passes through.
template <class Call>
void Guarded(std::string_view name, const Call& call) {
  try {
    call();
  } catch (const LuaScriptException& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("{0}\n{1}", error.what(), std::string("  at EntryPoint ") + std::string(name));
  }
}

}  // namespace

// Does nothing until start-up has set IsInited, and stops again once quitting has cleared it.
void EntryPoint::Update() {
  if (!IsInited) return;
  const float dt = GetEngine().GetTime().DeltaTime();
  constexpr int kGameFramesLogged = 5;
  // Only the first five game frames are logged: the counter goes from 1 to 5 and then stays there.
  if (loggedGameFrames_ < kGameFramesLogged) {
    ++loggedGameFrames_;
    DeviceLog(NiloText::FormatLocal("Game frame {0}", loggedGameFrames_));
  }
  for (const TickRow& row : kFrameTicks) {
    // SoundMan is a pointer of the entry that can be null, and the row dereferences it, so the row
    // is left out, trace entry included.
    if (row.name == "SoundMan.Tick" && SoundMan == nullptr) continue;
    Guarded(row.name, [&] {
      StartupTrace::Call(row.name);
      row.tick(*this, dt);
    });
  }
}

// Exactly one branch runs per call: the late ticks after start-up, or the updater before it.
void EntryPoint::LateUpdate() {
  const float dt = GetEngine().GetTime().DeltaTime();
  if (IsInited) {
    for (const TickRow& row : kLateTicks) {
      StartupTrace::Call(row.name);
      row.tick(*this, dt);
    }
    return;
  }
  // Quitting clears IsInited, which would otherwise look like the time before start-up; this test
  // keeps the updater from ticking again then.
  if (!IsQuiting) {
    // Before start-up ends the updater handles the escape key.
    StartupTrace::Call("GameUpdateMan.Tick");
    GameUpdateMan::Instance().Tick(dt);
  }
}

// Spreads background work over frames: each step that did something is followed by a wait. Once
// inited, a round in which all three steps work takes four frames, and a round with no work takes
// one.
engine::Routine EntryPoint::BackgroundLoop() {
  const auto step = [](std::string_view name, bool (*work)()) {
    // Stays false when the work throws, so a failing step is logged and the loop goes on to the
    // next one in the same frame.
    bool didWork = false;
    Guarded(name, [&] {
      StartupTrace::Call(name);
      didWork = work();
    });
    return didWork;
  };
  while (true) {
    if (!IsInited) co_await engine::NextFrame{};
    if (step("ResCacheMan.TickStep", [] { return ResCacheMan::Instance().TickStep(); })) co_await engine::NextFrame{};
    if (step("ScenesManager.TickStep1", [] { return ScenesManager::Instance()->TickStep1(); })) co_await engine::NextFrame{};
    if (step("ScenesManager.TickStep2", [] { return ScenesManager::Instance()->TickStep2(); })) co_await engine::NextFrame{};
    // This wait does not depend on the results. Without it, a round in which no step had work
    // would loop without ever giving the frame back.
    co_await engine::NextFrame{};
  }
}

void EntryPoint::OnApplicationPause(bool paused) {
  StartupTrace::Call(paused ? "PlatformControl.OnApplicationStateChange true"
                            : "PlatformControl.OnApplicationStateChange false");
  // The platform layer is told of each change, also before start-up has ended; the Lua call and
  // the content scale below need IsInited.
  PlatformControl::OnApplicationStateChange(paused);
  if (!IsInited) return;
  if (paused) {
    // Guarded, so that a Lua error in "PauseGame" is logged and does not leave the pause callback.
    Guarded("PauseGame", [] {
      StartupTrace::Call("PauseGame");
      if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().CallLuaFunction("PauseGame");
    });
    return;
  }
  // Reached only on resume, where the design scale is applied again.
  ApplyDesignContentScale();
}

void EntryPoint::ApplyDesignContentScale() const {
  // A size of zero or less counts as not set, and the platform's scale is then left alone.
  if (DesignWidth <= 0 || DesignHeight <= 0) return;
  StartupTrace::Call("OSUtility.SetDesignContentScale " + std::to_string(DesignWidth) + "x" + std::to_string(DesignHeight));
  OSUtility::SetDesignContentScale(DesignWidth, DesignHeight);
}

void EntryPoint::OnLowMemory() {
  // Besides giving the figure for the log, this call passes the warning on to the script manager.
  // Without a Lua state the logged value is 0.
  const std::int64_t luaMemory = LuaScriptMgr::HasInstance() ? LuaScriptMgr::Instance().OnLowMemory() : 0;
  const engine::SystemInfo& info = GetEngine().GetSystemInfo();
  NiloDebuger::LogErrorFormat("Game Memory Warning!!! dev: {0} SysMem: {1}, GraphicMem: {2}, LuaMem: {3}",
                              info.deviceModel, static_cast<std::int32_t>(info.systemMemorySize),
                              static_cast<std::int32_t>(info.graphicsMemorySize), luaMemory);
}

// Walks kQuitSteps in order with each row in its own guard, so the order of the table is the order
// of shutdown. The first row sets IsQuiting, so the later steps already run with it set.
void EntryPoint::OnApplicationQuit() {
  DeviceLog("Quit Begin");
  for (const QuitRow& row : kQuitSteps) {
    Guarded(row.name, [&] {
      StartupTrace::Call(row.name);
      row.step(*this);
    });
  }
  DeviceLog("Quit End");
}

}  // namespace client
