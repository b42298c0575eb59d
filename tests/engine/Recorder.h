// A component that writes each lifecycle call it gets into a shared trace, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace enginetest {

class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}

    // Optional actions run inside a hook, to change the scene while the engine walks it.
    std::function<void()> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", nullptr); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", nullptr); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)", nullptr); }
    void OnApplicationQuit() override { Note("Quit", nullptr); }
    void OnLowMemory() override { Note("LowMemory", nullptr); }
    void OnMessage(std::string_view method, std::string_view text) override {
        Note("Message(" + std::string(method) + "," + std::string(text) + ")", nullptr);
    }

private:
    void Note(const std::string& what, const std::function<void()>& action) {
        trace_.push_back(tag_ + "." + what);
        if (action) action();
    }
    std::vector<std::string>& trace_;
    std::string tag_;
};

}  // namespace enginetest
