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

#include "ClientBoot.h"
#include "ClientOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/InputScript.h"
#include "nilo/UpdatePack.h"
#include "session/sdk/AndroidUtil.h"
#include "startup/EntryPoint.h"
#include "update/CertificateCheck.h"
#include "update/CrashPoint.h"
#include "update/WaitForUserClick.h"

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

// Without the start-up component nothing could ever ask to quit, so a bare engine runs this many
// frames by default.
constexpr long kFramesWithoutStartup = 30;

// Where a start that did not reach the game stands: the innermost step begun and not ended, and
// what it waits on.
std::string StartupProgress(long frames) {
    const client::EntryPoint::StartupOutcome& outcome = client::EntryPoint::LastStartupOutcome();
    std::string text = outcome.openSteps.empty()
                           ? std::string("the start-up had not begun")
                           : "the start-up was in " + outcome.openSteps.back().name + " (begun at frame " +
                                 std::to_string(outcome.openSteps.back().frame) + ")";
    if (const client::WaitForUserClick* box = client::WaitForUserClick::CurMsgBox()) {
        text += ", waiting for a click on the message box \"" + box->Title() + ": " + box->Text() + "\"";
    } else {
        text += ", still under way after " + std::to_string(frames) + " frames";
    }
    return text;
}

// The exit status of a run with the start-up component, printing the step that failed or how far
// the start got.
int StartupExitStatus(long frames) {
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
        std::fprintf(stderr, "client: StartGame was not reached: %s\n", StartupProgress(frames).c_str());
        return client::kExitGameNotStarted;
    }
    return client::kExitOk;
}

// A start held by a message box that nothing in this run can click: no input file plays clicks
// and no automatic answer was asked for. Such a start can never go on, so running more frames
// would only burn the processor. Boxes shown once the game runs hold only their own routine.
bool StartHeldByUnanswerableBox(bool boxesCanBeAnswered) {
    if (boxesCanBeAnswered || client::WaitForUserClick::CurMsgBox() == nullptr) return false;
    const client::EntryPoint::StartupOutcome& outcome = client::EntryPoint::LastStartupOutcome();
    return !outcome.gameStarted && outcome.failure == client::EntryPoint::StartupFailure::None;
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
    client::WaitForUserClick::AutoAnswer = options.answerBoxes;
    if (!options.crashAt.empty()) {
        gCrashAt = options.crashAt;
        gCrashAtCount = options.crashAtCount;
        client::CrashPoint::ForTest = CrashHere;
        nilo::SeparateFileWriteHookForTest = CrashInSeparateFileWrite;
    }
    client::ClientBootSettings boot;
    boot.dataDir = options.dataDir;
    boot.runDir = options.runDir;
    boot.platform = options.platform == client::ClientPlatform::Android ? engine::RuntimePlatform::Android
                                                                        : engine::RuntimePlatform::WindowsPlayer;
    boot.javaAnswers = options.javaAnswers;
    boot.skipUpdate = options.skipUpdate;
    if (!client::PrepareClientBoot(engine, boot, error)) {
        std::fprintf(stderr, "client: --java-answers: %s\n", error.c_str());
        return client::kExitBadCommandLine;
    }

    if (inputScript) inputScript->Install(engine);
    client::LoadFirstScene(engine);
    const bool hasStartup = client::HasStartupComponent();
    if (!hasStartup && !options.frames && !options.seconds) {
        std::fprintf(stderr, "client: no start-up component in this build; running %ld frames of the first scene\n",
                     kFramesWithoutStartup);
        options.frames = kFramesWithoutStartup;
    }
    const bool boxesCanBeAnswered = inputScript.has_value() || options.answerBoxes >= 0;
    long frames = 0;
    const double seconds = options.seconds.value_or(0.0);
    while (engine.IsPlaying()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.GetTime().TimeSinceStart() >= seconds) break;
        engine.Step();
        ++frames;
        if (hasStartup && StartHeldByUnanswerableBox(boxesCanBeAnswered)) {
            std::fprintf(stderr,
                         "client: a message box waits for a click that nothing in this run can give; answer the "
                         "boxes with --answer-boxes ok|cancel, or click them from an --input file\n");
            break;
        }
    }
    const bool quitByGame = !engine.IsPlaying();
    const int status = hasStartup ? StartupExitStatus(frames) : client::kExitOk;
    engine.Shutdown();
    client::EndClientBoot();
    std::printf("client: %ld frames, %.3f s of game time, platform %s, run folder %s%s\n", frames,
                static_cast<double>(engine.GetTime().TimeSinceStart()),
                engine::Application::PlatformName(engine.GetApplication().Platform()), options.runDir.string().c_str(),
                quitByGame ? ", quit by the game" : "");
    if (const int delayMs = client::AndroidUtil::RestartRequestedMs(); delayMs >= 0) {
        RestartSelf(args, options.runDir, delayMs);
        return client::kExitGameNotStarted;  // reached only when the program could not start again
    }
    return status;
}
