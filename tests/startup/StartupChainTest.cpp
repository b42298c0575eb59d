// The start-up chain frame by frame against the placeholders: the SDK wait, the first-run marker,
// the preload loop, the boot function, and where Lua errors stop start-up.
#include <algorithm>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>

#include "StartupFixture.h"
#include "session/sdk/FileBilling.h"
#include "cutscene/CGManager.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/LayerMask.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "ui/GNewUITools.h"
#include "templates/TemplateDataManagerCollection.h"
#include "templates/TemplateFileWriter.h"
#include "engine/ui/EventData.h"
#include "engine/video/Mp4Header.h"
#include "platform/SoundEngine.h"
#include "ui/GUISound.h"
#include "ui/widgets/TweenComponent.h"
#include "ui/containers/GNewTableBase.h"

namespace client::test {
namespace {

TEST_F(StartupTest, BootsToStartGameThroughEveryStepInOrder) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  const std::vector<std::string> milestones = {
      "MainChain Begin", "PVPlatform InitSDK ...", "MainChain SetupPath", "MainChain NILO_Init",
      "MainChain UserLanguage TW", "GameUpdateMan.RunInstallStage", "UpdateRoutine Begin",
      "MainChain ReadGameCustomConfigParams", "MainChain ReadWwiseBankConfigParams",
      "MainChain ReadWwiseSoundConfigParams", "MainChain ReadPlayerFollowCameraConfig", "MainChain CLogFile Init",
      "GameInit Begin", "InputManager.Init", "GameInit CAssetBundleManager Init", "ShaderManager.Init",
      "WwiseSoundMan.Init", "GameInit End", "MainChain CleanupUpdateResources", "LuaBoot Begin", "preload",
      "LuaBoot StartGame", "GUISound.ReadSoundResPath", "LuaBoot End"};
  long previous = -1;
  for (const std::string& step : milestones) {
    const long at = IndexOf(step);
    EXPECT_GT(at, previous) << step;
    previous = std::max(previous, at);
  }
  // The configuration files are read one per frame.
  EXPECT_EQ(StartupTrace::FrameOf("MainChain ReadWwiseBankConfigParams"),
            StartupTrace::FrameOf("MainChain ReadGameCustomConfigParams") + 1);
  EXPECT_EQ(StartupTrace::FrameOf("MainChain ReadPlayerFollowCameraConfig"),
            StartupTrace::FrameOf("MainChain ReadGameCustomConfigParams") + 3);
  EXPECT_EQ(entry->DesignWidth, 800);
  EXPECT_EQ(entry->DesignHeight, 600);
  EXPECT_EQ(entry->ResPath, (harness->RunDir() / "res_base").string());
  EXPECT_TRUE(std::filesystem::is_directory(entry->UserDataDir));
  // The update texts and panels are gone after the update.
  EXPECT_EQ(entry->UpdateStringConfigParams, nullptr);
  EXPECT_FALSE(entry->ListFilesToCopy.has_value());
  EXPECT_EQ(entry->PanelSplash(), nullptr);
  EXPECT_EQ(entry->ABVersion, "0");
  EXPECT_EQ(entry->ClientVersion, "1.0.0.1");
}

// Every step's frame, counted from the step before it (the placeholders' own durations, such as
// the install copy and the bundle manager's start, stay out of the count). The splash takes its
// four timed waits (1.3 s, 0.2 s, 1.3 s, 0.2 s) at 30 frames a second.
TEST_F(StartupTest, EveryStepTakesTheFramesOfTheChain) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  struct Step {
    const char* step;
    const char* after;
    int frames;
  };
  const Step steps[] = {
      {"Splash End", "MainChain Begin", 90},
      {"PVPlatform InitSDK ...", "Splash End", 2},                // two yields after the splash
      // The player reports the missing opening video a frame later; then listfile and the two
      // configurations.
      {"MainChain SetupPath", "PVPlatform InitSDK ...", 3},
      {"MainChain NILO_Init", "MainChain SetupPath", 2},          // the paths, then the crash report
      {"MainChain UserLanguage TW", "MainChain NILO_Init", 1},    // the directories
      {"GameUpdateMan.InitUpdateUI", "MainChain UserLanguage TW", 1},
      {"GameUpdateMan.RunInstallStage", "GameUpdateMan.InitUpdateUI", 0},
      {"UpdateRoutine Begin", "FirstRunInstall RunInstallStage() Succeed!", 1},
      {"MainChain ReadGameCustomConfigParams", "UpdateRoutine End", 2},  // the update, then its empty frame
      {"MainChain ReadWwiseBankConfigParams", "MainChain ReadGameCustomConfigParams", 1},
      {"MainChain ReadWwiseSoundConfigParams", "MainChain ReadWwiseBankConfigParams", 1},
      {"MainChain ReadPlayerFollowCameraConfig", "MainChain ReadWwiseSoundConfigParams", 1},
      {"MainChain CLogFile Init", "MainChain ReadPlayerFollowCameraConfig", 1},
      {"GameInit Begin", "MainChain CLogFile Init", 1},
      {"CFxCacheMan.Init", "GameInit Begin", 2},  // the input, then the resource cache
      {"CLogicObjectMan<ObjectBehaviour>.ConnectRecycleCallback", "CFxCacheMan.Init", 1},
      {"GameInit CAssetBundleManager Init", "CLogicObjectMan<ObjectBehaviour>.ConnectRecycleCallback", 1},
      {"ShaderManager.Init", "GameInit versions: ab 0, client 1.0.0.1", 1},  // the versions, then the shaders
      // The fixture ships no shader bundle: the registry waits one frame for its late load to fail.
      {"HUDTextMan.Init", "ShaderManager.Init", 2},
      {"GameInit End", "HUDTextMan.Init", 3},  // the HUD text, the materials, then the sound engine starts over one frame
      {"MainChain CleanupUpdateResources", "GameInit End", 0},
      {"VideoPlayerManager.PlayVideo ELUM_BackgroundStory.mp4", "MainChain CleanupUpdateResources", 1},  // the logo
      {"LuaBoot Begin", "VideoPlayerManager.PlayVideo ELUM_BackgroundStory.mp4", 1},
      {"preload", "LuaBoot Begin", 9},  // the modules, the binding's six yields, the state's start and the boot scripts
      {"OSUtility.SetDesignContentScale 800x600", "preload", 1},
      {"GL.Clear black depth 128", "OSUtility.SetDesignContentScale 800x600", 0},  // the design size clears the screen
      {"LuaBoot StartGame", "OSUtility.SetDesignContentScale 800x600", 1},
      {"GUISound.ReadSoundResPath", "LuaBoot StartGame", 1},
      {"LuaBoot End", "LuaBoot StartGame", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.step);
    const std::int64_t at = StartupTrace::FrameOf(step.step);
    const std::int64_t from = StartupTrace::FrameOf(step.after);
    ASSERT_GE(at, 0);
    ASSERT_GE(from, 0) << step.after;
    EXPECT_EQ(at - from, step.frames);
  }
}

