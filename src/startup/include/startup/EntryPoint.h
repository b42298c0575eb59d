// The client's one start-up component: it sits on a scene object of the first scene, survives scene
// loads, receives the engine's calls (creation, start, every frame, late frame, pause, low memory,
// quit), runs the start-up chain from the first frame up to the Lua call "StartGame", then pulls
// every manager once per frame in a fixed order, and owns the directory paths, the configuration
// records, the frame timer lists and the debug commands. Reached everywhere as EntryPoint::Instance().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/PlayerFollowCameraConfig.h"
#include "camera/PlayerNearCameraConfig.h"
#include "core/CTimerList.h"
#include "core/GlobalTimers.h"
#include "core/LogLevel.h"
#include "startup/GameCustomConfigParams.h"
#include "startup/GamePersistentConfigParams.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "update/UpdatePromotionParams.h"
#include "sound/SoundConfigFiles.h"
#include "update/AccountRoleInfo.h"
#include "session/sdk/IVideoManager.h"
#include "update/ServerConfigParams.h"
#include "update/ServerInfo.h"
#include "update/UpdateConfigParams.h"
#include "update/UpdateStringConfigParams.h"

namespace client {

class ISoundMan;

class EntryPoint : public engine::Component, public IVideoManagerHolder {
 public:
  EntryPoint();
  ~EntryPoint() override;

  IVideoManager* HeldVideoManager() const override { return VideoManager; }

  // The kept instance; else the first EntryPoint among the loaded objects; else a new object
  // "EntryPoint" with the component. Null only without an engine.
  static EntryPoint* Instance();

  LogLevel WriteLogLevel = LogLevel::Warning;
  // ---- directories (set by the chain) ----
  std::string ResPath, AssetBundlePath, DocPath, LibPath, TmpPath, ConfigPath, LuaPath, VoiceDir, CustomPicDir,
      UserBillingFile, UserDataDir;
  // ---- switches authored with the scene ----
  bool IsToWriteLogFile = true;
  bool UseWwiseStreamingAssets = false;
  bool UseWwiseEngineLog = false;
  bool BeForArtTest = false;
  // Developers' runs skip the update (the client's --skip-update); a shipped client never does.
  static inline bool SkipUpdateByDefault = false;
  bool SkipUpdate = SkipUpdateByDefault;

  static inline double ServerTimeGap = 0.0;
  std::int32_t DesignWidth = 0;
  std::int32_t DesignHeight = 0;
  // The frame and late timer lists, also reached by the Lua timer functions.
  GlobalTimers Timers;
  CTimerList& TimerList = Timers.TimerList;
  CTimerList& LateTimerList = Timers.LateTimerList;

  // How the last start-up ended short of the game, for the client program's exit status: the
  // kind of failure and the step that failed. Reset when a start-up begins; kept after the
  // component is gone, so the program can still read it once the engine has shut down.
  enum class StartupFailure { None, Setup, LuaBoot };
  struct StartupStep {
    std::string name;  // as the device log names it: "MainChain", "Splash", "UpdateRoutine", ...
    int frame = 0;     // the frame it began
  };
  struct StartupOutcome {
    StartupFailure failure = StartupFailure::None;
    std::string step;
    bool gameStarted = false;  // "StartGame" (or "SceneTest") was called and returned
    // The chain's steps begun ("<name> Begin" in the device log) and not yet ended ("<name> End"),
    // innermost last, up to the game's start: where a start that ran out of frames stands.
    std::vector<StartupStep> openSteps;
  };
  static const StartupOutcome& LastStartupOutcome();

  bool IsInited = false;
  bool IsCurlInited = false;
  bool IsQuiting = false;
  bool IsInstallFinished = false;

  // ---- start-up panels ----
  engine::SceneObject* PanelMessageBox();
  engine::SceneObject* PanelCirle();
  engine::SceneObject* PanelLogo();
  engine::SceneObject* PanelHotUpdate() const { return panelHotUpdate_.Get(); }
  engine::SceneObject* PanelSplash() const { return panelSplash_.Get(); }
  engine::SceneObject* PanelMonition() const { return panelMonition_.Get(); }
  engine::SceneObject* PanelFPS() const { return panelFPS_.Get(); }
  void EnablePanelLogo(bool enable);
  // The logo panel's fading mask ("Img_Mask"), while the panel lives.
  engine::SceneObject* ImgLogoMask() const { return imgLogoMask_.Get(); }

  ISoundMan* SoundMan = nullptr;
  IVideoManager* VideoManager = nullptr;
  void InitVideoManager();

