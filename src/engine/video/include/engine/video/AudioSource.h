// A sound output on a scene object. The video player sends its sound track here, and the engine's
// own sound manager plays clips on it. Headless: nothing is mixed, so a source counts as playing
// from Play until its clip's length has passed on the engine's game clock (forever when looping).
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/bundles/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    float Volume() const { return volume_; }
    // Kept within 0 to 1, as the mixer takes it.
    void SetVolume(float volume);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool IsPaused() const { return paused_; }
    // A held source keeps its place in the clip: the time held does not count.
    void Pause();
    void UnPause();

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A new clip stops what played.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // 0 (most important) to 256, as the mixer ranks voices.
    int Priority() const { return priority_; }
    void SetPriority(int priority);
    // 0 is heard flat, 1 fully placed in the scene; kept within 0 to 1.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Full volume up to the minimum distance, silent past the maximum; never below 0, and the
    // maximum never below the minimum.
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);

    // Starts the clip from its beginning; without a clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;

    static void RegisterType();

private:
    double Now() const;

    float volume_ = 1.0f;
    bool playOnAwake_ = true;
    bool paused_ = false;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    int priority_ = 128;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool started_ = false;
    double startedAt_ = 0.0;
    double pausedAt_ = 0.0;
};

// Where the scene is heard from: one is enough. The volume is the whole game's, as on the device.
class AudioListener : public Component {
public:
    AudioListener() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    static float Volume() { return globalVolume_; }
    // Kept within 0 to 1.
    static void SetVolume(float volume);

    static void RegisterType();

private:
    static inline float globalVolume_ = 1.0f;
};

}  // namespace engine