// The opening video is played through: prepared in the frame after the call, shown in the next,
// then 1.5 s at 30 frames a second, before the chain goes on as it does without a video.
TEST_F(StartupTest, TheOpeningVideoHoldsStartUpUntilItsEnd) {
  std::filesystem::create_directories(streaming);
  const auto movie = engine::video::WriteMp4MovieHeader({1000, 1500});
  for (const char* name : {"ELUM_Open.mp4", "ELUM_BackgroundStory.mp4"}) {
    std::ofstream(streaming / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
  }
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  EXPECT_EQ(StartupTrace::FrameOf("MainChain SetupPath") - StartupTrace::FrameOf("PVPlatform InitSDK ..."), 2 + 2 + 45);
  EXPECT_TRUE(harness->LogContains("VideoPlayerManager ended ELUM_Open.mp4"));
  EXPECT_TRUE(harness->LogContains("VideoPlayerManager playing ELUM_BackgroundStory.mp4"));
  EXPECT_FALSE(harness->LogContains("VideoPlayer got error"));
}

TEST_F(StartupTest, SdkAnswerEndsTheWaitInTheFrameItArrives) {
  AddEntryPoint();
  RunUntilStarted();
  // The SDK answers inside InitSDK: the result line follows in the same frame.
  EXPECT_EQ(StartupTrace::FrameOf("PVPlatform InitSDK ..."),
            StartupTrace::FrameOf("PVPlatform InitSDK result:True, return code:0, platform type:PLATFORM_SORREL_ANDROID"));
}

TEST_F(StartupTest, ChainWaitsForALateSdkAnswerWithoutLimit) {
  sdk->answersInsideInit = false;
  AddEntryPoint();
  harness->Step(200);
  ASSERT_GE(StartupTrace::FrameOf("PVPlatform InitSDK ..."), 0);
  EXPECT_EQ(StartupTrace::FrameOf("MainChain SetupPath"), -1);
  sdk->AnswerInit(99);
  const std::int64_t answered = harness->Engine().GetTime().FrameCount();
  harness->Step();
  EXPECT_EQ(StartupTrace::FrameOf("PVPlatform InitSDK result:True, return code:99, platform type:PLATFORM_SORREL_ANDROID"),
            answered + 1);
  RunUntilStarted();
  EXPECT_TRUE(entry->IsInited);
}

TEST_F(StartupTest, SdkThatIsNotInitialisedShowsItsErrorAndQuits) {
  sdk->isInited = false;
  sdk->initCode = 7;
  AddEntryPoint();
  harness->Step(300);
  // The box waits for its button; the circle is gone before it.
  ASSERT_TRUE(harness->Engine().IsPlaying());
  ASSERT_NE(WaitForUserClick::CurMsgBox(), nullptr);
  EXPECT_FALSE(entry->PanelCirle()->ActiveSelf());
  EXPECT_EQ(BoxText("Lab_MsgTitle"), entry->UpdateStringConfigParams->Get("PlatformSDKString_InitFailedTitle"));
  WaitForUserClick::CurMsgBox()->OnClickYes();
  harness->Step(5);
  EXPECT_FALSE(harness->Engine().IsPlaying());
  EXPECT_EQ(IndexOf("Begin RunInstallStage"), -1);
  EXPECT_EQ(IndexOf("UpdateRoutine Begin"), -1);
  EXPECT_FALSE(entry != nullptr && entry->IsInited);
}

TEST_F(StartupTest, PreloadAnsweringFalseCostsOneFramePerAnswer) {
  const auto framesToStartGame = [this](int falses) {
    StartupTrace::Reset();
    StartupTrace::Enable(true);
    TearDown();
    SetUp();
    WriteText(BaseLua() / "preload.lua", PreloadScript(falses));
    AddEntryPoint();
    RunUntilStarted();
    EXPECT_TRUE(entry->IsInited);
    EXPECT_EQ(StartupTrace::Count("preload"), static_cast<std::size_t>(falses + 1));
    return StartupTrace::FrameOf("LuaBoot StartGame") - StartupTrace::FrameOf("preload");
  };
  const std::int64_t direct = framesToStartGame(0);
  const std::int64_t afterTen = framesToStartGame(10);
  EXPECT_EQ(afterTen - direct, 10);
}

TEST_F(StartupTest, TheGameLogOpensWithTheDeviceAndApplicationDescriptions) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  std::ifstream file(std::filesystem::path(entry->DocPath) / "Logs" / "gamelog.txt", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t device = log.find(": [systeminfo] \nlocale: ");
  const std::size_t application = log.find("\n[applicationInfo] \nproductName: ");
  ASSERT_NE(device, std::string::npos) << log;
  ASSERT_NE(application, std::string::npos) << log;
  // The first entry, before anything else the run logged.
  EXPECT_EQ(log.substr(0, device).find('\n'), std::string::npos) << log;
  EXPECT_LT(device, application);
  for (const char* line : {"\nplatform: Android\n", "\n64bit: True\n", "\ndeviceModel: ", "\nprocessorCount: ",
                           "\nbundleIdentifier: ", "\nappVersion: "}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
}

// The game's own call after start-up: the component's routine loads every listed kind, one per
// frame, in the frames that follow.
TEST_F(StartupTest, PreloadGameDataDuringTheGameLoadsEveryListedKind) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  const std::vector<std::string> kinds = {"KindA", "KindB", "KindC"};
  for (const std::string& kind : kinds) {
    TemplateFileWriter writer(1.0F, 0);
    writer.AddRecord(1, kind);
    WriteText(std::filesystem::path(entry->ResPath) / "Data" / "TW" / (kind + ".data"), writer.Bytes());
  }
  LuaScriptMgr::Instance().DoString(
      "GameUtil.DetermineTemplatePath(); for _, k in ipairs({'KindA', 'KindB', 'KindC'}) do "
      "GameUtil.AddPreloadTemplateData(k) end; GameUtil.PreloadGameData()");
  for (int frame = 0; frame < 5; ++frame) harness->Step();
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(TemplateDataManagerCollection::Instance().HasTemplateDataManager(kind));
    const std::string_view* record = TemplateDataManagerCollection::Instance().GetTemplateDataManager(kind).GetTemplateData(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, kind);
  }
}