  // ---- configuration records ----
  std::unique_ptr<client::ServerConfigParams> ServerConfigParams = std::make_unique<client::ServerConfigParams>();
  std::unique_ptr<client::UpdateConfigParams> UpdateConfigParams = std::make_unique<client::UpdateConfigParams>();
  std::unique_ptr<client::UpdateStringConfigParams> UpdateStringConfigParams = std::make_unique<client::UpdateStringConfigParams>();
  std::unique_ptr<client::UpdatePromotionParams> UpdatePromotionParams = std::make_unique<client::UpdatePromotionParams>();
  client::GameCustomConfigParams GameCustomConfigParams;
  client::WwiseBankConfigParams WwiseBankConfigParams;
  client::WwiseSoundConfigParams WwiseSoundConfigParams;
  client::PlayerFollowCameraConfig PlayerFollowCameraConfig;
  client::PlayerNearCameraConfig PlayerNearCameraConfig;
  client::GamePersistentConfigParams GamePersistentConfigParams;

  std::int32_t PlatformSDKInitResultCode = -1;
  std::int64_t TotalSizeToCopy = 0;
  // Null once the clean-up after the update returned it to the text list pool.
  std::optional<std::vector<std::string>> ListFilesToCopy;
  std::string StrLanguageCode;

  bool DebugOptionShowTerrain = true;
  bool DebugOptionShowBlocks = true;
  bool DebugOptionShowFx = true;
  bool DebugOptionShowProjector = true;
  engine::Handle<engine::Transform> CmdTransform, LogTransform, SkillSlotTransform, UIHeadTransform;

  static inline std::string ABVersion;
  static inline std::string ClientVersion;

  // ---- paths and file loaders ----
  void SetupPath();
  std::string GetFullResPath(std::string_view basePath, std::string_view fileName, bool isLocalized);
  std::optional<std::string> CustomLoader(std::string_view name) const;
  std::optional<std::string> LoadFromAssetsPath(std::string_view name) const;

  // ---- packaged texts ----
  void ReadConfigTextFromResources();
  void ReadConfigXmlFromResources();
  void ReadUpdateStringXmlFromResources(std::string_view language);
  void ReadUpdatePromotionXmlFromResources();

  // ---- configuration files below ConfigPath ----
  void ReadGameCustomConfigParams();
  void ReadWwiseBankConfigParams();
  void ReadWwiseSoundConfigParams();
  void ReadPlayerFollowCameraConfig();
  bool ReadPlayerNearCameraConfig(int prof);

  // ---- server configuration and update addresses ----
  bool ReadServerConfigXml(std::string_view fileName);
  bool ReadServerConfigFile(std::string_view fileName, std::string& dynamicServerUrl,
                            std::string& dynamicAccountServerUrl, std::string& androidUrl, std::string& iosUrl);
  std::string GetUpdateServerUrl1() const;
  std::string GetUpdateServerUrl2() const { return {}; }
  std::string GetUpdateServerUrl3() const { return {}; }
  std::string GetClientServerUrl() const;

  // ---- user language ----
  std::string GetUserLanguageCode();
  std::optional<std::string> ReadUserLanguageCode() const;
  bool WriteUserLanguageCode(std::string_view code) const;

  void LoadVersionData();

  // ---- login-side jobs: server list, account roles, notice, custom pictures ----
  std::vector<ServerInfo> ServerInfoList;
  std::vector<ServerInfo> TestServerInfoList;
  std::vector<AccountRoleInfo> AccountRoleInfoList;
  using UploadPictureCallback =
      std::function<void(const std::string& file, const std::optional<std::string>& err, bool success)>;
  using DownloadPictureCallback =
      std::function<void(const std::string& file, int retCode, const std::optional<std::string>& err)>;
  // Each callback is called exactly once, on the main thread, also on every failure path.
  void RequestServerList(std::function<void(bool)> callback);
  void RequestAccountRoleList(const std::string& account, std::function<void(bool)> callback);
  void RequestGameNotice(std::function<void(bool, const std::string&)> callback);
  void AddOneToServerList(const ServerInfo& serverInfo);
  void AddToServerList(const std::vector<ServerInfo>& list);
  // False (and no callback) when the file is unreadable, empty or above 10 MiB.
  bool UploadPicture(const std::string& strFile, const std::string& playerGuid, UploadPictureCallback callback);
  // False (and no callback) for a name that leaves CustomPicDir or without a download address.
  bool DownloadPicture(const std::string& strFile, int timeout, DownloadPictureCallback callback);
  // A name below CustomPicDir: relative, no "..", no drive, no NUL.
  static bool IsCustomPicName(std::string_view name);
  void OnPhotoCameraFileResult(const std::string& strFile);

  // ---- Lua, quit and debug commands ----
  void CGCallLuaFunction(std::string_view name);
  static void ExitGame();
  void OnDebugCmd(std::string_view cmd);

