// EntryPoint: the debug commands typed into the game's debug console.
#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/scene/EngineFuncWrap.h"
#include "core/scene/Main.h"
#include "core/scene/ConfigValueParse.h"
#include "startup/EntryPoint.h"
#include "startup/StartupTrace.h"
#include "engine/Transform.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "update/WaitForUserClick.h"
#include "world/MapRegionRenderer.h"
#include "world/NavMeshRenderer.h"
#include "world/ScenesManager.h"

namespace client {

namespace {

bool Contains(std::string_view text, std::string_view keyword) { return text.find(keyword) != std::string_view::npos; }

// Cut at every single blank: two blanks in a row give an empty part.
std::vector<std::string_view> Split(std::string_view text) {
  // The parts are views into text, which must outlive them. Even an empty text gives one empty
  // part, so parts[0] is always valid. Example: "perfs 1 0" gives "perfs", "1" and "0".
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t blank = text.find(' ', begin);
    parts.push_back(text.substr(begin, blank == std::string_view::npos ? std::string_view::npos : blank - begin));
    if (blank == std::string_view::npos) break;
    // For a blank at the very end this equals the text's size, which substr still accepts; the
    // last part is then empty.
    begin = blank + 1;
  }
  return parts;
}

// A null transform is skipped, so a command also works while part of the UI is not loaded.
void SetVisible(engine::Transform* transform, bool visible) {
  if (transform != nullptr) transform->GetSceneObject().SetActive(visible);
}

void Reparent(engine::Transform* transform, engine::Transform* parent) {
  if (transform != nullptr && parent != nullptr) transform->SetParent(parent, false);
}

// countFormat takes the timer count as {0}; it lets the two timer lists share this code under
// different headings.
void LogTimers(const CTimerList& list, std::string_view countFormat) {
  NiloDebuger::LogWarningFormat(countFormat, list.GetTimerCount());
  for (int i = 0; i < list.GetTimerCount(); ++i) {
    if (const CTimerList::Timer* timer = list.GetTimer(i)) {
      NiloDebuger::LogWarningFormat("Id:{0}, ttl:{1}, once:{2}, debug:{3}", timer->Id, timer->TTL, timer->IsOnce,
                                    timer->DebugInfo);
    }
  }
}

// "showui 0" hides the game UI; any other second word shows it. The first word is compared in full
// because OnDebugCmd only looks for the text somewhere in the command.
void ShowUI(EntryPoint& entry, const std::vector<std::string_view>& parts) {
  if (parts.size() < 2 || parts[0] != "showui") return;
  engine::Transform* panelRoot = Main::PanelRoot.Get();
  const std::pair<engine::Handle<engine::Transform>*, const char*> lookups[] = {
      {&entry.CmdTransform, "UI_Debug(Clone)"},
      {&entry.LogTransform, "UI_Log(Clone)"},
      {&entry.SkillSlotTransform, "Panel_Main_SkillNew(Clone)"},
      {&entry.UIHeadTransform, "UI_Head(Clone)"},
  };
  for (const auto& [slot, name] : lookups) {
    // The handles live in the EntryPoint, so the deep search runs only for those still empty, not
    // on each command.
    if (!*slot && panelRoot != nullptr) *slot = panelRoot->FindDeep(name);
  }
  if (parts[1] == "0") {
    // The game UI goes, the debug console stays.
    Reparent(entry.CmdTransform.Get(), Main::UIRootCanvas.Get());
    Reparent(entry.LogTransform.Get(), Main::UIRootCanvas.Get());
    SetVisible(entry.SkillSlotTransform.Get(), false);
    SetVisible(entry.UIHeadTransform.Get(), false);
    if (panelRoot != nullptr) panelRoot->SetLocalScale(glm::vec3(0.0f));
    SetVisible(Main::PanelHUD.Get(), false);
    SetVisible(Main::TopPateCanvas.Get(), false);
    return;
  }
  if (panelRoot != nullptr) panelRoot->SetLocalScale(glm::vec3(1.0f));
  SetVisible(Main::PanelHUD.Get(), true);
  SetVisible(Main::TopPateCanvas.Get(), true);
  // Puts the console and log back under the panel root. Without a panel root, Reparent does
  // nothing and they stay where they are.
  Reparent(entry.CmdTransform.Get(), panelRoot);
  Reparent(entry.LogTransform.Get(), panelRoot);
  SetVisible(entry.SkillSlotTransform.Get(), true);
  SetVisible(entry.UIHeadTransform.Get(), true);
}

// The path is relative to the current scene's configuration object. With no scene loaded or no
// such child, nothing happens.
void ShowSceneChild(std::string_view path, bool show) {
  const SceneConfig* config = ScenesManager::Instance()->GetSceneConfig();
  if (config == nullptr) return;
  if (engine::Transform* child = config->GetTransform().Find(path)) child->GetSceneObject().SetActive(show);
}

// Takes "perfs <option> <value>", where "0" means off and any other value means on. An option that
// is not a number, or not 1 to 4, is ignored.
void Perfs(EntryPoint& entry, const std::vector<std::string_view>& parts) {
  if (parts.size() < 3 || parts[0] != "perfs") return;
  const std::optional<std::int32_t> option = ConfigValueParse::Int32(parts[1]);
  if (!option) return;
  const bool on = parts[2] != "0";
  switch (*option) {
    case 1:
      // The flag is stored apart from the scene change, so it is set even when no scene is there
      // to show or hide.
      entry.DebugOptionShowTerrain = on;
      ShowSceneChild("Preload/Terrain", on);
      break;
    case 2:
      entry.DebugOptionShowBlocks = on;
      ShowSceneChild("BlockObjects", on);
      break;
    case 3:
      entry.DebugOptionShowFx = on;
      // Inverted: "perfs 3 0" makes on false and so sets LoadAssetButNotPlay to true.
      CFxCache::LoadAssetButNotPlay = !on;
      break;
    case 4:
      entry.DebugOptionShowProjector = on;
      CFxOne::DebugOptionShowProjector = on;
      break;
    default:
      break;
  }
}

void PostProcess(const std::vector<std::string_view>& parts) {
  if (parts.size() < 2 || parts[0] != "postprocess") return;
  engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) return;
  // The component is looked up through its base class, so any chain derived from it can be
  // switched.
  if (auto* chain = camera->GetComponent<PostProcessChainBase>()) chain->SetEnabled(parts[1] != "0");
}

}  // namespace

