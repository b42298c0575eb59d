// EntryPoint: the start-up chain, a tree of step routines run frame by frame from the start call
// up to the Lua call "StartGame".
#include <filesystem>
#include <fstream>
#include <system_error>

#include "camera/CCamCtrlMan.h"
#include "camera/input/InputManager.h"
#include "assets/CAssetBundleManager.h"
#include "assets/MaterialPool.h"
#include "assets/ResCacheMan.h"
#include "core/CLogExtension.h"
#include "core/CLogFile.h"
#include "core/CLogReport.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "core/scene/Yielders.h"
#include "startup/CPlatformConfig.h"
#include "update/CertificateCheck.h"
#include "update/CrashPoint.h"
#include "world/ScreenFadeEffectManager.h"
#include "update/Patcher.h"
#include "startup/EntryPoint.h"
#include "startup/DeviceGameUtil.h"
#include "startup/DiagnosticsGameUtil.h"
#include "session/sdk/OSUtility.h"
#include "startup/LoginGameUtil.h"
#include "startup/StartupTrace.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/bundles/AssetBundleCreateRequest.h"
#include "engine/render/Graphics.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/ShaderManager.h"
#include "nilo/LuaApi.h"
#include "nilo/Nilo.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/FileBilling.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"
#include "cutscene/CGManager.h"
#include "fx/CFxCacheMan.h"
#include "assets/GameObjectPoolWrap.h"
#include "fx/FxCacheWrap.h"
#include "fx/CFxOne.h"
#include "ui/widgets/GImageModel.h"
#include "ui/widgets/TweenComponent.h"
#include "update/GameUpdateMan.h"
#include "sound/VoiceManager.h"
#include "sound/WwiseSoundMan.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaException.h"
#include "session/sdk/VideoPlayerManager.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"
#include "scripting/LuaStatic.h"
#include "gameutil/GameUtilModule.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/modules/HostModules.h"
#include "scripting/modules/TimerUtilWrap.h"
#include "scripting/modules/VoiceUtilWrap.h"
#include "templates/GameUtilTemplates.h"
#include "startup/StartupGameUtil.h"
#include "entity/CLogicObjectMan.h"
#include "entity/EntityWrap.h"
#include "entity/ObjectBehaviour.h"
#include "appearance/AppearanceWrap.h"
#include "appearance/EntityEffectComponent.h"
#include "ui/GUISound.h"
#include "ui/hud/HUDTextMan.h"
#include "ui/UiWrap.h"
#include "session/CGameSession.h"
#include "session/CGameSessionWrap.h"
#include "session/sdk/PlatformSDKWrap.h"
#include "templates/TemplatePreloadRoutine.h"
#include "world/RenderWrap.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// A manager component that start-up holds on to keeps its own root object across scene loads.
void KeepAcrossSceneLoads(engine::Component& manager) {
  engine::SceneObject& object = manager.GetSceneObject();
  // Marking applies to a root object only. A manager whose object sits under a parent is left as
  // it is, so this call does nothing to keep it across a scene load.
  if (object.GetTransform().Parent() == nullptr) manager.GetEngine().GetSceneManager().DontDestroyOnLoad(object);
}

std::string WithoutFileScheme(std::string path) {
  for (std::size_t at = path.find("file://"); at != std::string::npos; at = path.find("file://")) path.erase(at, 7);
  return path;
}

// A null object is accepted, so callers can pass on the result of a handle or a child lookup
// without testing it first.
void SetActive(engine::SceneObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

// A null parent ends the call before the lookup, and a lookup that yields null is absorbed by
// SetActive. Splash relies on this when its panel is gone after a wait.
void ShowChild(engine::SceneObject* parent, std::string_view name, bool show) {
  if (parent == nullptr) return;
  SetActive(CEngineHelper::FindChild(parent, name), show);
}

// "<persistent data directory><separator><name>".
std::string InPersistentData(const engine::Engine& engine, std::string_view name) {
  // The path operator puts in the separator. An absolute name would replace the data directory
  // instead of extending it, so callers pass bare names such as "Tmp".
  return (engine.GetApplication().PersistentDataPath() / fs::path(name)).string();
}

// Missing parents are created too, and a directory that already exists is no error. The error_code
// overload reports a file system failure without throwing it, so start-up goes on either way.
void CreateDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
}

}  // namespace