  // The engine's low-memory call; it runs whether or not start-up has ended.
  void OnLowMemory() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  // Renders a screen larger than the design size at the design size (start and every resume).
  void ApplyDesignContentScale() const;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // Records the first failure of this start-up and logs which step it was.
  static void FailStartup(StartupFailure failure, std::string step);
  static void MarkGameStarted();
  // The device-log line, also recorded in the start-up trace.
  void DeviceLog(std::string_view text) const;
  engine::SceneObject* InstantiatePanel(std::string_view path, bool stretch);
  void CleanupUpdateResources();
  // Hands the world the paths, the tuning and the placeholders of the services it calls.
  void ConnectWorld();
  // The sound layer's hooks and component types, and where the sound engine reads its banks.
  void ConnectSound();
  // Hands the effects layer the services it calls, and starts the cameras' render.
  void ConnectFx();
  static void ConnectEntities();
  static void DisconnectEntities();
  void DisconnectFx();
  // The cut-scene manager's folders, timers and video player, and its answers to the timeline and input.
  void ConnectCutscenes();
  static void DisconnectCutscenes();
  void ConnectUi();
  static void DisconnectUi();
  // Hands the update flow and its screens what they take from start-up.
  void ConnectUpdateFlow();
  static void DisconnectUpdateFlow();

  // The start-up chain and its steps, in their order. A step that answers false has recorded the
  // start-up's failure already; the chain only stops.
  engine::Routine MainChain();
  engine::Routine PreStart();
  engine::Routine Splash();
  void SetUpDataPaths();
  void SetUpDirectories();
  void ReadUpdateStrings();
  void OpenUpdateScreen();
  // Tells the player the platform SDK did not start and quits; sets *stopped then.
  engine::Routine CheckPlatformSdk(bool* stopped);
  engine::Routine FirstRunInstall();
  engine::Routine RunUpdate();
  engine::Routine ReadConfigurationFiles();
  void OpenGameLog();
  void ConfigureSession() const;
  engine::Routine ShowLogo();
  void PlayBackgroundStory();

  // The game's managers, one per frame; sets *failed when the game cannot be played.
  engine::Routine GameInit(bool* failed);
  bool InitLoginInput();
  void InitEffectCache();
  static void ConnectRecycleCallbacks();
  engine::Routine OpenAssetBundles();
  void ReadVersions();
  engine::Routine InitShaders();
  void InitVoice();
  void InitHudText();
  engine::Routine InitSound();
  engine::Routine PreloadBundlesRoutine();
  // The scripts' preload of template kinds, one kind per frame; GameUtil.PreloadGameData starts it.
  engine::Routine PrelaodGameDatas();
  void StartPreloadGameDatas();
  // The Lua state from its modules to the call "StartGame"; a step that fails ends it there.
  engine::Routine LuaBoot();
  void ConnectScriptLoaders();
  void RegisterLuaModules();
  static engine::Routine BindLuaModules();
  bool StartLuaState();
  bool RunBootScripts();
  engine::Routine RunScriptPreload(bool* failed);
  void ApplyDesignSize();
  void CallGameStart();
  void StartBackgroundWork();
  engine::Routine BackgroundLoop();
  engine::Routine ShowSdkErrorBox(int code);
  engine::Routine ServerListRoutine(std::function<void(bool)> callback);
  engine::Routine AccountRoleRoutine(std::string account, std::function<void(bool)> callback);
  engine::Routine GameNoticeRoutine(std::string url, std::function<void(bool, const std::string&)> callback);
  engine::Routine UploadPictureRoutine(std::string file, std::string bytes, std::string url, UploadPictureCallback callback);
  engine::Routine DownloadPictureRoutine(std::string file, std::string target, std::string url, int timeout,
                                         DownloadPictureCallback callback);

  std::optional<std::string> ReadConfigFile(std::string_view fileName) const;
  template <class Record>
  void ReadConfigRecord(std::string_view fileName, Record& record, std::string_view warning);

  engine::Handle<engine::SceneObject> panelMessageBox_, panelCirle_, panelHotUpdate_, panelLogo_, panelFPS_,
      panelSplash_, panelMonition_;
  engine::Handle<engine::SceneObject> imgLogoMask_;
  std::uint64_t cameraRenderToken_ = 0;
  bool videoFinished_ = false;
  bool permissionDone_ = false;
  // The first game frames go to the device log, so that a run shows the game taking over.
  int loggedGameFrames_ = 0;
  engine::RoutineId preloadGameDatas_ = 0;

  static inline EntryPoint* instance_ = nullptr;
};

}  // namespace client
