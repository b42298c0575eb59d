/*
 * Converts an animation clip to and from JSON. FromJson refuses a bad value by returning null with
 * the reason in `error`, but a missing or mistyped required key throws a JSON exception, so a
 * caller must be ready for both. ToJson writes the same keys back without the name, which FromJson
 * takes as a separate argument.
 */
#include "engine/bundles/AnimationClip.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string name, const nlohmann::json& json, std::string& error) {
    const float length = json.at("length").get<float>();
    // The negated comparison also refuses NaN, for which >= is false; isfinite then stops
    // infinity. A length of 0 passes.
    if (!(length >= 0.0f) || !std::isfinite(length)) {
        error = "animation " + name + " has a length that is negative or not a number";
        return nullptr;
    }
    std::vector<AnimationClipEvent> events;
    for (const nlohmann::json& e : json.value("events", nlohmann::json::array())) {
        AnimationClipEvent event{e.at("time").get<float>(), e.at("functionName").get<std::string>(),
                                 e.value("stringParameter", std::string())};
        // An event past the clip's end would never be crossed, and a nameless one calls nothing.
        if (!(event.time >= 0.0f && event.time <= length) || event.functionName.empty()) {
            error = "animation " + name + " has an event outside 0.." + std::to_string(length) +
                    " s or without a function name";
            return nullptr;
        }
        events.push_back(std::move(event));
    }
    const bool loop = json.value("loop", false);
    return std::make_shared<AnimationClip>(std::move(name), length, loop, std::move(events));
}

nlohmann::json AnimationClip::ToJson() const {
    nlohmann::json out = {{"length", length_}, {"loop", loop_}};
    // An empty list is left out because FromJson reads a missing "events" as an empty array.
    if (!events_.empty()) {
        nlohmann::json events = nlohmann::json::array();
        for (const AnimationClipEvent& e : events_) {
            nlohmann::json event = {{"time", e.time}, {"functionName", e.functionName}};
            if (!e.stringParameter.empty()) event["stringParameter"] = e.stringParameter;
            events.push_back(std::move(event));
        }
        out["events"] = events;
    }
    return out;
}

}  // namespace engine
