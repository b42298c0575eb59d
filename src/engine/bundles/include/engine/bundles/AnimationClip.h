// An animation clip, known to the headless engine by its name, its length, whether it loops (a run
// or a stand loops; a hurt or a skill plays once) and the events authored on it: a method name
// called on the animated object when playback crosses the event's time (a footfall, a hit frame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/bundles/Asset.h"

namespace engine {

struct AnimationClipEvent {
    float time = 0.0f;  // seconds into the clip, within 0..length
    std::string functionName;
    std::string stringParameter;  // passed to the method as its text; empty when none
};

class AnimationClip final : public Asset {
public:
    AnimationClip(std::string name, float length, bool loop = false, std::vector<AnimationClipEvent> events = {})
        : Asset(std::move(name)), length_(length), loop_(loop), events_(std::move(events)) {}
    AssetKind Kind() const override { return AssetKind::AnimationClip; }
    float Length() const { return length_; }
    bool Loops() const { return loop_; }
    const std::vector<AnimationClipEvent>& Events() const { return events_; }

    // The clip as bundles and templates write it:
    //   {"length": s, "loop": bool, "events": [{"time": s, "functionName": "ftMale"}, ...]}
    // ("loop" and "events" optional). A negative length, an event outside the clip or one without
    // a name gives null and `error`; a value of the wrong shape throws the JSON library's error.
    static std::shared_ptr<AnimationClip> FromJson(std::string name, const nlohmann::json& json, std::string& error);
    // The same form; names are not part of it.
    nlohmann::json ToJson() const;

private:
    float length_;
    bool loop_;
    std::vector<AnimationClipEvent> events_;
};

}  // namespace engine