// Read top to bottom, the chain is the start-up's order. The device log and the scripts count on
// the frames it takes, so the yields between steps stand here where they can be counted; the steps
// that wait inside themselves are the ones awaited.
engine::Routine EntryPoint::MainChain() {
  DeviceLog("MainChain Begin");
  CertificateCheck::Install();
  co_await PreStart();
  // Must come before SetUpDirectories, which builds its directories from the DocPath, LibPath and
  // TmpPath filled in here.
  SetUpDataPaths();
  co_await engine::NextFrame{};
  CLogReport::Init();
  co_await engine::NextFrame{};
  SetUpDirectories();
  co_await engine::NextFrame{};
  ReadUpdateStrings();
  co_await engine::NextFrame{};
  OpenUpdateScreen();
  // A step has no return value here, so the two steps that can end the chain report through this
  // flag. Both write it only on failure, which is why it must start as false.
  bool stopped = false;
  co_await CheckPlatformSdk(&stopped);
  if (stopped) co_return;
  co_await FirstRunInstall();
  co_await engine::NextFrame{};
  co_await RunUpdate();
  co_await engine::NextFrame{};
  // The update's end keeps a frame of its own before the configuration files are read.
  co_await engine::NextFrame{};
  // OpenGameLog, ConfigureSession and several steps of GameInit and LuaBoot read
  // GameCustomConfigParams, so the files have to be read before any of them runs.
  co_await ReadConfigurationFiles();
  OpenGameLog();
  co_await engine::NextFrame{};
  ConfigureSession();
  co_await GameInit(&stopped);
  if (stopped) co_return;
  DeviceLog("MainChain CleanupUpdateResources");
  CleanupUpdateResources();
  co_await ShowLogo();
  PlayBackgroundStory();
  co_await engine::NextFrame{};
  GFXConfig::Instance().Init();
  // LuaBoot has no stop flag. When it ends early, FailStartup has already been called, yet the
  // chain still goes on to the log line below, so "MainChain End" alone does not show that the
  // game started.
  co_await LuaBoot();
  DeviceLog("MainChain End");
}

void EntryPoint::SetUpDataPaths() {
  DeviceLog("MainChain SetupPath");
  SetupPath();
  NiloDebuger::SetGameLogLevel(WriteLogLevel);
  DocPath = GetEngine().GetApplication().PersistentDataPath().string();
  LibPath = InPersistentData(GetEngine(), "UpdateRes");
  TmpPath = InPersistentData(GetEngine(), "Tmp");
  // The patcher gets the same "UpdateRes" directory that nilo is given as LibPath. It has to be
  // set before RunUpdate.
  Patcher::Instance().SetUpdateDir(LibPath);
}

void EntryPoint::SetUpDirectories() {
  DeviceLog("MainChain NILO_Init");
  // nilo gets the resource path as a plain path, while ResPath itself stays unchanged for later
  // steps such as OpenAssetBundles.
  nilo::NILO_Init(WithoutFileScheme(ResPath), DocPath, LibPath, TmpPath);
  VoiceDir = (fs::path(TmpPath) / "Voice").string();
  CustomPicDir = (fs::path(TmpPath) / "CustomPic").string();
  UserBillingFile = (fs::path(DocPath) / "userbilling.bin").string();
  FileBilling::SetUserBillingFile(UserBillingFile);
  UserDataDir = (fs::path(DocPath) / "UserData").string();
  // TmpPath needs no entry of its own, because creating "Tmp/Voice" also creates "Tmp".
  for (const std::string* dir : {&LibPath, &VoiceDir, &CustomPicDir, &UserDataDir}) CreateDirectory(*dir);
  // Received voice files and custom pictures are dropped at start-up, after their directories are
  // sure to have been asked for. UserData and UpdateRes are not emptied here.
  nilo::NILO_DeleteFilesInDirectory(VoiceDir);
  nilo::NILO_DeleteFilesInDirectory(CustomPicDir);
  // The scripts ask whether a received voice file is on disk through VoiceUtil.
  VoiceUtilWrap::SetVoiceDir(VoiceDir);
  // The mode is asked for again at each query, so the scripts see a change made after start-up.
  VoiceUtilWrap::SetVoiceModeQuery([] { return static_cast<int>(VoiceManager::Instance().VoiceMode()); });
}

void EntryPoint::ReadUpdateStrings() {
  DeviceLog("MainChain UserLanguage " + GetUserLanguageCode());
  ReadUpdateStringXmlFromResources(GetUserLanguageCode());
}

void EntryPoint::OpenUpdateScreen() {
  StartupTrace::Call("GameUpdateMan.InitUpdateUI");
  GameUpdateMan::Instance().InitUpdateUI();
}

