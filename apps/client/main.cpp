// The client program: lays out the run's directories, builds the first scene and runs frames
// until the game quits or the given frames or seconds have run.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "ClientOptions.h"
#include "camera/input/Joystick.h"
#include "camera/shake/CameraShaker.h"
#include "camera/input/NewStandaloneInputModule.h"
#include "core/DeviceLogger.h"
#include "startup/ComponentTypes.h"
#include "startup/EntryPoint.h"
#include "diagnostics/CDebugUIMan.h"
#include "diagnostics/WorldObjectStatisticsPanel.h"
#include "session/sdk/AndroidUtil.h"
#include "update/WaitForUserClick.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/GButtonColor.h"
#include "engine/ui/Toggle.h"
#include "platform/DesktopJavaBridge.h"
#include "ui/UISizeAdapter.h"
#include "ui/hud/HUDTextMan.h"
#include "platform/RecordingJavaBridge.h"
#include "nilo/UpdatePack.h"
#include "update/CertificateCheck.h"
#include "update/CrashPoint.h"
#include "world/ScreenFadeEffectManager.h"

namespace {

namespace fs = std::filesystem;

fs::path DefaultDataDir(const char* argv0) {
    // The bundled sample sits beside the build's apps/ folder: <build>/sample.
    std::error_code ec;
    const fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        const fs::path candidate = exe.parent_path().parent_path().parent_path() / "sample";
        if (fs::is_directory(candidate / "app", ec)) return candidate;
    }
    return "sample";
}

// --crash-at: the point, and the pass (or, for downloads, the byte count) at which to die. The
// download point is reached on the transfer's own thread.
std::string gCrashAt;
long gCrashAtCount = 1;
std::atomic<long> gCrashSeen{0};

void CrashHere(const char* where, std::int64_t bytes) {
    if (gCrashAt != where) return;
    const bool due = gCrashAt == "download" ? bytes >= gCrashAtCount : ++gCrashSeen == gCrashAtCount;
    if (!due) return;
    // Unbuffered, so the line is out before the kill: the runs that kill here check for it.
    const std::string line = "client: killed at crash point " + gCrashAt + "\n";
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    (void)written;
    ::raise(SIGKILL);
}

void CrashInSeparateFileWrite() { CrashHere("sepfile-write", 0); }

// The Android paths run against the recording Java side, which plays back the answer file and
// writes each call to the device log with the device identifiers hidden.
bool InstallJavaBridge(const client::ClientOptions& options, engine::Engine& engine, std::string& error) {
    if (options.platform != client::ClientPlatform::Android) {
        platform::JavaBridge::Install(std::make_unique<platform::DesktopJavaBridge>());
        return true;
    }
    auto java = std::make_unique<platform::RecordingJavaBridge>(&engine);
    if (!options.javaAnswers.empty() && !java->LoadAnswers(options.javaAnswers, error)) return false;
    java->MaskResult("com.velmarstudio.applauncher.OpenUDID", "GetOpenUDID", "<device id>");
    java->MaskResult("com.velmarstudio.quen1.MainActivity", "getMAC", "<MAC>");
    java->SetCallLog([](const std::string& line) { client::DeviceLogger::Instance().WriteLog(line); });
    // The launcher's first-run copy really copies: what it copies is this machine's package.
    java->SetAnswer(client::AndroidUtil::kWrapperClass, "CopyAssetFileToPath", [](const platform::JavaArgs& args) {
        platform::JavaAnswer answer;
        const auto* name = args.size() == 4 ? std::get_if<std::string>(&args[1]) : nullptr;
        const auto* from = args.size() == 4 ? std::get_if<std::string>(&args[2]) : nullptr;
        const auto* to = args.size() == 4 ? std::get_if<std::string>(&args[3]) : nullptr;
        answer.result = name && from && to ? client::AndroidUtil::CopyPackagedFileHere(*name, *from, *to) : int64_t{-1};
        return answer;
    });
    platform::JavaBridge::Install(std::move(java));
    return true;
}

