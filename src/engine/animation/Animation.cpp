#include "engine/animation/Animation.h"

#include "engine/Engine.h"

namespace engine {

AnimationState& Animation::AddClip(std::string name, float length) {
    if (AnimationState* state = GetState(name)) {
        state->length = length;
        return *state;
    }
    AnimationState state;
    state.name = std::move(name);
    state.length = length;
    states_.push_back(std::move(state));
    return states_.back();
}

AnimationState* Animation::GetState(std::string_view name) {
    for (AnimationState& state : states_) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* chosen = GetState(name);
    if (chosen == nullptr) return false;
    for (AnimationState& state : states_) state.playing = &state == chosen;
    return true;
}

void Animation::Stop() {
    for (AnimationState& state : states_) state.playing = false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& state : states_) {
        if (state.name == name) return state.playing;
    }
    return false;
}

const AnimationState* Animation::Current() const {
    for (const AnimationState& state : states_) {
        if (state.playing) return &state;
    }
    return nullptr;
}

void Animation::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    for (AnimationState& state : states_) {
        if (!state.playing) continue;
        state.time += state.speed * dt;
        if (state.time >= state.length) {
            state.time = state.length;
            state.playing = state.speed <= 0.0f;
        } else if (state.time <= 0.0f) {
            state.time = 0.0f;
            state.playing = state.speed >= 0.0f;
        }
    }
}

}  // namespace engine
