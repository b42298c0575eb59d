// The sample game booted as the client program boots it (its first scene, UI roots and all),
// without the update, in fixed-step mode, for the benches that measure a run of the whole game.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace bench {

// A fresh folder under the temporary folder for one boot's saved files and logs.
std::filesystem::path FreshRunDir(const char* prefix);

class SampleBoot {
public:
    // Prepares the boot in `runDir`; Prepared() says whether it could.
    explicit SampleBoot(const std::filesystem::path& runDir);
    // Quits the game and ends the boot, so the next one starts from nothing.
    ~SampleBoot();
    SampleBoot(const SampleBoot&) = delete;
    SampleBoot& operator=(const SampleBoot&) = delete;

    bool Prepared() const { return prepared_; }
    engine::Engine& GetEngine() { return *engine_; }
    // Frames stepped since the first scene was loaded.
    int Frames() const { return frames_; }

    // Steps until the start-up chain reaches "StartGame", answering the frames it took, or -1 with
    // the reason on the standard error when the chain failed or `mostFrames` ran out first.
    int RunToStartGame(int mostFrames);
    // One frame; false once the game no longer plays.
    bool Step();

private:
    std::unique_ptr<engine::Engine> engine_;
    bool prepared_ = false;
    bool ended_ = false;
    int frames_ = 0;
};

}  // namespace bench