TEST_F(StartupTest, TheScriptsFindVoiceFilesInTheVoiceFolderOfStartUp) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  ASSERT_FALSE(entry->VoiceDir.empty());
  WriteText(std::filesystem::path(entry->VoiceDir) / "hello.amr", "voice");
  const auto answer = [](const std::string& name) {
    const auto values = LuaScriptMgr::Instance().DoString("return VoiceUtil.OffLine_IsVoiceFileExist('" + name + "')");
    return values && !values->empty() && std::holds_alternative<bool>(values->front()) && std::get<bool>(values->front());
  };
  EXPECT_TRUE(answer("hello.amr"));
  EXPECT_FALSE(answer("other.amr"));
}

TEST_F(StartupTest, TheBillingTestOfTheScriptsWritesAndReadsTheReceiptsFileOfTheDocumentFolder) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  const std::filesystem::path file = entry->UserBillingFile;
  EXPECT_EQ(file, harness->Engine().GetApplication().PersistentDataPath() / "userbilling.bin");
  // A script error would throw out of DoString and fail the test.
  LuaScriptMgr::Instance().DoString("PlatformSDK.DoFillBillTest('abc')");
  // One record of billing type 1 whose receipt is "abc": 4 + 4 + 4 + 1 + 5 * 4 + (4 + 3) bytes.
  const std::string bytes = ReadText(file);
  EXPECT_EQ(bytes.size(), 40u);
  EXPECT_NE(bytes.find("abc"), std::string::npos);
  FileBilling& billing = FileBilling::Instance();
  billing.Update(1, {});
  LuaScriptMgr::Instance().DoString("PlatformSDK.DoFillBillTest()");
  ASSERT_NE(billing.Get(1), nullptr);
  EXPECT_EQ(billing.Get(1)->Receipt, "abc") << "the read takes the record back from the file";
  harness->RaiseQuit();
  harness.reset();
  EXPECT_EQ(FileBilling::UserBillingFile(), "") << "the run's path goes with its start-up";
  billing.Remove(1);
}

