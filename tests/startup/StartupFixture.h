// A run of the start-up component on the frame harness: the sample game's packaged texts and
// panels, base resources laid out as plain files in the run's streaming folder (the boot scripts
// given by each test, the sample's value-type modules beside them), the placeholders at their
// desktop answers and the start-up trace on.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "assets/CAssetBundleManager.h"
#include "camera/input/InputManager.h"
#include "core/CLogFile.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "startup/CPlatformConfig.h"
#include "startup/EntryPoint.h"
#include "startup/StartupTrace.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "update/GameUpdateMan.h"
#include "session/sdk/PVSorrel.h"
#include "scripting/LuaScriptMgr.h"
#include "support/FrameHarness.h"

namespace client::test {

inline std::filesystem::path SourceRoot() { return CLIENT_SOURCE_DIR; }

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The boot script of most tests: every global the host calls, each one noted in `calls`.
inline constexpr const char* kInitScript = R"lua(
calls = {}
local function note(name) calls[#calls + 1] = name end
function GetDesignWidthAndHeight() return 800, 600 end
function StartGame() note("StartGame") end
function SceneTest() note("SceneTest") end
function PauseGame() note("PauseGame") end
function ReleaseGame() note("ReleaseGame") end
function OnLowMemory() return 42 end
)lua";

// The SDK as the tests script it: the real object, whose initialisation answer can be held back
// or made a failure.
class ScriptedSdk final : public SDK::PVSorrel {
 public:
  void InitSDK(SDK::PV_INITED_NOTIFICATION_DELEGATE fnInit) override {
    pending_ = std::move(fnInit);
    if (answersInsideInit) AnswerInit(initCode);
  }
  void AnswerInit(int code) {
    if (!isInited) {
      _IsInited = false;
      SDK::PV_INITED_NOTIFICATION_DELEGATE callback = std::move(pending_);
      if (callback) callback(SDK::PV_INITED_FAIL, code);
      return;
    }
    PVSorrel::InitSDK(nullptr);
    SDK::PV_INITED_NOTIFICATION_DELEGATE callback = std::move(pending_);
    if (callback) callback(SDK::PV_INITED_SUCCEED, code);
  }

  bool answersInsideInit = true;
  int initCode = 0;
  bool isInited = true;

 private:
  SDK::PV_INITED_NOTIFICATION_DELEGATE pending_;
};

// A preload that answers false `falses` times, then true.
inline std::string PreloadScript(int falses) {
  return "local n = 0\nfunction preload()\n  n = n + 1\n  return n > " + std::to_string(falses) + "\nend\n";
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartupTrace::Reset();
    StartupTrace::Enable(true);
    auto scripted = std::make_unique<ScriptedSdk>();
    sdk = scripted.get();
    PVPlatformBase::ReplaceInstance(std::move(scripted));
    CPlatformConfig::ResetCache();
    GameUpdateMan::ClearInstance();
    InputManager::ClearInstance();
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    support::HarnessOptions options;
    options.resourceRoot = SourceRoot() / "sample" / "app";
    harness = std::make_unique<support::FrameHarness>(options);
    // The packaged texts are a copy, so each run's "listfile" can name the base resources it lays out.
    appDir = harness->RunDir() / "app";
    std::filesystem::copy(SourceRoot() / "sample" / "app", appDir, std::filesystem::copy_options::recursive);
    harness->Engine().GetResources().SetRoot(appDir);
    streaming = harness->RunDir() / "streaming";
    harness->Engine().GetApplication().SetStreamingAssetsPath(streaming);
    std::filesystem::create_directories(BaseLua());
    std::filesystem::copy(SourceRoot() / "sample" / "res_base" / "Lua" / "EngineClass", BaseLua() / "EngineClass",
                          std::filesystem::copy_options::recursive);
    WriteText(BaseLua() / "init.lua", kInitScript);
    WriteText(BaseLua() / "preload.lua", PreloadScript(0));
  }

  void TearDown() override {
    if (harness && harness->Engine().IsPlaying()) harness->RaiseQuit();
    harness.reset();
    if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().Destroy();
    CLogFile::Release();
    Main::Reset();
    StartupTrace::Reset();
    PVPlatformBase::ReplaceInstance(nullptr);
  }

  // The byte total the run's listfile names.
  std::string ListedTotal() const {
    const std::string list = ReadText(appDir / "listfile.txt");
    return list.substr(0, list.find('\n'));
  }

  // A text of the message box, by its path below the box object.
  std::string BoxText(std::string_view path) const {
    engine::SceneObject* panel = entry != nullptr ? entry->PanelMessageBox() : nullptr;
    engine::Transform* frame = panel != nullptr ? panel->GetTransform().Find("Frame_Message") : nullptr;
    engine::Transform* label = frame != nullptr ? frame->Find(path) : nullptr;
    auto* text = label != nullptr ? label->GetSceneObject().GetComponent<engine::ui::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no text " + std::string(path) + ">";
  }

  std::filesystem::path appDir;
  std::filesystem::path BaseResources() const { return streaming / "res_base"; }
  std::filesystem::path BaseLua() const { return BaseResources() / "Lua"; }

  // The first-run copy's list: the byte total, then every base resource laid out so far.
  void WriteListFile() {
    std::string names;
    std::uintmax_t total = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(BaseResources())) {
      if (!file.is_regular_file()) continue;
      total += file.file_size();
      names += std::filesystem::relative(file.path(), BaseResources()).generic_string() + "\n";
    }
    WriteText(appDir / "listfile.txt", std::to_string(total) + "\n" + names);
  }

  EntryPoint& AddEntryPoint() {
    WriteListFile();
    entry = &harness->CreateObject("EntryPoint").AddComponent<EntryPoint>();
    // No update server answers here; the update engine still runs its offline steps.
    entry->SkipUpdate = true;
    return *entry;
  }

  // Steps until start-up has called "StartGame" (or the frame limit); answers the frames run.
  int RunUntilStarted(int limit = 400) {
    int frames = 0;
    while (frames < limit && StartupTrace::FrameOf("LuaBoot End") < 0 && harness->Engine().IsPlaying()) {
      harness->Step();
      ++frames;
    }
    return frames;
  }

  // The trace's texts of one frame, in order.
  std::vector<std::string> TextsOfFrame(std::int64_t frame) const {
    std::vector<std::string> texts;
    for (const StartupTraceEntry& entry : StartupTrace::Entries()) {
      if (entry.frame == frame) texts.push_back(entry.text);
    }
    return texts;
  }

  // Where `text` stands in the trace; -1 when absent.
  static long IndexOf(const std::string& text) {
    const auto& entries = StartupTrace::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].text == text) return static_cast<long>(i);
    }
    return -1;
  }

  std::unique_ptr<support::FrameHarness> harness;
  std::filesystem::path streaming;
  EntryPoint* entry = nullptr;
  ScriptedSdk* sdk = nullptr;
};

}  // namespace client::test
