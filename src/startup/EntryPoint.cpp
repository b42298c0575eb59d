// EntryPoint: construction, the instance, the start-up panels, and the engine's creation and start
// calls that begin the chain.
#include "camera/CCamCtrlMan.h"
#include "startup/EntryPoint.h"
#include "templates/GameUtilTemplates.h"

#include <curl/curl.h>
#include <iterator>

#include "assets/CAssetBundleManager.h"
#include "core/ListPool.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "core/scene/Main.h"
#include "startup/ComponentTypes.h"
#include "startup/GamePersistentConfigParams.h"
#include "startup/StartupTrace.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fx/post/GFXConfig.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/FileBilling.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"
#include "update/GameUpdateMan.h"
#include "scripting/LuaException.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/modules/TimerUtilWrap.h"
#include "camera/input/InputManager.h"
#include "session/sdk/VideoPlayerManager.h"
#include "update/UpdateInfoUtil.h"
#include "world/WorldServices.h"
#ifdef CLIENT_TEST_PAGES
#include "diagnostics/desktop/OpenFileName.h"
#endif

namespace client {

namespace {

// The client program looks the component up by this name.
const engine::ComponentTypeId kEntryPointType = engine::ComponentTypeRegistry::Instance().Register<EntryPoint>("EntryPoint");

void Hide(engine::SceneObject* object) {
  if (object != nullptr) object->SetActive(false);
}

void ShowChild(engine::SceneObject* parent, std::string_view name, bool show) {
  if (parent == nullptr) return;
  if (engine::SceneObject* child = CEngineHelper::FindChild(parent, name)) child->SetActive(show);
}

}  // namespace

EntryPoint::EntryPoint() {
  (void)kEntryPointType;
  // The update texts are start-up's; the updater looks them up through the live component.
  UpdateInfoUtil::SetStringSource([]() -> const client::UpdateStringConfigParams* {
    return instance_ != nullptr ? instance_->UpdateStringConfigParams.get() : nullptr;
  });
}

EntryPoint::~EntryPoint() {
  if (instance_ == this) instance_ = nullptr;
  // The cameras must not keep reading a configuration that is gone.
  if (&CCamCtrlMan::FollowConfig() == &PlayerFollowCameraConfig) CCamCtrlMan::SetFollowConfig(nullptr);
}

EntryPoint* EntryPoint::Instance() {
  if (instance_ != nullptr) return instance_;
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  if (auto* found = engine->GetSceneManager().FindFirstComponent<EntryPoint>(true)) {
    instance_ = found;
    return found;
  }
  instance_ = &engine->CreateObject("EntryPoint").AddComponent<EntryPoint>();
  return instance_;
}

namespace {
EntryPoint::StartupOutcome& Outcome() {
  static EntryPoint::StartupOutcome outcome;
  return outcome;
}

// Follows the chain's "<step> Begin" and "<step> End" lines, so that a start which never reaches
// the game can say where it stands.
void TrackStartupStep(std::string_view text, int frame) {
  EntryPoint::StartupOutcome& outcome = Outcome();
  if (outcome.gameStarted) return;
  constexpr std::string_view kBegin = " Begin", kEnd = " End";
  if (text.size() > kBegin.size() && text.substr(text.size() - kBegin.size()) == kBegin) {
    outcome.openSteps.push_back({std::string(text.substr(0, text.size() - kBegin.size())), frame});
  } else if (text.size() > kEnd.size() && text.substr(text.size() - kEnd.size()) == kEnd) {
    const std::string_view name = text.substr(0, text.size() - kEnd.size());
    for (auto open = outcome.openSteps.rbegin(); open != outcome.openSteps.rend(); ++open) {
      if (open->name == name) {
        outcome.openSteps.erase(std::next(open).base());
        break;
      }
    }
  }
}
}  // namespace

void EntryPoint::DeviceLog(std::string_view text) const {
  const engine::Engine* engine = engine::Engine::Current();
  const int frame = engine != nullptr ? engine->GetTime().FrameCount() : 0;
  DeviceLogger::Instance().WriteLogFormat("[frame {0}] {1}", frame, text);
  StartupTrace::Record(text);
  TrackStartupStep(text, frame);
}

// ---- panels ----

engine::SceneObject* EntryPoint::InstantiatePanel(std::string_view path, bool stretch) {
  engine::SceneObject* panel = GetEngine().GetResources().Instantiate(path, Main::PanelRoot.Get());
  if (panel == nullptr) return nullptr;
  if (stretch) engine::ui::EnsureRectTransform(*panel).StretchOverParent();
  return panel;
}

engine::SceneObject* EntryPoint::PanelMessageBox() {
  if (!panelMessageBox_) {
    if (engine::SceneObject* panel = InstantiatePanel("UI/Panel_MessageBox", true)) {
      ShowChild(panel, "Frame_Message", false);
      panelMessageBox_ = panel;
    }
  }
  return panelMessageBox_.Get();
}

engine::SceneObject* EntryPoint::PanelCirle() {
  if (!panelCirle_) {
    if (engine::SceneObject* panel = InstantiatePanel("UI/Panel_Circle", true)) {
      Hide(panel);
      panelCirle_ = panel;
    }
  }
  return panelCirle_.Get();
}

engine::SceneObject* EntryPoint::PanelLogo() {
  if (!panelLogo_) {
    engine::SceneObject* panel = InstantiatePanel("UI/Panel_Logo", true);
    if (panel == nullptr) {
      NiloDebuger::LogError("PanelLogo open failed :: can not find Panel_Logo in Resources");
      return nullptr;
    }
    ShowChild(panel, "Img_Logo_EN", false);
    ShowChild(panel, "Img_Logo_CN", false);
    ShowChild(panel, "Img_Logo_TW", true);
    Hide(panel);
    panelLogo_ = panel;
    imgLogoMask_ = CEngineHelper::FindChild(panel, "Img_Mask");
  }
  return panelLogo_.Get();
}

void EntryPoint::EnablePanelLogo(bool enable) {
  engine::SceneObject* logo = panelLogo_.Get();
  if (logo == nullptr) return;
  if (enable) {
    logo->SetActive(true);
    return;
  }
  engine::Object::Destroy(logo);
  panelLogo_ = nullptr;
  imgLogoMask_ = nullptr;
}

void EntryPoint::InitVideoManager() {
  VideoPlayerManager::SetTouchQuery([] { return InputManager::HasTouch(); });
  VideoPlayerManager::SetMusicVolumeQuery([]() -> std::optional<float> {
    client::GamePersistentConfigParams settings;
    if (!settings.ReadFromFile()) return std::nullopt;
    return settings.BGMVolume;
  });
  VideoManager = VideoPlayerManager::Instance();
  if (VideoManager != nullptr) VideoManager->Init();
}

void EntryPoint::CGCallLuaFunction(std::string_view name) {
  if (!LuaScriptMgr::HasInstance()) return;
  try {
    LuaScriptMgr::Instance().CallLuaFunction(name);
  } catch (const LuaScriptException& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
  }
}

const EntryPoint::StartupOutcome& EntryPoint::LastStartupOutcome() { return Outcome(); }

void EntryPoint::FailStartup(StartupFailure failure, std::string step) {
  if (Outcome().failure != StartupFailure::None) return;
  NiloDebuger::LogErrorFormat("start-up failed: {0}", step);
  Outcome().failure = failure;
  Outcome().step = std::move(step);
}

void EntryPoint::MarkGameStarted() { Outcome().gameStarted = true; }

void EntryPoint::ExitGame() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine != nullptr && engine->GetApplication().IsPlaying()) engine->GetApplication().Quit();
}