bool MakeRunDir(fs::path& runDir, std::string& error) {
    std::error_code ec;
    if (runDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "client-run.XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot create a temporary run folder";
            return false;
        }
        runDir = pattern;
        return true;
    }
    fs::create_directories(runDir, ec);
    if (ec || !fs::is_directory(runDir)) {
        error = "cannot create the run folder " + runDir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The start-up layer registers its component under this name when it is linked in.
constexpr const char* kStartupComponent = "EntryPoint";
// Without it nothing could ever ask to quit, so a bare engine runs this many frames by default.
constexpr long kFramesWithoutStartup = 30;

// The exit status of a run with the start-up component, printing the step that failed.
int StartupExitStatus() {
    using Failure = client::EntryPoint::StartupFailure;
    const client::EntryPoint::StartupOutcome& outcome = client::EntryPoint::LastStartupOutcome();
    switch (outcome.failure) {
        case Failure::Setup:
            std::fprintf(stderr, "client: start-up failed at %s\n", outcome.step.c_str());
            return client::kExitSetupFailed;
        case Failure::LuaBoot:
            std::fprintf(stderr, "client: Lua could not boot: %s failed\n", outcome.step.c_str());
            return client::kExitLuaBootFailed;
        case Failure::None:
            break;
    }
    if (!outcome.gameStarted) {
        std::fprintf(stderr, "client: StartGame was not reached\n");
        return client::kExitGameNotStarted;
    }
    return client::kExitOk;
}

// The UI roots the start-up component looks up by name: the root canvas (scaled from the game's
// design resolution) with its panel root (and the input-blocking canvas under it), the HUD panel
// and the FPS panel, and the name-plate canvas; the developers' statistics panel; and the event
// system that turns input into UI events. The headless client draws nothing, so the root canvas
// is an overlay without a camera.
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;

engine::SceneObject& StretchedChild(engine::Engine& engine, const char* name, engine::SceneObject& parent) {
    engine::SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return object;
}

// The scene's own settings strip along the bottom of the root canvas: a sound toggle and a volume
// slider, for the sample game's scripts (and an input file) to use.
void BuildSettingsStrip(engine::Engine& engine, engine::SceneObject& rootCanvas) {
    engine::SceneObject& strip = engine.CreateObject("SettingsStrip", &rootCanvas.GetTransform());
    auto& stripRect = engine::ui::EnsureRectTransform(strip);
    stripRect.SetAnchorMin({0.0f, 0.0f});
    stripRect.SetAnchorMax({1.0f, 0.0f});
    stripRect.SetPivot({0.5f, 0.0f});
    stripRect.SetSizeDelta({0.0f, 80.0f});
    stripRect.SetAnchoredPosition({0.0f, 0.0f});

    engine::SceneObject& sound = engine.CreateObject("Toggle_Sound", &strip.GetTransform());
    auto& soundRect = engine::ui::EnsureRectTransform(sound);
    soundRect.SetAnchorMin({0.0f, 0.5f});
    soundRect.SetAnchorMax({0.0f, 0.5f});
    soundRect.SetSizeDelta({60.0f, 60.0f});
    soundRect.SetAnchoredPosition({60.0f, 0.0f});
    sound.AddComponent<engine::ui::Image>();
    sound.AddComponent<engine::ui::Toggle>();

    engine::SceneObject& volume = engine.CreateObject("Slider_Volume", &strip.GetTransform());
    auto& volumeRect = engine::ui::EnsureRectTransform(volume);
    volumeRect.SetAnchorMin({0.0f, 0.5f});
    volumeRect.SetAnchorMax({0.0f, 0.5f});
    volumeRect.SetSizeDelta({400.0f, 30.0f});
    volumeRect.SetAnchoredPosition({400.0f, 0.0f});
    volume.AddComponent<engine::ui::Image>();
    auto& slider = volume.AddComponent<engine::ui::Slider>();
    engine::SceneObject& fill = StretchedChild(engine, "Fill", volume);
    slider.SetFillRect(&static_cast<engine::ui::RectTransform&>(fill.GetTransform()));
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(5.0f);
}

// The movement stick at the bottom left of the HUD: a square the finger grabs, the base that
// moves under the finger, and the knob on the base.
void BuildJoystick(engine::Engine& engine, engine::SceneObject& hud) {
    engine::SceneObject& area = engine.CreateObject("Joystick", &hud.GetTransform());
    auto& areaRect = engine::ui::EnsureRectTransform(area);
    areaRect.SetAnchorMin({0.0f, 0.0f});
    areaRect.SetAnchorMax({0.0f, 0.0f});
    areaRect.SetSizeDelta({240.0f, 240.0f});
    areaRect.SetAnchoredPosition({200.0f, 260.0f});
    area.AddComponent<engine::ui::Image>();
    engine::SceneObject& group = engine.CreateObject("Img_Base", &area.GetTransform());
    auto& groupRect = engine::ui::EnsureRectTransform(group);
    groupRect.SetSizeDelta({160.0f, 160.0f});
    engine::SceneObject& pole = engine.CreateObject("Img_Pole", &group.GetTransform());
    engine::ui::EnsureRectTransform(pole).SetSizeDelta({60.0f, 60.0f});
    area.AddComponent<client::Joystick>().SetJoystickGroup(&groupRect);
}

// The developers' frame-rate and ping labels at the top left of the FPS panel. Their manager sits
// on the root canvas, which stays active: the start-up component hides the FPS panel, and the
// scripts find the manager only on an active object.
void BuildDebugDisplay(engine::Engine& engine, engine::SceneObject& rootCanvas, engine::SceneObject& panel) {
    auto& display = rootCanvas.AddComponent<client::CDebugUIMan>();
    display.PanelRoot = &panel;
    const auto label = [&](const char* name, float y) -> engine::ui::Text& {
        engine::SceneObject& object = engine.CreateObject(name, &panel.GetTransform());
        auto& rect = engine::ui::EnsureRectTransform(object);
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({160.0f, 30.0f});
        rect.SetAnchoredPosition({10.0f, y});
        auto& text = object.AddComponent<engine::ui::Text>();
        text.SetRaycastTarget(false);
        return text;
    };
    display.FPSLabel = &label("Lab_FPS", -10.0f);
    display.PingLabel = &label("Lab_Ping", -40.0f);
}

// The developers' world statistics panel (Ctrl+F1 shows it, F1 turns its pages): its hidden
// container holds the page text over the right half of the screen and the scroll-mode button.
void BuildStatisticsPanel(engine::Engine& engine, engine::SceneObject& rootCanvas) {
    engine::SceneObject& panel = StretchedChild(engine, "Panel_Statistics", rootCanvas);
    engine::SceneObject& container = StretchedChild(engine, "Container", panel);
    engine::SceneObject& info = engine.CreateObject("Txt_Info", &container.GetTransform());
    auto& infoRect = engine::ui::EnsureRectTransform(info);
    infoRect.SetAnchorMin({0.5f, 0.0f});
    infoRect.SetAnchorMax({1.0f, 1.0f});
    infoRect.SetSizeDelta({0.0f, -100.0f});
    // The page lies over the game, so it lets touches through until the scroll-mode button asks
    // for them.
    auto& text = info.AddComponent<engine::ui::Text>();
    text.SetRaycastTarget(false);
    engine::SceneObject& button = engine.CreateObject("Btn_Mau", &container.GetTransform());
    auto& buttonRect = engine::ui::EnsureRectTransform(button);
    buttonRect.SetAnchorMin({1.0f, 1.0f});
    buttonRect.SetAnchorMax({1.0f, 1.0f});
    buttonRect.SetPivot({1.0f, 1.0f});
    buttonRect.SetSizeDelta({120.0f, 40.0f});
    button.AddComponent<engine::ui::Image>();
    StretchedChild(engine, "Label", button).AddComponent<engine::ui::Text>().SetRaycastTarget(false);
    auto& mau = button.AddComponent<client::GButtonColorElastic>();
    container.SetActive(false);
    auto& statistics = panel.AddComponent<client::WorldObjectStatisticsPanel>();
    statistics._Container = &container;
    statistics._Info = &text;
    statistics._MauBtn = &mau;
}

void BuildUiRoots(engine::Engine& engine) {
    // Templates and scripts name components by type before any is made.
    client::RegisterComponentTypes();
    engine::SceneObject& rootCanvas = engine.CreateObject("UIRootCanvas");
    rootCanvas.AddComponent<engine::ui::Canvas>();
    auto& scaler = rootCanvas.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({kDesignWidth, kDesignHeight});
    scaler.SetMatchWidthOrHeight(1.0f);
    rootCanvas.AddComponent<engine::ui::GraphicRaycaster>();
    engine::SceneObject& panelRoot = StretchedChild(engine, "PanelRoot", rootCanvas);
    // The safe area of the panels sorted under the root.
    panelRoot.AddComponent<client::UISizeAdapter>();
    // The panel timeline's shake event and the scripts' screen shake move the root through this.
    panelRoot.AddComponent<client::Jolter::CameraShaker>();
    StretchedChild(engine, "BlockCanvas", panelRoot);
    engine::SceneObject& hud = StretchedChild(engine, "Panel_HUD", rootCanvas);
    // The floating combat text's layers come first: its manager takes child 0 as the normal layer
    // and child 1 as the top one. They measure from the bottom left, as screen points do.
    for (const char* layer : {"HUDTextLayer", "HUDTextTopLayer"}) {
        static_cast<engine::ui::RectTransform&>(StretchedChild(engine, layer, hud).GetTransform()).SetPivot({0.0f, 0.0f});
    }
    hud.AddComponent<client::HUDTextMan>();
    BuildJoystick(engine, hud);
    BuildDebugDisplay(engine, rootCanvas, StretchedChild(engine, "Panel_FPS", rootCanvas));
    BuildSettingsStrip(engine, rootCanvas);
    BuildStatisticsPanel(engine, rootCanvas);
    // The screen fader's full-screen image, last so it covers the rest; hidden and letting touches
    // through until a fade runs.
    engine::SceneObject& fade = StretchedChild(engine, "ScreenFade", rootCanvas);
    auto& fadeImage = fade.AddComponent<engine::ui::Image>();
    fadeImage.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    fadeImage.SetRaycastTarget(false);
    fadeImage.SetEnabled(false);
    fade.AddComponent<client::ScreenFadeEffectManager>();
    engine.CreateObject("TopPateCanvas");
    engine::SceneObject& events = engine.CreateObject("EventSystem");
    events.AddComponent<client::NewEventSystem>();
    events.AddComponent<client::NewStandaloneInputModule>();
}

// Reads and checks the input file; an unreadable or malformed file is the user's error.
bool LoadInputScript(const fs::path& file, std::optional<engine::ui::InputScript>& script, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the input file " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    script = engine::ui::InputScript::Parse(text.str(), error);
    if (!script) error = file.string() + ": " + error;
    return script.has_value();
}

void BuildFirstScene(engine::Engine& engine) {
    engine::SceneDescription first;
    first.build = [&engine](engine::Scene&) {
        BuildUiRoots(engine);
        engine::SceneObject& entry = engine.CreateObject("EntryPoint");
        const auto type = engine::ComponentTypeRegistry::Instance().Find(kStartupComponent);
        if (type != engine::kNoComponentType) entry.AddComponent(type);
    };
    engine.GetSceneManager().Register("Main", std::move(first));
    engine.GetSceneManager().LoadScene("Main");
}

// Starts this program again in place of the process, with the same arguments and the same run
// folder (a fresh temporary one would lose what the run installed).
void RestartSelf(const std::vector<std::string>& args, const fs::path& runDir, int delayMs) {
    std::fflush(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    std::vector<std::string> again{"client"};
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--run-dir") {
            ++i;
            continue;
        }
        again.push_back(args[i]);
    }
    again.push_back("--run-dir");
    again.push_back(fs::absolute(runDir).string());
    std::vector<char*> argv;
    for (std::string& arg : again) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::printf("client: restarting\n");
    std::fflush(nullptr);
    execv("/proc/self/exe", argv.data());
    std::fprintf(stderr, "client: the restart failed: %s\n", std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
    // Whole lines on the standard output even into a file or pipe: the game's prints and the
    // engine's unbuffered log lines share it, and a run killed mid-way keeps every finished line.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const client::ParsedOptions parsed = client::ParseClientOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "client: %s\n%s", parsed.error.c_str(), client::ClientUsage());
        return client::kExitBadCommandLine;
    }
    client::ClientOptions options = *parsed.options;
    if (options.help) {
        std::fputs(client::ClientUsage(), stdout);
        return 0;
    }
    std::optional<engine::ui::InputScript> inputScript;
    if (!options.inputFile.empty()) {
        std::string error;
        if (!LoadInputScript(options.inputFile, inputScript, error)) {
            std::fprintf(stderr, "client: %s\n", error.c_str());
            return 2;
        }
    }
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir(argv[0]);
    std::error_code ec;
    if (!fs::is_directory(options.dataDir / "app", ec)) {
        std::fprintf(stderr, "client: no game data: %s has no app/ folder\n", options.dataDir.string().c_str());
        return client::kExitNoData;
    }
    if (!options.caFile.empty() && !client::CertificateCheck::SetExtraRootsFile(options.caFile)) {
        std::fprintf(stderr, "client: --ca-file %s holds no certificate\n", options.caFile.string().c_str());
        return client::kExitBadCommandLine;
    }
    std::string error;
    if (!MakeRunDir(options.runDir, error)) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return client::kExitNoData;
    }

    engine::Log::SetEchoToStderr(true);
    engine::EngineSettings settings;
    settings.realtime = options.realtime;
    engine::Engine engine(settings);
    auto& app = engine.GetApplication();
    // The sample game's application version, which the update servers' base version is held against.
    app.SetVersion("1.0.0");
    client::EntryPoint::SkipUpdateByDefault = options.skipUpdate;
    client::WaitForUserClick::AutoAnswer = options.answerBoxes;
    if (!options.crashAt.empty()) {
        gCrashAt = options.crashAt;
        gCrashAtCount = options.crashAtCount;
        client::CrashPoint::ForTest = CrashHere;
        nilo::SeparateFileWriteHookForTest = CrashInSeparateFileWrite;
    }
    app.SetPlatform(options.platform == client::ClientPlatform::Android ? engine::RuntimePlatform::Android
                                                                        : engine::RuntimePlatform::WindowsPlayer);
    if (!InstallJavaBridge(options, engine, error)) {
        std::fprintf(stderr, "client: --java-answers: %s\n", error.c_str());
        return client::kExitBadCommandLine;
    }
    app.SetDataPath(fs::absolute(options.dataDir));
    app.SetStreamingAssetsPath(fs::absolute(options.dataDir / "streaming"));
    app.SetPersistentDataPath(fs::absolute(options.runDir));
    app.SetTemporaryCachePath(fs::absolute(options.runDir / "Cache"));
    engine.GetResources().SetRoot(fs::absolute(options.dataDir / "app"));

    if (inputScript) inputScript->Install(engine);
    BuildFirstScene(engine);
    const bool hasStartup = engine::ComponentTypeRegistry::Instance().Find(kStartupComponent) != engine::kNoComponentType;
    if (!hasStartup && !options.frames && !options.seconds) {
        std::fprintf(stderr, "client: no start-up component in this build; running %ld frames of the first scene\n",
                     kFramesWithoutStartup);
        options.frames = kFramesWithoutStartup;
    }
    long frames = 0;
    const double seconds = options.seconds.value_or(0.0);
    while (engine.IsPlaying()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.GetTime().TimeSinceStart() >= seconds) break;
        engine.Step();
        ++frames;
    }
    const bool quitByGame = !engine.IsPlaying();
    const int status = hasStartup ? StartupExitStatus() : client::kExitOk;
    engine.Shutdown();
    // The recording bridge posts into this engine; it must not outlive it.
    platform::JavaBridge::Install(nullptr);
    std::printf("client: %ld frames, %.3f s of game time, platform %s, run folder %s%s\n", frames,
                static_cast<double>(engine.GetTime().TimeSinceStart()),
                engine::Application::PlatformName(app.Platform()), options.runDir.string().c_str(),
                quitByGame ? ", quit by the game" : "");
    if (const int delayMs = client::AndroidUtil::RestartRequestedMs(); delayMs >= 0) {
        RestartSelf(args, options.runDir, delayMs);
        return client::kExitGameNotStarted;  // reached only when the program could not start again
    }
    return status;
}
