/*
 * Boots the sample game in a given run folder and steps it frame by frame until its start-up chain
 * reports that the game started. The constructor prepares the boot and loads the first scene; when
 * preparation fails, stepping is refused and the run answers -1. Single steps and the run to the
 * start share one frame counter.
 */
#include "SampleBoot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include "ClientBoot.h"
#include "startup/EntryPoint.h"

namespace bench {

namespace fs = std::filesystem;

fs::path FreshRunDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so the string returned names the folder just made.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

SampleBoot::SampleBoot(const fs::path& runDir) {
    engine::EngineSettings settings;
    engine_ = std::make_unique<engine::Engine>(settings);
    client::ClientBootSettings boot;
    boot.dataDir = CLIENT_SAMPLE_DIR;
    boot.runDir = runDir;
    boot.skipUpdate = true;
    std::string error;
    prepared_ = client::PrepareClientBoot(*engine_, boot, error);
    if (!prepared_) {
        std::fprintf(stderr, "the boot could not be prepared: %s\n", error.c_str());
        return;
    }
    client::LoadFirstScene(*engine_);
}

SampleBoot::~SampleBoot() {
    if (prepared_) {
        engine_->Quit();
        engine_->Step();
        engine_->Shutdown();
    }
    // Runs after a failed preparation too, since the constructor returns normally then.
    client::EndClientBoot();
}

bool SampleBoot::Step() {
    if (!prepared_ || !engine_->IsPlaying()) return false;
    engine_->Step();
    ++frames_;
    return true;
}

int SampleBoot::RunToStartGame(int mostFrames) {
    if (!prepared_) return -1;
    const client::EntryPoint::StartupOutcome& outcome = client::EntryPoint::LastStartupOutcome();
    const int first = frames_;
    // Past the frame budget the boot waits on the wall clock a while longer, a millisecond a frame:
    // on a busy machine the loads' worker threads may lag the fixed-step frames.
    constexpr auto kGrace = std::chrono::seconds(60);
    const auto started = std::chrono::steady_clock::now();
    // Step comes last, so no further frame runs once the outcome is decided.
    while (!outcome.gameStarted && outcome.failure == client::EntryPoint::StartupFailure::None && Step()) {
        // With a budget of 2000, steps 1 to 1999 skip the clock and the sleep; from step 2000 on
        // both apply.
        if (frames_ - first < mostFrames) continue;
        if (std::chrono::steady_clock::now() - started > kGrace) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!outcome.gameStarted) {
        std::fprintf(stderr, "the sample game did not reach StartGame in %d frames%s%s\n", frames_ - first,
                     outcome.step.empty() ? "" : ": ", outcome.step.c_str());
        return -1;
    }
    return frames_ - first;
}

}  // namespace bench
