// One clip of a legacy animation component as the game drives it: its name and length, its layer
// and weight, how it wraps, and the speed, time and enabled flag that the scripts and the
// component's frame step change. Mixing transforms restrict it to part of the body (an upper-body
// hurt mixed from the waist); the headless engine keeps them for the questions the game asks.
#pragma once

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Transform.h"

namespace engine {

// The engine's numbering, which authored items carry: a ping-pong clip's time keeps growing like a
// looping one's, only its pose would run back and forth.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationState {
    struct MixingTransform {
        Handle<Transform> bone;
        bool recursive = true;  // the bone's children are animated by the state too
    };

    std::string name;
    float length = 0.0f;  // seconds
    float speed = 1.0f;   // negative plays backwards
    float time = 0.0f;    // seconds into the clip; a looping clip's time keeps growing
    int layer = 0;
    float weight = 0.0f;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  // the engine advances it and counts it as playing
    float sampledTime = -1.0f;  // the time it had at the last Sample, -1 before any
    std::vector<MixingTransform> mixing;
    // Calls by name on the animated object's components when playback crosses `time` (a
    // footfall, a hit frame); each crossing calls once, a looping clip once per loop. The string
    // parameter goes along as the text message's text (a UI channel's block name).
    struct Event {
        float time = 0.0f;
        std::string functionName;
        std::string stringParameter;
    };
    std::vector<Event> events;

    void AddMixingTransform(Transform& bone, bool recursive = true);
    void RemoveMixingTransform(Transform& bone);
    // True when the state animates only part of the body and `bone` is one of its roots.
    bool IsMixedFrom(const Transform& bone) const;

    // Weight ramp of a cross-fade, from `fadeFrom` to `fadeTarget` over `fadeLength` seconds; a
    // state that fades out is switched off when it reaches 0.
    bool fading = false;
    float fadeFrom = 0.0f;
    float fadeTarget = 0.0f;
    float fadeLength = 0.0f;
    float fadeElapsed = 0.0f;
    void StartFade(float target, float length) {
        fading = true;
        fadeFrom = weight;
        fadeTarget = target;
        fadeLength = length;
        fadeElapsed = 0.0f;
    }
};

}  // namespace engine