// Returns at once, leaving the flag alone, when the SDK is up. Otherwise it shows the error text
// for the code that PreStart stored, waits for the click so that the player can read it, and then
// stops the chain.
engine::Routine EntryPoint::CheckPlatformSdk(bool* stopped) {
  PVPlatformBase& sdk = PVPlatformBase::ShareInstance();
  if (sdk.IsInited()) co_return;
  GameUpdateMan::Instance().Viewer().SetCircle(false, nullptr);
  // The title is looked up only when the update strings are there; the box opens without them as
  // well.
  const std::string title =
      UpdateStringConfigParams ? UpdateStringConfigParams->Get("PlatformSDKString_InitFailedTitle") : std::string();
  WaitForUserClick box(MessageBoxStyle::MB_OK, sdk.GetErrStr(PlatformSDKInitResultCode), title, "", "");
  co_await box;
  DeviceLog("MainChain PlatformSDK not initialised, quit");
  FailStartup(StartupFailure::Setup, "the platform SDK did not initialise");
  // The chain does not count on ExitGame ending the process at once: the flag set after it is what
  // makes MainChain return.
  ExitGame();
  *stopped = true;
}

engine::Routine EntryPoint::RunUpdate() {
  DeviceLog("UpdateRoutine Begin");
  PVPlatformBase& sdk = PVPlatformBase::ShareInstance();
  sdk.SetBreakPoint(SDK::Game_Start_Update);
  co_await GameUpdateMan::Instance().UpdateRoutine();
  sdk.SetBreakPoint(SDK::Game_End_Update);
  DeviceLog("UpdateRoutine End");
  // The packages are opened after the update routine has ended, so that they are opened over the
  // files the update left behind.
  nilo::NILO_InitPackages(WithoutFileScheme(ResPath));
}

// One configuration file per frame.
engine::Routine EntryPoint::ReadConfigurationFiles() {
  DeviceLog("MainChain ReadGameCustomConfigParams");
  ReadGameCustomConfigParams();
  // The values are copied, not referred to, so this has to follow the read above; a later change
  // to the configuration would not reach GImageModel by itself.
  GImageModel::TuningValues() = {GameCustomConfigParams.GImageModelRTNum, GameCustomConfigParams.GImageModelCameraNum,
                                 static_cast<float>(GameCustomConfigParams.GImageModelCameraPoolTime)};
  co_await engine::NextFrame{};
  DeviceLog("MainChain ReadWwiseBankConfigParams");
  ReadWwiseBankConfigParams();
  co_await engine::NextFrame{};
  DeviceLog("MainChain ReadWwiseSoundConfigParams");
  ReadWwiseSoundConfigParams();
  co_await engine::NextFrame{};
  DeviceLog("MainChain ReadPlayerFollowCameraConfig");
  ReadPlayerFollowCameraConfig();
  co_await engine::NextFrame{};
}

void EntryPoint::OpenGameLog() {
  DeviceLog("MainChain CLogFile Init");
  // The settings draw on DocPath from SetUpDataPaths and on the custom configuration, so the log
  // file cannot be opened earlier in the chain. The steps before this one report through
  // DeviceLog.
  CLogFileSettings logSettings;
  logSettings.documentDirectory = DocPath;
  logSettings.isToWriteLogFile = IsToWriteLogFile;
  logSettings.writeLogLevel = WriteLogLevel;
  logSettings.enableLogCache4Debug = GameCustomConfigParams.EnableLogCache4Debug;
  logSettings.deviceInfo =
      CLogExtension::GenerateDeviceInfo(CPlatformConfig::GetLocale().value_or(""), CPlatformConfig::GetPlatForm());
  logSettings.applicationInfo = CLogExtension::GenerateApplicationInfo();
  CLogFile::Init(logSettings);
}

// The method can be const because it writes to the session singleton and only reads its own
// configuration.
void EntryPoint::ConfigureSession() const {
  CGameSession& session = CGameSession::Instance();
  session.PingInterval = GameCustomConfigParams.PingInterval;
  session.MaxProcessProtocol = GameCustomConfigParams.MaxProcessProtocol;
  session.MaxProcessSpecialProtocol = GameCustomConfigParams.MaxProcessSpecialProtocol;
  session.MaxSecondsCheckConnection = GameCustomConfigParams.MaxSecondsCheckConnection;
}

// The logo takes a frame of its own only when there is one to show.
engine::Routine EntryPoint::ShowLogo() {
  engine::SceneObject* logo = panelLogo_.Get();
  if (logo == nullptr) co_return;
  // The panel is switched on and left on; the frame waited out below gives it a chance to be drawn
  // before the next steps take up the thread.
  logo->SetActive(true);
  co_await engine::NextFrame{};
}

