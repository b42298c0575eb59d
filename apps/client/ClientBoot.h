// How the client program boots the game: the application's version, platform and folders, the
// Java side of the platform layer, and the first scene, which holds the UI roots the start-up
// component looks up by name and the start-up component itself. The client program and the
// start-up benchmark both boot through here, so the benchmark times the start a player gets.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Application.h"

namespace engine {
class Engine;
}

namespace client {

struct ClientBootSettings {
    std::filesystem::path dataDir;  // the resource root holding app/ and streaming/
    std::filesystem::path runDir;   // persistent data, documents and logs
    engine::RuntimePlatform platform = engine::RuntimePlatform::WindowsPlayer;
    std::filesystem::path javaAnswers;  // Android: the answers of the scripted Java side; empty: none
    bool skipUpdate = false;            // developers' runs: no update servers are asked
};

// Sets the application up and installs the platform's Java side; false, with the reason in
// `error`, when the Java answers cannot be read.
bool PrepareClientBoot(engine::Engine& engine, const ClientBootSettings& settings, std::string& error);

// Registers and loads the first scene: the UI roots, then the start-up component when this build
// has one (HasStartupComponent).
void LoadFirstScene(engine::Engine& engine);
bool HasStartupComponent();

// Takes the Java side down; call once the engine has shut down, since the recording side posts
// into it.
void EndClientBoot();

}  // namespace client
