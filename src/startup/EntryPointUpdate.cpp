// What the update flow driver and its screens take from start-up: the screen objects, this
// component for their side routines, the paths and servers, the install stage's list, the
// engine's view of the client, and the way out.
#include "startup/CPlatformConfig.h"
#include "startup/EntryPoint.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "nilo/Nilo.h"
#include "engine/ui/Image.h"
#include "session/sdk/IVideoManager.h"
#include "session/sdk/OSUtility.h"
#include "update/GameUpdateMan.h"
#include "update/Patcher.h"
#include "update/UpdateScreenHost.h"

namespace client {

// The hooks sit in shared hosts and can be called after this component is gone. They therefore
// hold a handle instead of the bare pointer and test it on each use, falling back to null, zero,
// an empty value or no action.
void EntryPoint::ConnectUpdateFlow() {
  UpdateScreenHost& screens = UpdateScreenHost::Current();
  engine::Handle<EntryPoint> self(this);
  screens.PanelHotUpdate = [self] { return self ? self->PanelHotUpdate() : nullptr; };
  screens.PanelMessageBox = [self] { return self ? self->PanelMessageBox() : nullptr; };
  screens.PanelCircle = [self] { return self ? self->PanelCirle() : nullptr; };
  screens.RoutineOwner = [self]() -> engine::Component* { return self.Get(); };
  // Without a video manager this returns without calling onEnd. A missing surface, or one without
  // a RawImage, is passed on as a null image.
  screens.PlayVideo = [self](const std::string& path, engine::SceneObject* surface, std::function<void()> onEnd) {
    IVideoManager* videos = self ? self->VideoManager : nullptr;
    if (videos == nullptr) return;
    auto* image = surface != nullptr ? surface->GetComponent<engine::ui::RawImage>() : nullptr;
    videos->PlayVideo(path, image, nullptr, std::move(onEnd), false, false, false, SizeMode::Custom);
  };
  screens.StopVideo = [self] {
    if (IVideoManager* videos = self ? self->VideoManager : nullptr) videos->StopVideo();
  };

  UpdateFlowHost& flow = UpdateFlowHost::Current();
  flow.GetDirectories = [self] {
    UpdateFlowHost::Directories dirs;
    // A component that is gone gives empty paths and servers, not an error.
    if (!self) return dirs;
    dirs.res = self->ResPath;
    dirs.doc = self->DocPath;
    dirs.lib = self->LibPath;
    dirs.tmp = self->TmpPath;
    dirs.updateServer1 = self->GetUpdateServerUrl1();
    dirs.updateServer2 = self->GetUpdateServerUrl2();
    dirs.updateServer3 = self->GetUpdateServerUrl3();
    dirs.clientServer = self->GetClientServerUrl();
    return dirs;
  };
  flow.PreparePatcher = [self] {
    if (!self) return;
    EntryPoint* entry = self.Get();
    Patcher& patcher = Patcher::Instance();
    patcher.Host.SkipUpdate = entry->SkipUpdate;
    const engine::Engine* engine = engine::Engine::Current();
    patcher.Host.AppVersion = engine != nullptr ? engine->GetApplication().Version() : std::string();
    patcher.Host.PackagedBaseVersion = CPlatformConfig::GetBaseVersion();
    // Patcher keeps this function after PreparePatcher returns, and DisconnectUpdateFlow does not
    // clear it, so it holds the handle and tests it again.
    patcher.Host.ReadServerConfigFile = [self](const std::string& file, std::string& dynamicServer,
                                               std::string& dynamicAccount, std::string& androidUrl,
                                               std::string& iosUrl) {
      return self && self->ReadServerConfigFile(file, dynamicServer, dynamicAccount, androidUrl, iosUrl);
    };
    // Read when PreparePatcher is called, not while connecting, so it does not matter that
    // FreeDiskSpace is assigned further down.
    patcher.Host.FreeDiskSpace = UpdateFlowHost::Current().FreeDiskSpace;
  };
  flow.ExitGame = [] { ExitGame(); };
  flow.Promotion = [self]() -> const client::UpdatePromotionParams* { return self ? self->UpdatePromotionParams.get() : nullptr; };
  flow.TotalSizeToCopy = [self] { return self ? self->TotalSizeToCopy : std::int64_t{0}; };
  flow.ListFilesToCopy = [self]() -> const std::vector<std::string>* {
    // Points into the component's own list, so it must not be kept beyond the component or a
    // change of the list. Null means that no list has been set, which differs from an empty one.
    return self && self->ListFilesToCopy ? &*self->ListFilesToCopy : nullptr;
  };
  flow.SetInstallFinished = [self](bool done) {
    if (self) self->IsInstallFinished = done;
  };
  flow.ShowUpdateScreen = [self](bool show) {
    engine::SceneObject* panel = self ? self->PanelHotUpdate() : nullptr;
    // SetActive is called only on a real change, so repeated calls with the same value do nothing.
    if (panel != nullptr && panel->ActiveSelf() != show) panel->SetActive(show);
  };
  flow.FreeDiskSpace = [] {
    const engine::Engine* engine = engine::Engine::Current();
    // Without an engine the answer is 0, which a caller can't tell from a full disk.
    return engine != nullptr ? OSUtility::GetFreeDiskSpace(engine->GetApplication().PersistentDataPath()) : 0;
  };
  flow.StartRoutine = [self](engine::Routine routine) -> engine::RoutineId {
    // When the component is gone the routine is dropped without being started, and 0 is returned
    // in place of an id.
    return self ? self->StartRoutine(std::move(routine)) : 0;
  };
  flow.StopRoutine = [self](engine::RoutineId id) {
    if (self) self->StopRoutine(id);
  };
  flow.EscapeReleased = [] {
    engine::Engine* engine = engine::Engine::Current();
    return engine != nullptr && engine->GetInput().GetKeyUp(engine::KeyCode::Escape);
  };
}

// Replacing both hosts with empty ones drops all hooks in one step, including any added to
// ConnectUpdateFlow later.
void EntryPoint::DisconnectUpdateFlow() {
  UpdateScreenHost::Current() = {};
  UpdateFlowHost::Current() = {};
}

}  // namespace client