void EntryPoint::PlayBackgroundStory() {
  if (VideoManager == nullptr) return;
  const std::string video = (GetEngine().GetApplication().StreamingAssetsPath() / "ELUM_BackgroundStory.mp4").string();
  StartupTrace::Call("VideoPlayerManager.PlayVideo ELUM_BackgroundStory.mp4");
  // Null stands where PreStart passes its end callback, and nothing waits for this video, so the
  // chain moves straight on to GFXConfig and LuaBoot.
  VideoManager->PlayVideo(video, nullptr, nullptr, nullptr, true, false, false, SizeMode::CG);
}

engine::Routine EntryPoint::PreStart() {
  DeviceLog("AndroidPermissionManage Start ...");
  // The callbacks below hold a handle instead of a bare pointer: an answer that comes after this
  // component is gone finds the handle empty and writes nothing.
  const engine::Handle<EntryPoint> self(this);
  // Cleared before the request, so an answer given inside the call itself is not overwritten and
  // the wait below ends at once.
  permissionDone_ = false;
  PlatformControl::MirabAndroidPermissionManage([self] {
    if (self) self->permissionDone_ = true;
  });
  while (!permissionDone_) co_await engine::NextFrame{};

  co_await Splash();
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};

  DeviceLog("PVPlatform InitSDK ...");
  // -1 means "no answer yet" and must be set before InitSDK, which may answer directly. Any other
  // code ends the wait, success or failure alike; CheckPlatformSdk later decides by IsInited
  // whether start-up may go on.
  PlatformSDKInitResultCode = -1;
  PVPlatformBase& sdk = PVPlatformBase::ShareInstance();
  sdk.InitSDK([self](SDK::INITED_STATE /*state*/, std::int32_t code) {
    if (self) self->PlatformSDKInitResultCode = code;
  });
  while (PlatformSDKInitResultCode == -1) co_await engine::NextFrame{};

  DeviceLog(NiloText::FormatLocal("PVPlatform InitSDK result:{0}, return code:{1}, platform type:{2}",
                                  sdk.IsInited() ? "True" : "False", PlatformSDKInitResultCode,
                                  SDK::ToString(sdk.GetPlatformType())));
  sdk.SetBreakPoint(SDK::Game_Start);
  // Has to come before the opening video below, which is played through VideoManager.
  InitVideoManager();

  // The opening video; one that cannot play still ends, so start-up never waits on a missing
  // video.
  videoFinished_ = false;
  const std::string video = (GetEngine().GetApplication().StreamingAssetsPath() / "ELUM_Open.mp4").string();
  StartupTrace::Call("VideoPlayerManager.PlayVideo ELUM_Open.mp4");
  VideoManager->PlayVideo(
      video, nullptr, nullptr,
      [self] {
        if (self) self->videoFinished_ = true;
      },
      false, false, true, SizeMode::CG);
  while (!videoFinished_) {
    // The wait drives the player itself, advancing it once a frame by that frame's time until the
    // end callback sets videoFinished_.
    VideoManager->Tick(GetEngine().GetTime().DeltaTime());
    co_await engine::NextFrame{};
  }
  engine::SceneObject& bridge = GetEngine().CreateObject("AndroidBridge");
  bridge.GetTransform().SetLocalScale(glm::vec3(0.0f));
  bridge.AddComponent<AndroidBridge>();
  ReadConfigTextFromResources();
  co_await engine::NextFrame{};

  ReadConfigXmlFromResources();
  co_await engine::NextFrame{};

  ReadUpdatePromotionXmlFromResources();
}

namespace {
void Fade(float from, float to, float seconds) {
  // Without a fader the fade is skipped, but the waits in Splash still run, so the splash keeps
  // its length.
  if (auto* fader = ScreenFadeEffectManager::Instance()) fader->StartFade(from, to, seconds);
}
}  // namespace

// Shows two frames in turn, each for 1.3 seconds, which include a 0.2 second fade in, followed by
// a 0.2 second fade out: 2 x (1.3 + 0.2) makes about 3 seconds in all. Without a splash panel it
// returns at once.
engine::Routine EntryPoint::Splash() {
  engine::SceneObject* splash = panelSplash_.Get();
  if (splash == nullptr) co_return;
  DeviceLog("Splash Begin");
  splash->SetActive(true);
  Fade(1.0f, 0.0f, 0.2f);
  ShowChild(splash, "Frame_TamselSplash", true);
  co_await *Yielders::GetWaitForSeconds(1.3f);

  Fade(0.0f, 1.0f, 0.2f);
  // The wait is as long as the fade started above, so the frames are swapped while the screen is
  // covered.
  co_await *Yielders::GetWaitForSeconds(0.2f);

  // Fetched again because the panel may have been destroyed during the waits. The helpers take
  // null, so the sequence then runs on without showing anything.
  splash = panelSplash_.Get();
  ShowChild(splash, "Frame_TamselSplash", false);
  Fade(1.0f, 0.0f, 0.2f);
  ShowChild(splash, "Frame_SorrelSplash", true);
  co_await *Yielders::GetWaitForSeconds(1.3f);

  Fade(0.0f, 1.0f, 0.2f);
  co_await *Yielders::GetWaitForSeconds(0.2f);

  splash = panelSplash_.Get();
  ShowChild(splash, "Frame_SorrelSplash", false);
  SetActive(splash, false);
  // The last fade ended at 1.0, with the screen covered. Unless the effect is cleared, the cover
  // would stay over what comes next.
  if (auto* fader = ScreenFadeEffectManager::Instance()) fader->ClearFadeEffect();
  DeviceLog("Splash End");
}