TEST_F(StartupTest, ArtTestBootsSceneTestInsteadOfStartGame) {
  AddEntryPoint().BeForArtTest = true;
  RunUntilStarted();
  EXPECT_TRUE(entry->IsInited);
  EXPECT_GE(IndexOf("LuaBoot SceneTest"), 0);
  EXPECT_EQ(IndexOf("LuaBoot StartGame"), -1);
  const auto calls = LuaScriptMgr::Instance().DoString("return table.concat(calls, ',')");
  ASSERT_TRUE(calls.has_value());
  ASSERT_FALSE(calls->empty());
  EXPECT_EQ(std::get<std::string>((*calls)[0]), "SceneTest");
}

TEST_F(StartupTest, SoundSwitchDecidesWhetherTheSoundManagerExistsAndTicks) {
  struct Case {
    const char* useSound;
    bool expectSound;
  };
  for (const Case c : {Case{"0", false}, Case{"1", true}}) {
    TearDown();
    SetUp();
    WriteText(BaseResources() / "Configs" / "GameCustomConfigParams.xml",
              std::string("<c><UseSound value=\"") + c.useSound + "\"/></c>");
    AddEntryPoint();
    RunUntilStarted();
    ASSERT_TRUE(entry->IsInited) << c.useSound;
    harness->Step(3);
    EXPECT_EQ(entry->SoundMan != nullptr, c.expectSound) << c.useSound;
    EXPECT_EQ(StartupTrace::Count("SoundMan.Tick") > 0, c.expectSound) << c.useSound;
    EXPECT_EQ(StartupTrace::Count("CDebugUIMan.Tick") > 0, true);
    // A panel's click sound reaches the sound engine only through the manager.
    platform::SoundEngineStandIn().ClearCallLog();
    auto& click = harness->CreateObject("Btn").AddComponent<GUISound>();
    click.playType = static_cast<int>(GUISound::PlayType::Custom);
    click.effectType = static_cast<int>(GUISound::EffectType::Click);
    click.customClipName = "ui_btn_press";
    engine::ui::PointerEventData press(nullptr);
    click.OnPointerClick(press);
    const auto& calls = platform::SoundEngineStandIn().CallLog();
    const bool posted = std::any_of(calls.begin(), calls.end(),
                                    [](const std::string& call) { return call.starts_with("PostEvent ui_btn_press"); });
    EXPECT_EQ(posted, c.expectSound) << c.useSound;
  }
}

