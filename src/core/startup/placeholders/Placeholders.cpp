// The placeholder services' bodies: record the call, answer as the desktop build does. The
// per-frame, late and clean-up calls are recorded by the frame loop and quit, which call them.
#include <string>
#include <system_error>

#include "core/startup/CPlatformConfig.h"
#include "core/startup/EntryPoint.h"
#include "core/startup/StartupTrace.h"
#include "engine/Engine.h"
#include "nilo/Nilo.h"
#include "update/Patcher.h"
#include "engine/Log.h"
#include "placeholders/PlatformSdkPlaceholder.h"
#include "placeholders/ServicePlaceholders.h"

namespace client {

// ---- Platform SDK and device services ----

void LocalNotification::CleanNotification() { StartupTrace::Call("LocalNotification.CleanNotification"); }

void LocalNotification::RegisterPermission() { StartupTrace::Call("LocalNotification.RegisterPermission"); }

void LocalNotification::RegisterNotificationMessage(std::string_view title, std::string_view message, int hour,
                                                    int minute, bool repeatDaily) {
  StartupTrace::Call("LocalNotification.RegisterNotificationMessage " + std::string(title) + ": " + std::string(message) +
                     " at " + std::to_string(hour) + ":" + std::to_string(minute) + (repeatDaily ? " daily" : ""));
}

VideoPlayerManager& VideoPlayerManager::Instance() {
  static VideoPlayerManager instance;
  return instance;
}

void VideoPlayerManager::Init() { StartupTrace::Call("VideoPlayerManager.Init"); }

void VideoPlayerManager::PlayVideo(std::string_view path, std::function<void()> onEnd, bool /*loop*/,
                                   bool /*stopOnTap*/, VideoSizeMode /*mode*/) {
  const std::string file = std::filesystem::path(path).filename().string();
  StartupTrace::Call("VideoPlayerManager.PlayVideo " + file);
  if (onEnd) onEnd();
}

void VideoPlayerManager::Tick(float /*dt*/) {}

engine::SceneObject* UISfxBehaviour::Play(const std::string& path, engine::SceneObject& /*target*/, engine::SceneObject& /*hook*/,
                                          engine::SceneObject* /*clipper*/, float /*duration*/, float /*cacheStay*/,
                                          int /*orderOffset*/) {
  StartupTrace::Call("UISfxBehaviour.Play " + path);
  return nullptr;
}

engine::SceneObject* CFxCacheMan::RequestFx(const std::string& path, int /*priority*/) {
  StartupTrace::Call("CFxCacheMan.RequestFx " + path);
  return nullptr;
}

// ---- UI ----

void HUDTextMan::Init() { StartupTrace::Call("HUDTextMan.Init"); }


// ---- Effects ----

void CFxCacheMan::Init() { StartupTrace::Call("CFxCacheMan.Init"); }

void CFxCacheMan::Tick(float /*dt*/) {}

void CFxCacheMan::LateTick(float /*dt*/) {}

void CFxCacheMan::Cleanup() {}

void UISfxBehaviour::Tick(float /*dt*/) {}

// ---- Sound ----

engine::Routine WwiseSoundMan::Init() {
  StartupTrace::Call("WwiseSoundMan.Init");
  co_return;
}

void WwiseSoundMan::Tick(float /*dt*/) {}

void ISoundMan::Reset() { StartupTrace::Call("SoundMan.Reset"); }

void ISoundMan::OnEnterGameWorld() { StartupTrace::Call("SoundMan.OnEnterGameWorld"); }

void ISoundMan::OnLeaveGameWorld() { StartupTrace::Call("SoundMan.OnLeaveGameWorld"); }

void ISoundMan::OnFinishEnterWorld(const std::string& navmeshBaseName) {
  StartupTrace::Call("SoundMan.OnFinishEnterWorld " + navmeshBaseName);
}

void ISoundMan::OnLoadingShow(bool show) { StartupTrace::Call(show ? "SoundMan.OnLoadingShow true" : "SoundMan.OnLoadingShow false"); }

void ISoundMan::Play2DAudio(const std::string& path, int /*sortId*/, bool /*loop*/) {
  StartupTrace::Call("SoundMan.Play2DAudio " + path);
  // Shown in the run's output too: no audio plays here, so the log is where a click is heard.
  engine::Log::Info("SoundMan.Play2DAudio " + path);
}

void ISoundMan::OnWorldRelease() { StartupTrace::Call("SoundMan.OnWorldRelease"); }

void VoiceManager::Init() { StartupTrace::Call("VoiceManager.Init"); }

void VoiceManager::Tick(float /*dt*/) {}

// ---- Diagnostics ----

void CDebugUIMan::Tick(float /*dt*/) {}

}  // namespace client
