/*
 * Keeps an audio source's volume within 0 to 1, and enters the source and listener types in the
 * component registry, each once however often its registration is called.
 */
#include "engine/video/AudioSource.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<AudioSource>("AudioSource");
        return true;
    }();
    (void)registered;
}

void AudioListener::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<AudioListener>("AudioListener");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
