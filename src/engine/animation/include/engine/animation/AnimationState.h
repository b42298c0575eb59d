// One clip of a legacy animation component as the game drives it: its name and length, and the
// speed, time and playing flag that the scripts and the component's frame step change.
#pragma once

#include <string>

namespace engine {

struct AnimationState {
    std::string name;
    float length = 0.0f;  // seconds
    float speed = 1.0f;   // negative plays backwards
    float time = 0.0f;    // seconds into the clip
    bool playing = false;
};

}  // namespace engine
