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
  updateSucceed_ = false;
  if (!PlaceholderSettings::Current().updateSucceeds) co_return;
  EntryPoint* entry = EntryPoint::Instance();
  if (entry == nullptr) co_return;
  // Until the flow driver lands, the engine runs its set-up and three phases straight through,
  // with no dialog, and the game starts only when every phase answered 0.
  Patcher& patcher = Patcher::Instance();
  patcher.Host.SkipUpdate = entry->SkipUpdate;
  const engine::Engine* engine = engine::Engine::Current();
  patcher.Host.AppVersion = engine != nullptr ? engine->GetApplication().Version() : std::string();
  patcher.Host.PackagedBaseVersion = CPlatformConfig::GetBaseVersion();
  patcher.Host.ReadServerConfigFile = [entry](const std::string& file, std::string& dynamicServer,
                                              std::string& dynamicAccount, std::string& androidUrl,
                                              std::string& iosUrl) {
    return entry->ReadServerConfigFile(file, dynamicServer, dynamicAccount, androidUrl, iosUrl);
  };
  const std::string docPath = entry->DocPath;
  patcher.Host.FreeDiskSpace = [docPath] {
    const std::int64_t free = nilo::NILO_GetFreeDiskSpace(docPath);
    return free < 0 ? std::int64_t{0} : free;
  };
  co_await patcher.Init(entry->ResPath, entry->DocPath, entry->LibPath, entry->TmpPath, entry->GetUpdateServerUrl1(),
                        entry->GetUpdateServerUrl2(), entry->GetUpdateServerUrl3(), entry->GetClientServerUrl());
  UpdateRetCode code = UpdateRetCode::fail;
  co_await Patcher::UpdatePhase1(&code);
  if (code == UpdateRetCode::success) co_await Patcher::UpdatePhase2(&code);
  if (code == UpdateRetCode::success) co_await Patcher::UpdatePhase3(&code);
  patcher.LogString(std::string("Update ended: ") + std::string(UpdateRetCodeName(code)));
  if (code == UpdateRetCode::success) {
    patcher.m_OBBManager.Release();
    patcher.m_OBBManager.CheckObbDelete(patcher.m_CurrentVersion);
  }
  patcher.UpdateExit();
  updateSucceed_ = code == UpdateRetCode::success;
  if (!updateSucceed_) lastMessage_ = "update failed: " + std::string(UpdateRetCodeName(code));
}

engine::Routine GameUpdateMan::WaitForUserClick(std::string content, std::string title, MessageBoxStyle /*style*/) {
  StartupTrace::Call("GameUpdateMan.WaitForUserClick");
  lastMessage_ = title + "|" + content;
  co_return;
}

void GameUpdateMan::Tick(float /*dt*/) {}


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

// ---- Diagnostics ----

void CDebugUIMan::Tick(float /*dt*/) {}

}  // namespace client
