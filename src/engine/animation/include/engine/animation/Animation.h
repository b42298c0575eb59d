// The legacy animation component: a set of named clips of which one plays at a time, each with
// its own speed and time. The headless engine has no skeleton to pose, so playing only advances
// the clip's time; a clip that reaches its end (or its start, played backwards) stops.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationState.h"

namespace engine {

class Animation final : public Component {
public:
    // Adds a clip (or answers the one of that name, its length updated).
    AnimationState& AddClip(std::string name, float length);
    // The state of a clip, or null when the component has no clip of that name.
    AnimationState* GetState(std::string_view name);
    const std::vector<AnimationState>& States() const { return states_; }

    // Plays the clip from its current time and stops every other; false for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    // The playing clip, or null.
    const AnimationState* Current() const;

protected:
    void Update() override;

private:
    std::vector<AnimationState> states_;
};

}  // namespace engine