// ---- creation and start ----

void EntryPoint::Awake() {
  instance_ = this;
  Outcome() = StartupOutcome{};
  DeviceLog("EntryPoint Awake Begin");
  // Before anything can load a template or run a script that names a component type.
  RegisterComponentTypes();
  ConnectWorld();
  ConnectUpdateFlow();
  ConnectFx();
  ConnectCutscenes();
  ConnectUi();
  ConnectEntities();
#ifdef CLIENT_TEST_PAGES
  // The desktop photo dialog of developer builds hands picked paths to this component.
  OpenFileName::PhotoFileReceiver = [self = engine::Handle<EntryPoint>(this)](const std::string& path) {
    if (self) self->OnPhotoCameraFileResult(path);
  };
#endif
  engine::Application& app = GetEngine().GetApplication();
  app.SetTargetFrameRate(30);
  app.SetSleepTimeout(engine::kSleepTimeoutNeverSleep);
  if (GetTransform().Parent() == nullptr) GetEngine().GetSceneManager().DontDestroyOnLoad(GetSceneObject());
  OSUtility::SetAudioAmbient();
  DeviceLog("EntryPoint Awake End");
}

void EntryPoint::Start() {
  WriteLogLevel = LogLevel::Warning;
  engine::SceneManager& scenes = GetEngine().GetSceneManager();
  if (engine::SceneObject* uiCamera = scenes.FindObject("UICamera")) Main::UICamera = uiCamera->GetComponent<engine::Camera>();
  engine::SceneObject* rootCanvas = scenes.FindObject("UIRootCanvas");
  if (rootCanvas != nullptr) {
    Main::UIRootCanvas = &rootCanvas->GetTransform();
    if (engine::Transform* panelRoot = rootCanvas->GetTransform().Find("PanelRoot")) Main::PanelRoot = panelRoot;
    if (engine::Transform* hud = rootCanvas->GetTransform().Find("Panel_HUD")) Main::PanelHUD = hud;
    Main::SetBlockCanvas(rootCanvas->GetTransform().Find("PanelRoot/BlockCanvas"));
  }
  if (engine::SceneObject* topPate = scenes.FindObject("TopPateCanvas")) Main::TopPateCanvas = &topPate->GetTransform();
  Main::EnableBlockCanvas(false);

  DeviceLog("EntryPoint Start Begin");
  GFXConfig::CreateGFXConfig();
  if (rootCanvas != nullptr) {
    if (engine::Transform* fps = rootCanvas->GetTransform().Find("Panel_FPS")) {
      panelFPS_ = &fps->GetSceneObject();
      Hide(panelFPS_.Get());
    }
  }
  Hide(PanelLogo());
  const std::pair<const char*, engine::Handle<engine::SceneObject>*> panels[] = {
      {"Panel_HotUpdate", &panelHotUpdate_}, {"Panel_Splash", &panelSplash_}, {"Panel_Monition", &panelMonition_}};
  for (const auto& [name, slot] : panels) {
    const std::string path = std::string("UI/") + name;
    // The monition panel keeps its own placement; the others cover the panel root.
    engine::SceneObject* panel = InstantiatePanel(path, std::string_view(name) != "Panel_Monition");
    if (panel == nullptr) {
      DeviceLog(std::string("Failed to Load ") + name + "!");
      continue;
    }
    Hide(panel);
    *slot = panel;
  }

  try {
    const CURLcode result = curl_global_init(CURL_GLOBAL_ALL);
    IsCurlInited = result == CURLE_OK;
    DeviceLog(IsCurlInited ? NiloText::FormatLocal("Curl Init Succeed: {0}", curl_version())
                           : std::string("Curl Init Failed: Curl.GlobalInit"));
  } catch (const std::exception& error) {
    DeviceLog(NiloText::FormatLocal("Curl Init Failed: {0}", error.what()));
  }

  StartRoutine(MainChain());
  DeviceLog("EntryPoint Start End");
  DeviceLog(NiloText::FormatLocal("EmulatorName: {0}", OSUtility::GetEmulatorName()));
}