// The marker file decides whether the packaged files are copied. It is written after a copy that
// finished, so a copy cut short leaves no marker and is done again at the next start. A failed
// copy is logged and does not stop the chain.
engine::Routine EntryPoint::FirstRunInstall() {
  // The packaged folder, named relative to the application's packaged files.
  const fs::path source = "res_base";
  const fs::path destination = GetEngine().GetApplication().PersistentDataPath() / "res_base";
  std::error_code error;
  fs::create_directories(destination, error);
  // One marker path, read and written: "<destination>/.lock".
  const fs::path marker = destination / ".lock";
  // A lookup that fails counts as "no marker" and leads to a new copy. The same member is tested
  // again after the install stage, so the second test depends on the stage having set it. When the
  // marker is already there, the copy is skipped but the marker is still written again below.
  IsInstallFinished = fs::exists(marker, error);
  if (!IsInstallFinished) {
    DeviceLog(NiloText::FormatLocal("Begin RunInstallStage... from {0} to {1}", source.string(), destination.string()));
    StartupTrace::Call("GameUpdateMan.RunInstallStage");
    co_await GameUpdateMan::Instance().RunInstallStage(source.string(), destination.string());
    DeviceLog("End RunInstallStage...");
  }
  if (IsInstallFinished) {
    // Written aside and renamed last: a kill before the rename copies everything again.
    fs::path aside = marker;
    // Appends to the file name, giving ".lock.tmp" beside ".lock". Staying in one directory keeps
    // the rename within one file system.
    aside += ".tmp";
    {
      // The inner block ends the stream's life, so the text is flushed and the file closed before
      // the rename.
      std::ofstream out(aside, std::ios::binary | std::ios::trunc);
      out << TotalSizeToCopy;
    }
    CrashPoint::Reach("marker-write");
    fs::rename(aside, marker, error);
    // A failed rename is logged and start-up goes on; on a first run the marker is then missing
    // and the next start copies again.
    if (error) DeviceLog("FirstRunInstall marker not written: " + error.message());
    DeviceLog("FirstRunInstall RunInstallStage() Succeed!");
  } else {
    // The next start copies again; the update may still bring what is missing.
    DeviceLog("FirstRunInstall RunInstallStage() Failed!");
  }
}

// The end of RunUpdate is not enough to begin: the chain is held here, frame by frame, until the
// update manager reports success. The flag is written only when the input fails.
engine::Routine EntryPoint::GameInit(bool* failed) {
  while (!GameUpdateMan::Instance().IsUpdateSucceed()) co_await engine::NextFrame{};
  DeviceLog("GameInit Begin");
  // By the time this answers false, the failure has been reported and ExitGame called, so only the
  // caller's flag is left to set.
  if (!InitLoginInput()) {
    *failed = true;
    co_return;
  }
  co_await engine::NextFrame{};
  ResCacheMan::Instance().Init();
  co_await engine::NextFrame{};
  InitEffectCache();
  co_await engine::NextFrame{};
  ConnectRecycleCallbacks();
  co_await engine::NextFrame{};
  co_await OpenAssetBundles();
  co_await engine::NextFrame{};
  // Creates and registers its bundles through CAssetBundleManager, so it has to follow
  // OpenAssetBundles.
  co_await PreloadBundlesRoutine();
  ReadVersions();
  co_await engine::NextFrame{};
  co_await InitShaders();
  InitVoice();
  co_await engine::NextFrame{};
  InitHudText();
  co_await engine::NextFrame{};
  MaterialPool::Instance().Init();
  co_await engine::NextFrame{};
  co_await InitSound();
  DeviceLog("GameInit End");
}

