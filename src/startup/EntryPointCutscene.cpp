/*
 * Fills the shared CutsceneServices with callbacks into EntryPoint, then lets CGManager install
 * its seams. Disconnecting goes the other way round: seams first, then the table is emptied.
 * Several callbacks hold the EntryPoint's this pointer, so they must be cleared before it is
 * destroyed.
 */
#include "companions/CameraBlackMask.h"
#include "core/Util.h"
#include "startup/EntryPoint.h"
#include "cutscene/CGManager.h"
#include "cutscene/CutsceneServices.h"

namespace client {

void EntryPoint::ConnectCutscenes() {
  CutsceneServices& services = CutsceneServices::Current();
  services.resPath = [this] { return ResPath; };
  services.userLanguageCode = [this] { return GetUserLanguageCode(); };
  services.readFile = [](const std::string& path) { return Util::ReadFileText(path); };
  services.fullResPath = [this](std::string_view base, std::string_view name) { return GetFullResPath(base, name, false); };
  services.timerList = [this] { return &TimerList; };
  services.videoManager = [this] { return VideoManager; };
  services.blackMask = [](engine::SceneObject& camera, bool on, const std::array<float, 7>& data) {
    auto* mask = camera.GetComponent<CameraBlackMask>();
    // The mask is added on first use, even for a call that switches it off; data is applied only
    // when switching on.
    if (mask == nullptr) mask = &camera.AddComponent<CameraBlackMask>();
    if (on) mask->SetData(data[0], data[1], data[2], data[3], data[4], data[5], data[6]);
    mask->SetEnabled(on);
  };
  CGManager::InstallSeams();
}

void EntryPoint::DisconnectCutscenes() {
  CGManager::RemoveSeams();
  CutsceneServices::Current() = {};
}

}  // namespace client