TEST_F(StartupTest, TabListRowsSoundThroughTheSoundManager) {
  WriteText(BaseResources() / "Configs" / "GameCustomConfigParams.xml", "<c><UseSound value=\"1\"/></c>");
  WriteText(BaseLua() / "init.lua", std::string(kInitScript) + R"lua(
function GetResPath(key)
  if key == "GUISound_RollDown" then return "ui_roll_down" end
  if key == "GUISound_RollUp" then return "ui_roll_up" end
  return nil
end
)lua");
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  ASSERT_NE(entry->SoundMan, nullptr);

  auto& root = harness->CreateObject("Tabs");
  engine::ui::EnsureRectTransform(root).SetSizeDelta({200, 300});
  auto& row = harness->CreateObject("Row", &root.GetTransform());
  engine::ui::EnsureRectTransform(row).SetSizeDelta({200, 50});
  root.SetActive(false);
  auto& tabs = root.AddComponent<GNewTabList>();
  tabs.CellTemplate = &engine::ui::EnsureRectTransform(row);
  root.SetActive(true);
  tabs.SetItemCount(3);

  const auto posted = [] {
    std::vector<std::string> names;
    for (const std::string& call : platform::SoundEngineStandIn().CallLog()) {
      if (!call.starts_with("PostEvent ")) continue;
      names.push_back(call.substr(10, call.find(' ', 10) - 10));
    }
    platform::SoundEngineStandIn().ClearCallLog();
    return names;
  };
  posted();
  // The first choice only switches a row on; a change switches the old row off and the new on.
  tabs.SetSelection(0, -1);
  EXPECT_EQ(posted(), std::vector<std::string>{"ui_roll_down"});
  tabs.SetSelection(2, -1);
  EXPECT_EQ(posted(), (std::vector<std::string>{"ui_roll_up", "ui_roll_down"}));
  // The same row again, and a row that does not exist, are silent.
  tabs.SetSelection(2, -1);
  tabs.SetSelection(7, -1);
  EXPECT_EQ(posted(), std::vector<std::string>{"ui_roll_up"});
}

