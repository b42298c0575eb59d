// The placeholder services' bodies: record the call, answer as the desktop build does. The
// per-frame, late and clean-up calls are recorded by the frame loop and quit, which call them.
#include <string>
#include <system_error>

#include "core/startup/StartupTrace.h"
#include "placeholders/PlaceholderSettings.h"
#include "placeholders/PlatformSdkPlaceholder.h"
#include "placeholders/ServicePlaceholders.h"
#include "placeholders/UpdaterPlaceholder.h"

namespace client {

PlaceholderSettings& PlaceholderSettings::Current() {
  static PlaceholderSettings settings;
  return settings;
}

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

// ---- Updater ----

void HotUpdateViewer::SetCircle(bool show) {
  StartupTrace::Call(show ? "HotUpdateViewer.SetCircle true" : "HotUpdateViewer.SetCircle false");
}

void HotUpdateViewer::Destroy() { StartupTrace::Call("HotUpdateViewer.Destroy"); }

void GameUpdateMan::InitUpdateUI() { StartupTrace::Call("GameUpdateMan.InitUpdateUI"); }

namespace {

bool CopyInto(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::create_directories(to.parent_path(), error);
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        error);
  return !error;
}

}  // namespace

engine::Routine GameUpdateMan::RunInstallStage(std::filesystem::path source, std::filesystem::path destination,
                                               bool* installed) {
  StartupTrace::Call("GameUpdateMan.RunInstallStage");
  std::error_code error;
  bool copied = false;
  if (std::filesystem::is_directory(source, error)) {
    copied = CopyInto(source, destination);
  } else {
    // The base resources ship packed: "<source>.pack" lands as one pack file in the destination,
    // with the folders shipped beside it (the asset bundles).
    std::filesystem::path pack = source;
    pack += ".pack";
    if (std::filesystem::is_regular_file(pack, error)) {
      copied = CopyInto(pack, destination / pack.filename());
      for (const auto& entry : std::filesystem::directory_iterator(source.parent_path(), error)) {
        if (entry.is_directory(error)) copied = CopyInto(entry.path(), destination / entry.path().filename()) && copied;
      }
    }
  }
  if (installed != nullptr && copied) *installed = true;
  co_await engine::NextFrame{};
}

engine::Routine GameUpdateMan::UpdateRoutine() {
  StartupTrace::Call("GameUpdateMan.UpdateRoutine");
  updateSucceed_ = PlaceholderSettings::Current().updateSucceeds;
  co_return;
}

engine::Routine GameUpdateMan::WaitForUserClick(std::string content, std::string title, MessageBoxStyle /*style*/) {
  StartupTrace::Call("GameUpdateMan.WaitForUserClick");
  lastMessage_ = title + "|" + content;
  co_return;
}

void GameUpdateMan::Tick(float /*dt*/) {}

// ---- World ----

void ScreenFadeEffectManager::StartFade(float fromAlpha, float toAlpha, float /*seconds*/) {
  StartupTrace::Call(fromAlpha > toAlpha ? "ScreenFadeEffectManager.StartFade in" : "ScreenFadeEffectManager.StartFade out");
}

void ScreenFadeEffectManager::ClearFadeEffect() { StartupTrace::Call("ScreenFadeEffectManager.ClearFadeEffect"); }

void DynamicEffectManager::Tick(float /*dt*/) {}

void DynamicEffectManager::Init() { StartupTrace::Call("DynamicEffectManager.Init"); }

void DynamicEffectManager::Cleanup() { StartupTrace::Call("DynamicEffectManager.Cleanup"); }

void DynamicEffectManager::Release() { StartupTrace::Call("DynamicEffectManager.Release"); }

void DynamicEffectManager::EnterWeatherDynamicEffect(int weatherType) {
  StartupTrace::Call("DynamicEffectManager.EnterWeatherDynamicEffect " + std::to_string(weatherType));
}

void DynamicEffectManager::OnDebugCmd(int dayPhase) {
  StartupTrace::Call("DynamicEffectManager.OnDebugCmd " + std::to_string(dayPhase));
}

void DynamicEffectManager::ChangeWeatherByEffectID(int effectID) {
  StartupTrace::Call("DynamicEffectManager.ChangeWeatherByEffectID " + std::to_string(effectID));
}

void DynamicEffectManager::ChangeWeatherByMemory(int effectID) {
  StartupTrace::Call("DynamicEffectManager.ChangeWeatherByMemory " + std::to_string(effectID));
}

// ---- Cameras and input ----

bool InputManager::Init() {
  StartupTrace::Call("InputManager.Init");
  return PlaceholderSettings::Current().inputInitSucceeds;
}

void InputManager::Tick(float /*dt*/) {}

void InputManager::LateTick(float /*dt*/) {}

// ---- UI ----

void HUDTextMan::Init() { StartupTrace::Call("HUDTextMan.Init"); }

void GUISound::ReadSoundResPath() { StartupTrace::Call("GUISound.ReadSoundResPath"); }

// ---- Effects ----

void CFxCacheMan::Init() { StartupTrace::Call("CFxCacheMan.Init"); }

void CFxCacheMan::Tick(float /*dt*/) {}

void CFxCacheMan::LateTick(float /*dt*/) {}

void CFxCacheMan::Cleanup() {}

void GFXConfig::CreateGFXConfig() { StartupTrace::Call("GFXConfig.CreateGFXConfig"); }

void GFXConfig::Init() { StartupTrace::Call("GFXConfig.Init"); }

engine::Component* PostProcessChain::AddTo(engine::SceneObject& /*camera*/) {
  StartupTrace::Call("PostProcessChain.AddTo");
  return nullptr;
}

engine::Routine ShaderManager::Init() {
  StartupTrace::Call("ShaderManager.Init");
  co_return;
}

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

void ISoundMan::OnWorldRelease() { StartupTrace::Call("SoundMan.OnWorldRelease"); }

void VoiceManager::Init() { StartupTrace::Call("VoiceManager.Init"); }

void VoiceManager::Tick(float /*dt*/) {}

// ---- Diagnostics ----

void CDebugUIMan::Tick(float /*dt*/) {}

}  // namespace client
