/*
 * Binds the cut-scene code's service table to this entry point and unbinds it again. The callbacks
 * read the entry point when they are called, not when they are bound.
 */
#include "core/Util.h"
#include "core/startup/EntryPoint.h"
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
  CGManager::InstallSeams();
}

void EntryPoint::DisconnectCutscenes() {
  // The seams go before the table is emptied, which drops the callbacks holding `this`.
  CGManager::RemoveSeams();
  CutsceneServices::Current() = {};
}

}  // namespace client