// Without input the game cannot be played, so start-up stops here and the application quits.
bool EntryPoint::InitLoginInput() {
  CCamCtrlMan::Instance().SetCurCamCtrl(CCamCtrlMan::LOGIN, true, nullptr, 1);
  // Starts as false so that an exception from Init and a plain false answer take the same failure
  // path below.
  bool inputReady = false;
  try {
    StartupTrace::Call("InputManager.Init");
    inputReady = InputManager::Instance().Init();
  } catch (const std::exception& error) {
    NiloDebuger::LogError(error.what());
  }
  if (inputReady) return true;
  NiloDebuger::LogError("Failed to initialize game");
  FailStartup(StartupFailure::Setup, "the game initialisation (input)");
  ExitGame();
  return false;
}

void EntryPoint::InitEffectCache() {
  StartupTrace::Call("CFxCacheMan.Init");
  CFxCacheMan::Instance()->Init();
  // The effect cache's two cut-scene actions switch the props' delayed children; the cut-scene
  // manager runs them when a cut-scene is accepted and when one stops.
  // The hooks are set once, so the manager that holds them is kept across scene loads; a manager
  // made again after a load would play cut-scenes without them.
  CFxCacheMan::SetCutsceneAutoRun = [](bool on) { Delay::IsAutoRun = on; };
  CGManager* const cutscenes = CGManager::Instance();
  // Both calls are made once, here, and hand back the actions to store; the actions themselves run
  // later, when the cut-scene manager calls them.
  cutscenes->OnPlayCallback = CFxCacheMan::Instance()->OnCutscenePlay();
  cutscenes->OnStopCallback = CFxCacheMan::Instance()->OnCutsceneStop();
  KeepAcrossSceneLoads(*cutscenes);
}

// A recycled model's components leave their registries before they are reset.
void EntryPoint::ConnectRecycleCallbacks() {
  StartupTrace::Call("CLogicObjectMan<ObjectBehaviour>.ConnectRecycleCallback");
  // The component is removed by its address, so the registry does not keep a pointer to a model
  // that has gone back for reuse. The callback captures nothing and does not depend on this
  // component's life.
  ObjectBehaviour::OnRecycleCallback = [](ObjectBehaviour& c) { CLogicObjectMan<ObjectBehaviour>::Instance().Remove(&c); };
  StartupTrace::Call("CLogicObjectMan<EntityEffectComponent>.ConnectRecycleCallback");
  EntityEffectComponent::OnRecycleCallback = [](EntityEffectComponent& c) {
    CLogicObjectMan<EntityEffectComponent>::Instance().Remove(&c);
  };
}

engine::Routine EntryPoint::OpenAssetBundles() {
  DeviceLog("GameInit CAssetBundleManager Init");
  co_await CAssetBundleManager::Instance()->Init(ResPath, AssetBundlePath);
}

void EntryPoint::ReadVersions() {
  LoadVersionData();
  DeviceLog(NiloText::FormatLocal("GameInit versions: ab {0}, client {1}", ABVersion, ClientVersion));
}

engine::Routine EntryPoint::InitShaders() {
  StartupTrace::Record("ShaderManager.Init");
  co_await ShaderManager::Instance().Init(GameCustomConfigParams.ShaderWarmUp);
}

void EntryPoint::InitVoice() {
  StartupTrace::Record("VoiceManager.Init");
  // Uses the directory that SetUpDirectories created and emptied, so that step must have run.
  VoiceManager::Instance().Init(VoiceDir);
}

void EntryPoint::InitHudText() {
  StartupTrace::Record("HUDTextMan.Init");
  // Set before Init so that the language is available to it. The code is looked up at each call,
  // not fixed at this moment.
  HUDTextMan::UserLanguageCode = [this] { return GetUserLanguageCode(); };
  if (HUDTextMan* hud = HUDTextMan::Instance()) hud->Init();
}

engine::Routine EntryPoint::InitSound() {
  // With sound switched off the Wwise manager is not even asked for, and SoundMan keeps the value
  // it had.
  if (!GameCustomConfigParams.UseSound) co_return;
  StartupTrace::Record("WwiseSoundMan.Init");
  WwiseSoundMan* sound = WwiseSoundMan::Instance();
  // Start-up keeps a plain pointer to it, so it must outlive scene loads like the other managers.
  KeepAcrossSceneLoads(*sound);
  // Stored before the awaited Init, so a SoundMan that is set does not yet mean that the sound has
  // finished initialising.
  SoundMan = sound;
  co_await sound->Init();
}

void EntryPoint::StartPreloadGameDatas() {
  // A second PreloadGameData drops every store and starts the walk over.
  if (preloadGameDatas_ != 0) StopRoutine(preloadGameDatas_);
  // The id is kept so that the next call can stop this walk. Zero stands for "none started".
  preloadGameDatas_ = StartRoutine(PrelaodGameDatas());
}

