#include "engine/video/AudioSource.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::SetMinDistance(float distance) {
    minDistance_ = std::max(distance, 0.0f);
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float distance) { maxDistance_ = std::max(distance, minDistance_); }

double AudioSource::Now() const { return GetSceneObject().GetEngine().GetTime().GameTimeExact(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    paused_ = false;
    started_ = clip_ != nullptr;
    startedAt_ = Now();
}

void AudioSource::Stop() {
    started_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    startedAt_ += Now() - pausedAt_;
}

bool AudioSource::IsPlaying() const {
    if (!started_ || paused_ || clip_ == nullptr) return false;
    return loop_ || Now() - startedAt_ < static_cast<double>(clip_->Length());
}

void AudioSource::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<AudioSource>("AudioSource");
        return true;
    }();
    (void)registered;
}

void AudioListener::SetVolume(float volume) { globalVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<AudioListener>("AudioListener");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