TEST_F(StartupTest, FirstRunInstallsAndWritesTheMarker) {
  AddEntryPoint();
  RunUntilStarted();
  EXPECT_EQ(StartupTrace::Count("GameUpdateMan.RunInstallStage"), 1u);
  EXPECT_TRUE(std::filesystem::exists(harness->RunDir() / "res_base" / "Lua" / "init.lua"));
  // The listfile's total is written into the marker.
  EXPECT_EQ(ReadText(harness->RunDir() / "res_base" / ".lock"), ListedTotal());
}

TEST_F(StartupTest, SecondStartWithTheMarkerSkipsTheCopyAndRewritesTheMarker) {
  // The resources are already in place from an earlier run; the marker holds an old size.
  std::filesystem::copy(BaseResources(), harness->RunDir() / "res_base", std::filesystem::copy_options::recursive);
  WriteText(harness->RunDir() / "res_base" / ".lock", "12");
  AddEntryPoint();
  RunUntilStarted();
  EXPECT_TRUE(entry->IsInited);
  EXPECT_EQ(StartupTrace::Count("GameUpdateMan.RunInstallStage"), 0u);
  EXPECT_TRUE(entry->IsInstallFinished);
  EXPECT_EQ(ReadText(harness->RunDir() / "res_base" / ".lock"), ListedTotal());
}

TEST_F(StartupTest, LuaErrorsStopStartUpWhereTheyHappen) {
  struct Case {
    const char* name;
    std::string init;
    std::string preload;
    bool backgroundLoop;
  };
  const Case cases[] = {
      {"init raises", "error('broken init')", PreloadScript(0), false},
      {"preload raises", kInitScript, "function preload() error('broken preload') end", false},
      {"preload missing", kInitScript, "-- no preload here", false},
      {"StartGame raises", std::string(kInitScript) + "function StartGame() error('broken start') end",
       PreloadScript(0), true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    WriteText(BaseLua() / "init.lua", c.init);
    WriteText(BaseLua() / "preload.lua", c.preload);
    AddEntryPoint();
    harness->Step(250);
    EXPECT_FALSE(entry->IsInited) << c.name;
    EXPECT_TRUE(harness->LogContains("LuaScriptException: ")) << c.name;
    EXPECT_EQ(StartupTrace::Count("ScenesManager.TickStep1") > 0, c.backgroundLoop) << c.name;
    // The chain still writes its closing line.
    EXPECT_GE(IndexOf("MainChain End"), 0) << c.name;
    // Nothing ticks per frame without a finished start.
    EXPECT_EQ(StartupTrace::Count("CDebugUIMan.Tick"), 0u) << c.name;
  }
}

TEST_F(StartupTest, InputThatFailsToInitialiseQuitsBeforeTheGameStarts) {
  StartupTrace::FailOn("InputManager.Init");
  AddEntryPoint();
  harness->Step(250);
  StartupTrace::StopFailing("InputManager.Init");
  EXPECT_FALSE(harness->Engine().IsPlaying());
  EXPECT_TRUE(harness->LogContains("Failed to initialize game"));
  EXPECT_EQ(IndexOf("GameInit CAssetBundleManager Init"), -1);
  EXPECT_EQ(IndexOf("LuaBoot Begin"), -1);
}

TEST_F(StartupTest, FailedUpdateKeepsTheChainWaiting) {
  AddEntryPoint();
  // Nothing answers at the sample's update address, so the update stops at its network box.
  entry->SkipUpdate = false;
  harness->Step(250);
  EXPECT_GE(IndexOf("UpdateRoutine Begin"), 0);
  EXPECT_EQ(IndexOf("UpdateRoutine End"), -1);
  EXPECT_NE(WaitForUserClick::CurMsgBox(), nullptr);
  EXPECT_EQ(IndexOf("GameInit Begin"), -1);
  EXPECT_TRUE(harness->Engine().IsPlaying());
}

// The effect cache hands its two cut-scene actions to the cut-scene manager at its start: they
// switch the props' delayed children, and the manager holding them outlives a scene load.
TEST_F(StartupTest, CutscenesSwitchTheDelayedPropsThroughTheEffectCacheHooks) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(CGManager::HasInstance());
  CGManager* const manager = CGManager::Instance();
  ASSERT_TRUE(manager->OnPlayCallback && manager->OnStopCallback);
  manager->OnPlayCallback();
  EXPECT_TRUE(Delay::IsAutoRun);
  manager->OnStopCallback();
  EXPECT_FALSE(Delay::IsAutoRun);

  harness->Engine().GetSceneManager().Register("Elsewhere", {});
  ASSERT_NE(harness->Engine().GetSceneManager().LoadScene("Elsewhere"), nullptr);
  EXPECT_TRUE(manager->IsAlive());
  EXPECT_TRUE(CGManager::Instance()->OnPlayCallback) << "a scene load left a manager without the hooks";
}