// The tests run from top to bottom and the first match wins, so a new command's keyword must not
// contain an earlier one. Most tests search the whole text; the local handlers then check the
// first word. Example: "x perfs 1 0" reaches Perfs, which drops it because parts[0] is "x".
void EntryPoint::OnDebugCmd(std::string_view cmd) {
  if (Contains(cmd, "navmesh ")) {
    StartupTrace::Call("NavMeshRenderer.OnDebugCmd " + std::string(cmd));
    NavMeshRenderer::Instance().OnDebugCmd(cmd);
  } else if (Contains(cmd, "lightregion ") || Contains(cmd, "regionset ") || Contains(cmd, "obstacleset ") ||
             Contains(cmd, "blockregion")) {
    StartupTrace::Call("MapRegionRenderer.OnDebugCmd " + std::string(cmd));
    MapRegionRenderer::Instance().OnDebugCmd(cmd);
  } else if (Contains(cmd, "dn ")) {
    StartupTrace::Call("ScenesManager.OnDebugCmd " + std::string(cmd));
    ScenesManager::Instance()->OnDebugCmd(cmd);
  } else if (cmd == "count") {
    EngineFuncWrap::Instance().OnDebugCmd(cmd);
  } else if (Contains(cmd, "logtimer")) {
    LogTimers(TimerList, "Timer Count: {0}");
    LogTimers(LateTimerList, "Late Timer Count: {0}");
  } else if (Contains(cmd, "showui ")) {
    ShowUI(*this, Split(cmd));
  } else if (Contains(cmd, "perfs ")) {
    Perfs(*this, Split(cmd));
  } else if (Contains(cmd, "postprocess ")) {
    PostProcess(Split(cmd));
  } else if (Contains(cmd, "errormessage ")) {
    const std::vector<std::string_view> parts = Split(cmd);
    if (parts.size() < 2 || parts[0] != "errormessage") return;
    // The box waits for a click over several frames, so it runs as a routine and this call does
    // not wait for it.
    if (const std::optional<std::int32_t> code = ConfigValueParse::Int32(parts[1])) StartRoutine(ShowSdkErrorBox(*code));
  }
}

engine::Routine EntryPoint::ShowSdkErrorBox(int code) {
  // Strings that were loaded before are reused; they are read here only when none exist yet, in
  // the user's language.
  if (!UpdateStringConfigParams) {
    UpdateStringConfigParams = std::make_unique<client::UpdateStringConfigParams>();
    ReadUpdateStringXmlFromResources(GetUserLanguageCode());
  }
  const char* key = nullptr;
  switch (code) {
    case 1: key = "PlatformSDKString_UnknownErr"; break;
    case 2: key = "PlatformSDKString_NetworkFailure"; break;
    case 3: key = "PlatformSDKString_ServerTimeout"; break;
    case 4: key = "PlatformSDKString_InitializationFailed"; break;
    // A code outside 1 to 4 ends the routine without showing a box.
    default: co_return;
  }
  const std::string content = UpdateStringConfigParams->Get(key) + "\n" +
                              NiloText::FormatLocal(UpdateStringConfigParams->Get("PlatformSDKString_ErrorCode"), "9999");
  const std::string title = UpdateStringConfigParams->Get("PlatformSDKString_InitFailedTitle");
  if (title.empty() || content.empty()) co_return;
  // The box is a local of the coroutine, so it stays alive while the routine is suspended on it.
  WaitForUserClick box(MessageBoxStyle::MB_OK, content, title, "", "");
  co_await box;
}

}  // namespace client