// Does one Step per frame until the shared preload stops running. The scripts set it off through
// the starter that RegisterLuaModules installs, not through the chain.
engine::Routine EntryPoint::PrelaodGameDatas() {
  TemplatePreloadRoutine& preload = TemplatePreloadRoutine::Shared();
  preload.Start();
  while (preload.IsRunning()) {
    co_await engine::NextFrame{};
    preload.Step();
  }
}

engine::Routine EntryPoint::PreloadBundlesRoutine() {
  // A copy, so the list stays the same across the frames waited below and names[i] keeps matching
  // requests[i].
  const std::vector<std::string> names = GameCustomConfigParams.PreloadBundles;
  if (names.empty()) co_return;
  std::vector<std::shared_ptr<engine::AssetBundleCreateRequest>> requests;
  requests.reserve(names.size());
  for (const std::string& name : names) requests.push_back(CAssetBundleManager::GetAssetBundleCreateRequest(name));
  const auto readyCount = [&requests] {
    // A null request counts as ready; otherwise the wait could never end. With three names, one
    // null, one done and one still loading, the count is 2 of 3 and another frame is waited.
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                                                  [](const auto& request) { return !request || request->IsDone(); }));
  };
  while (readyCount() < requests.size()) co_await engine::NextFrame{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Bundles are registered after all requests are ready, in the order of the configuration. A
    // name without a request is passed over.
    if (requests[i]) CAssetBundleManager::AddLoadedAssetBundle(names[i], requests[i]->GetAssetBundle());
  }
  co_await engine::NextFrame{};
}

engine::Routine EntryPoint::LuaBoot() {
  DeviceLog("LuaBoot Begin");
  // The loaders come first because the "require" calls in RunBootScripts need them to find their
  // files.
  ConnectScriptLoaders();
  RegisterLuaModules();
  // The shift turns megabytes into bytes: 64 becomes 67,108,864. The cast comes before the shift,
  // so with a 64-bit size_t a budget of 4096 does not overflow an int.
  LuaScriptMgr::Instance().GetLuaState()->SetMemoryBudget(
      static_cast<std::size_t>(GameCustomConfigParams.LuaMemoryBudgetMB) << 20);
  co_await engine::NextFrame{};
  co_await BindLuaModules();
  if (!StartLuaState()) co_return;
  co_await engine::NextFrame{};
  if (!RunBootScripts()) co_return;
  co_await engine::NextFrame{};
  bool failed = false;
  co_await RunScriptPreload(&failed);
  if (failed) co_return;
  ApplyDesignSize();
  co_await engine::NextFrame{};
  CallGameStart();
  co_await engine::NextFrame{};
  // Runs whether or not the start call succeeded, since CallGameStart handles its own failure and
  // returns nothing.
  StartBackgroundWork();
  DeviceLog("LuaBoot End");
  co_await engine::NextFrame{};
}

// The scripts load their files and ask about start-up through this component while it lives.
void EntryPoint::ConnectScriptLoaders() {
  // Once the component is gone, both loaders answer "not found" and the start-up query answers
  // false, without touching freed memory.
  const engine::Handle<EntryPoint> self(this);
  LuaStatic::Load = [self](std::string_view name) -> std::optional<std::string> {
    return self ? self->CustomLoader(name) : std::nullopt;
  };
  LuaStatic::LoadFromAssetsPath = [self](std::string_view name) -> std::optional<std::string> {
    return self ? self->LoadFromAssetsPath(name) : std::nullopt;
  };
  // CallGameStart sets IsInited after the Lua call has returned, so a script asking from inside
  // that first call is still told false.
  LuaStatic::IsStartupFinished = [self] { return self && self->IsInited; };
}

// The modules bound into the new state: the GameUtil rows of every layer, then the others.
void EntryPoint::RegisterLuaModules() {
  const engine::Handle<EntryPoint> self(this);
  // Comes before the Install calls, so binders from an earlier registration are gone and the ones
  // added below are kept.
  LuaScriptMgr::ClearBinders();
  GameUtilWrap::AddRows(StartupGameUtil::Rows());
  GameUtilWrap::AddRows(LoginGameUtil::Rows());
  GameUtilWrap::AddRows(DeviceGameUtil::Rows());
  GameUtilWrap::AddRows(DiagnosticsGameUtil::Rows());
  OSUtility::SetFormPoster(&DeviceGameUtil::PostForm);
  GameUtilModule::Install();
  HostModules::PrepareRows();
  CGameSessionWrap::Install();
  PlatformSDKWrap::Install();
  PlatformSDKWrap::PrepareRows();
  RenderWrap::Install();
  EntityWrap::Install();
  AppearanceWrap::Install();
  FxCacheWrap::Install();
  GameObjectPoolWrap::Install();
  UiWrap::Install();
  // The scripts' timers get the address of Timers, not a copy, so both sides work on the same
  // object.
  TimerUtilWrap::UseGlobalTimers(&Timers);
  // Path and language are fetched at each call. After the component is gone the language falls
  // back to "TW".
  GameUtilTemplates::SetResourceContext([self] { return self ? self->ResPath : std::string(); },
                                        [self] { return self ? self->GetUserLanguageCode() : std::string("TW"); });
  GameUtilTemplates::SetPreloadStarter([self] {
    if (self) self->StartPreloadGameDatas();
  });
}