// A panel's world effect goes through the start-up component's panel hook into the UI scene
// layer; the slot it played in goes back to the effect cache and carries the next world effect,
// whole instance included, in the world's layer.
TEST_F(StartupTest, APanelsWorldEffectLeavesTheUiSceneLayerWithItsSlot) {
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited);
  std::string error;
  auto parsed = engine::ObjectTemplate::Parse(
      R"({"name": "Fx_Panel", "children": [{"name": "Glow", "components": [{"type": "MeshRenderer"}]}]})", error);
  ASSERT_TRUE(parsed.has_value()) << error;
  const auto asset = std::make_shared<engine::TemplateAsset>("Fx_Panel.prefab", std::move(*parsed));
  // The effect loads come from this template, and go back to the bundles however the test ends.
  struct BundleSourceBack {
    ~BundleSourceBack() { FxAssetSource::Reset(); }
  } sourceBack;
  FxAssetSource& source = FxAssetSource::Current();
  source.exists = [](std::string_view) { return false; };
  source.load = [asset](std::string_view, std::function<void(engine::Object*)> done) { done(asset.get()); };

  const int uiScene = engine::LayerMask::NameToLayer("UIScene");
  ASSERT_GT(uiScene, 0);
  engine::SceneObject& hook = harness->CreateObject("PanelHook");
  engine::SceneObject* panelFx = GNewUITools::PlayFx(&hook.GetTransform(), nullptr, nullptr, "Fx_Panel.prefab", -1.0f, false, 0);
  ASSERT_NE(panelFx, nullptr);
  CFxOne* slot = panelFx->GetComponent<CFxOne>();
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->GetFxGameObject(), nullptr);
  EXPECT_EQ(panelFx->Layer(), uiScene);
  EXPECT_EQ(slot->GetFxGameObject()->GetTransform().Find("Glow")->GetSceneObject().Layer(), uiScene);
  slot->Stop();

  int id = 0;
  CFxOne* worldFx = CFxCacheMan::Instance()->RequestFxOne("Fx_Panel.prefab", 50, id);
  ASSERT_EQ(worldFx, slot) << "the idle slot is the one reused";
  worldFx->Play(-1.0f);
  EXPECT_EQ(worldFx->GetSceneObject().Layer(), 0);
  EXPECT_EQ(worldFx->GetFxGameObject()->GetTransform().Find("Glow")->GetSceneObject().Layer(), 0);
  worldFx->Stop();

  // A panel's world effect needs no hook: it plays at the scene's root, where its anchor stands.
  engine::SceneObject& anchor = harness->CreateObject("PanelAnchor", &hook.GetTransform());
  anchor.GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
  engine::SceneObject* loose = GNewUITools::PlayFx(nullptr, &anchor.GetTransform(), nullptr, "Fx_Panel.prefab", -1.0f, false, 0);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
  EXPECT_EQ(loose->GetTransform().Position(), glm::vec3(3.0f, 4.0f, 5.0f));
  EXPECT_EQ(loose->Layer(), uiScene);
  loose->GetComponent<CFxOne>()->Stop();
}

}  // namespace
}  // namespace client::test