void EntryPoint::OnDestroy() {
  TimerUtilWrap::UseGlobalTimers(nullptr);
  GameUtilTemplates::SetPreloadStarter(nullptr);
  // The world's services read this component; they must not outlive it.
  WorldServices::Current() = {};
  DisconnectFx();
  DisconnectCutscenes();
  DisconnectUi();
  DisconnectEntities();
  if (instance_ == this) {
    // The driver's routines run on this component; it goes with it.
    GameUpdateMan::ClearInstance();
    DisconnectUpdateFlow();
    // The receipts file lies in this run's document folder.
    FileBilling::SetUserBillingFile({});
    instance_ = nullptr;
  }
}

void EntryPoint::CleanupUpdateResources() {
  for (engine::Handle<engine::SceneObject>* panel : {&panelSplash_, &panelHotUpdate_, &panelMessageBox_, &panelMonition_}) {
    if (engine::SceneObject* object = panel->Get()) engine::Object::Destroy(object);
    *panel = nullptr;
  }
  if (engine::SceneObject* circle = panelCirle_.Get()) engine::Object::DestroyImmediate(circle);
  panelCirle_ = nullptr;
  if (GameUpdateMan::HasInstance()) GameUpdateMan::Instance().Viewer().Destroy();
  GameUpdateMan::ClearInstance();
  if (ListFilesToCopy) ListPool<std::string>::Release(std::move(*ListFilesToCopy));
  ListFilesToCopy.reset();
  UpdateStringConfigParams.reset();
  UpdatePromotionParams.reset();
  UpdateConfigParams.reset();
  // No managed heap to collect here; the unused assets go all the same.
  if (CAssetBundleManager::HasInstance()) CAssetBundleManager::Instance()->RequestUnloadUnusedAssets();
}

}  // namespace client