engine::Routine EntryPoint::BindLuaModules() {
  // The binding is spread over frames: each MoveNext does a part of it, and a frame is waited
  // after each until it answers false.
  BindRoutine bind = LuaScriptMgr::Instance().Bind();
  while (bind.MoveNext()) co_await engine::NextFrame{};
}

// Catches every standard exception, where the two later script steps catch LuaScriptException. The
// false answer makes LuaBoot stop before a boot script runs.
bool EntryPoint::StartLuaState() {
  try {
    LuaScriptMgr::Instance().Start();
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    DeviceLog("LuaBoot stopped: the value-type modules failed");
    FailStartup(StartupFailure::LuaBoot, "the Lua value-type modules");
    return false;
  }
  return true;
}

bool EntryPoint::RunBootScripts() {
  LuaScriptMgr& mgr = LuaScriptMgr::Instance();
  try {
    // The order matters: if "init" throws, "preload" is not loaded. RunScriptPreload later calls a
    // global named "preload", which must exist by then. The double brackets are Lua string quotes.
    mgr.DoString("require [[init]]");
    mgr.DoString("require [[preload]]");
  } catch (const LuaScriptException& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    DeviceLog("LuaBoot stopped: the boot scripts failed");
    FailStartup(StartupFailure::LuaBoot, "the Lua boot scripts (init, preload)");
    return false;
  }
  return true;
}

// The scripts' "preload" runs once a frame until it answers true; its finishing frame is waited
// out here, so the chain goes on in a fresh frame.
engine::Routine EntryPoint::RunScriptPreload(bool* failed) {
  lua_State* L = LuaScriptMgr::Instance().GetL();
  if (L == nullptr) co_return;
  // The stack height on entry, restored on the failing and the finishing path so that no leftovers
  // stay on the shared state.
  const int top = lua_gettop(L);
  while (true) {
    StartupTrace::Record("preload");
    lua_getglobal(L, "preload");
    bool done = false;
    // One result is asked for and read inside the handler. By Lua's rules only nil and false count
    // as false, so a "preload" that returns 0 is taken as finished, while one that returns nothing
    // is called again next frame.
    if (!CallOnStack(L, 0, {LuaHandler::None, 1, [&done](lua_State* state, int first) {
                            done = lua_toboolean(state, first) != 0;
                          }})) {
      lua_settop(L, top);
      DeviceLog("LuaBoot stopped: preload failed");
      FailStartup(StartupFailure::LuaBoot, "the Lua preload");
      *failed = true;
      co_return;
    }
    if (done) {
      lua_settop(L, top);
      co_await engine::NextFrame{};
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void EntryPoint::ApplyDesignSize() {
  int width = 0;
  int height = 0;
  LuaScriptMgr::Instance().GetDesignWidthAndHeight(width, height);
  DesignWidth = width;
  DesignHeight = height;
  ApplyDesignContentScale();
  engine::Graphics::Clear(true, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 128.0f);
  StartupTrace::Record("GL.Clear black depth 128");
}

// Art-test builds open the scene test in place of the game.
void EntryPoint::CallGameStart() {
  const char* const boot = BeForArtTest ? "SceneTest" : "StartGame";
  DeviceLog(std::string("LuaBoot ") + boot);
  try {
    LuaScriptMgr::Instance().CallLuaFunction(boot);
    // Reached only when the Lua call did not throw, so a failed start leaves the game unmarked.
    IsInited = true;
    MarkGameStarted();
  } catch (const LuaScriptException& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    // Also takes the flag back if the exception came from MarkGameStarted, after IsInited had been
    // set.
    IsInited = false;
    FailStartup(StartupFailure::LuaBoot, std::string("the Lua call ") + boot);
  }
}

void EntryPoint::StartBackgroundWork() {
  StartupTrace::Record("GUISound.ReadSoundResPath");
  GUISound::ReadSoundResPath();
  // Started as a routine of its own and not awaited, so LuaBoot can finish while the loop goes on.
  StartRoutine(BackgroundLoop());
}

}  // namespace client
