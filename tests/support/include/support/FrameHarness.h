// Test harness: an engine in fixed-step mode with a fresh temporary run folder (the persistent-data
// directory), stepped frame by frame, with the application events raised on request and the scene
// readable as text. Every test of a layer that stands on the engine builds one of these.
//
//   support::FrameHarness h;                 // 30 frames per second, seed 1
//   auto& door = h.CreateObject("Door").AddComponent<Door>();
//   h.Step(10);
//   EXPECT_EQ(h.Describe(), "Door\n");
//
//   support::HarnessOptions options;         // set fields one by one: -Wextra warns about
//   options.resourceRoot = dir;              // designated initialisers that leave fields out
//   support::FrameHarness withData(options);
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace support {

struct HarnessOptions {
    float fixedStep = 1.0f / 30.0f;
    uint32_t randomSeed = 1;
    // Where packaged resources are read from ("" leaves the resource root unset).
    std::filesystem::path resourceRoot;
};

class FrameHarness {
public:
    explicit FrameHarness(HarnessOptions options = {});
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    engine::Engine& Engine() { return *engine_; }
    const std::filesystem::path& RunDir() const { return runDir_; }

    // Steps `frames` frames (stops early when the game quits); answers the frames run.
    int Step(int frames = 1);
    // Steps until `seconds` of game time have passed at the fixed step (rounded up to frames).
    int StepSeconds(float seconds);

    void RaisePause(bool paused) { engine_->RaisePause(paused); }
    void RaiseLowMemory() { engine_->RaiseLowMemory(); }
    // Asks for quit and runs the frame that carries it out.
    void RaiseQuit();

    engine::SceneObject& CreateObject(std::string name, engine::Transform* parent = nullptr) {
        return engine_->CreateObject(std::move(name), parent);
    }
    engine::SceneObject* Find(std::string_view nameOrPath) const { return engine_->GetSceneManager().FindObject(nameOrPath); }

    // The loaded objects, one per line, indented two spaces per level, inactive ones marked
    // " (inactive)"; scenes in load order, kept objects last.
    std::string Describe() const;

    // Every log message since the harness was made (or since ClearLog), as "Kind: text".
    const std::vector<std::string>& LogLines() const { return log_; }
    void ClearLog() { log_.clear(); }
    bool LogContains(std::string_view text) const;

private:
    std::filesystem::path runDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> log_;
    engine::Log::Subscription logSubscription_;
};

}  // namespace support
