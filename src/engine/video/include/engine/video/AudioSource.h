// A sound output on a scene object. The video player sends its sound track here; headless, only
// the state the game sets is kept (the volume it plays at and whether it is held).
#pragma once

#include "engine/Component.h"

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
    void Pause() { paused_ = true; }
    void UnPause() { paused_ = false; }

    static void RegisterType();

private:
    float volume_ = 1.0f;
    bool playOnAwake_ = true;
    bool paused_ = false;
};

// Where the scene is heard from: state only, one is enough.
class AudioListener : public Component {
public:
    AudioListener() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }
    static void RegisterType();
};

}  // namespace engine
