/*
 * Forwards the play state and quit requests to the engine it belongs to, and maps a platform value
 * to fixed text, with "Unknown" for a value outside the four cases.
 */
#include "engine/Application.h"

#include "engine/Engine.h"

namespace engine {

bool Application::IsPlaying() const { return engine_.IsPlaying(); }

void Application::Quit() { engine_.Quit(); }

const char* Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    }
    return "Unknown";
}

}  // namespace engine
