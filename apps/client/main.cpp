// The client program: lays out the run's directories, builds the first scene and runs frames
// until the game quits or the given frames or seconds have run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ClientOptions.h"
#include "core/DeviceLogger.h"
#include "core/startup/EntryPoint.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/DesktopJavaBridge.h"
#include "platform/RecordingJavaBridge.h"
#include "update/CertificateCheck.h"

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

// The UI roots the start-up component looks up by name: the root canvas with its panel root (and
// the input-blocking canvas under it), the HUD panel and the FPS panel, and the name-plate canvas.
// The headless client draws nothing, so it has no UI camera.
void BuildUiRoots(engine::Engine& engine) {
    engine::SceneObject& rootCanvas = engine.CreateObject("UIRootCanvas");
    engine::SceneObject& panelRoot = engine.CreateObject("PanelRoot", &rootCanvas.GetTransform());
    engine.CreateObject("BlockCanvas", &panelRoot.GetTransform());
    engine.CreateObject("Panel_HUD", &rootCanvas.GetTransform());
    engine.CreateObject("Panel_FPS", &rootCanvas.GetTransform());
    engine.CreateObject("TopPateCanvas");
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

}  // namespace

int main(int argc, char** argv) {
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
    return status;
}
