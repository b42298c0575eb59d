/*
 * Plays named clips by keeping a time, a weight and a fade for each state in states_. Play,
 * CrossFade and Blend set states up; Update then steps the enabled ones by the frame's delta,
 * sends the events their time passed as messages to the scene object, and lastly starts a queued
 * clip whose turn has come. Clips are looked up by name, so adding one under a known name reuses
 * its state. Sample only notes the current times and counts the call.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Scratch.h"
#include "engine/SceneObject.h"

namespace engine {

void AuthoredClipEvent::DeclareFields(RecordFieldList<AuthoredClipEvent>& fields) {
    fields.Add("time", &AuthoredClipEvent::time)
        .Add("functionName", &AuthoredClipEvent::functionName)
        .Add("stringParameter", &AuthoredClipEvent::stringParameter);
}

void AuthoredClip::DeclareFields(RecordFieldList<AuthoredClip>& fields) {
    fields.Add("name", &AuthoredClip::name)
        .Add("length", &AuthoredClip::length)
        .Add("loop", &AuthoredClip::loop)
        .Add("events", &AuthoredClip::events);
}

void Animation::DeclareFields(FieldList<Animation>& fields) {
    fields.Add<std::vector<AuthoredClip>>(
        "clips",
        [](const Animation& a) {
            std::vector<AuthoredClip> clips;
            for (const AnimationState& state : a.States()) {
                AuthoredClip& clip = clips.emplace_back();
                clip.name = state.name;
                clip.length = state.length;
                // The authored form has just a loop flag, so each wrap mode other than Loop is
                // stored as false.
                clip.loop = state.wrapMode == WrapMode::Loop;
                for (const AnimationState::Event& e : state.events) clip.events.push_back({e.time, e.functionName, e.stringParameter});
            }
            return clips;
        },
        [](Animation& a, const std::vector<AuthoredClip>& clips) {
            for (const AuthoredClip& clip : clips) {
                // Written as a negated comparison so that a NaN length is turned away along with
                // negative ones.
                if (clip.name.empty() || !(clip.length >= 0.0f)) continue;
                AnimationState& state = a.AddClip(clip.name, clip.length, clip.loop ? WrapMode::Loop : WrapMode::Default);
                // AddClip may return an existing state; without clearing, loading the field twice
                // would double its events.
                state.events.clear();
                for (const AuthoredClipEvent& e : clip.events) state.events.push_back({e.time, e.functionName, e.stringParameter});
            }
        });
}

void AnimationState::AddMixingTransform(Transform& bone, bool recursive) {
    // A bone is listed once: adding it again only changes its recursive flag.
    for (MixingTransform& entry : mixing) {
        if (entry.bone.Get() == &bone) {
            entry.recursive = recursive;
            return;
        }
    }
    mixing.push_back({Handle<Transform>(&bone), recursive});
}

void AnimationState::RemoveMixingTransform(Transform& bone) {
    std::erase_if(mixing, [&bone](const MixingTransform& entry) { return entry.bone.Get() == &bone; });
}

bool AnimationState::IsMixedFrom(const Transform& bone) const {
    return std::any_of(mixing.begin(), mixing.end(),
                       [&bone](const MixingTransform& entry) { return entry.bone.Get() == &bone; });
}

// For a known name only the length changes. The wrapMode argument is then ignored, and weight,
// time and events stay as they were.
AnimationState& Animation::AddClip(std::string name, float length, WrapMode wrapMode) {
    if (AnimationState* state = GetState(name)) {
        state->length = length;
        return *state;
    }
    AnimationState state;
    state.name = std::move(name);
    state.length = length;
    state.wrapMode = wrapMode;
    states_.push_back(std::move(state));
    return states_.back();
}

AnimationState* Animation::AddClip(std::string_view source, std::string newName) {
    const AnimationState* clip = GetState(source);
    if (clip == nullptr) return nullptr;
    // Everything needed is copied out before the other AddClip adds to states_, so clip is not
    // read after the container has grown.
    const float length = clip->length;
    const WrapMode wrapMode = clip->wrapMode;
    // The copy fades in over the original, so it keeps the original's footfalls and hit frames.
    std::vector<AnimationState::Event> events = clip->events;
    AnimationState& copy = AddClip(std::move(newName), length, wrapMode);
    copy.events = std::move(events);
    return &copy;
}

AnimationState* Animation::GetState(std::string_view name) {
    for (AnimationState& state : states_) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

void Animation::StopOthers(const AnimationState& chosen, PlayMode mode) {
    for (AnimationState& state : states_) {
        // With StopSameLayer, clips on other layers play on.
        if (&state == &chosen || (mode == PlayMode::StopSameLayer && state.layer != chosen.layer)) continue;
        state.enabled = false;
        state.fading = false;
        state.time = 0.0f;
    }
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* chosen = GetState(name);
    if (chosen == nullptr) return false;
    StopOthers(*chosen, mode);
    // The time is left alone, so a clip that is already playing carries on instead of restarting.
    chosen->enabled = true;
    chosen->weight = 1.0f;
    chosen->fading = false;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* chosen = GetState(name);
    if (chosen == nullptr) return false;
    // Without a fade this is a plain Play, which also keeps a zero fadeLength out of the division
    // in Step.
    if (fadeLength <= 0.0f) return Play(name, mode);
    // A clip that is still playing keeps its weight, so calling this again halfway through a fade
    // does not make it drop to nothing.
    if (!chosen->enabled) {
        chosen->weight = 0.0f;
    }
    chosen->enabled = true;
    chosen->StartFade(1.0f, fadeLength);
    for (AnimationState& state : states_) {
        if (&state == chosen || !state.enabled || (mode == PlayMode::StopSameLayer && state.layer != chosen->layer)) {
            continue;
        }
        // The others stay enabled while they fade; Step switches them off and rewinds them once
        // they reach 0.
        state.StartFade(0.0f, fadeLength);
    }
    return true;
}

bool Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    return CrossFadeQueued(name, 0.0f, queue, mode);
}

bool Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    if (GetState(name) == nullptr) return false;
    if (queue == QueueMode::PlayNow) return CrossFade(name, fadeLength, mode);
    queue_.push_back({std::string(name), fadeLength, mode});
    // Tried at once, so with nothing in the way the clip starts within this call and does not wait
    // for Update.
    StartDueQueued();
    return true;
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = GetState(name)) {
        state->enabled = false;
        state->fading = false;
        state->time = 0.0f;
    }
}

void Animation::Stop() {
    for (AnimationState& state : states_) {
        state.enabled = false;
        state.fading = false;
        state.time = 0.0f;
    }
    queue_.clear();
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = GetState(name);
    // A clip that is fading out still counts as playing until its fade ends.
    return state != nullptr && state->enabled;
}

bool Animation::IsPlaying() const { return Current() != nullptr; }

const AnimationState* Animation::Current() const {
    // Takes the first enabled state in the order of adding, not the one with the most weight.
    for (const AnimationState& state : states_) {
        if (state.enabled) return &state;
    }
    return nullptr;
}

void Animation::Sample() {
    ++sampleCount_;
    for (AnimationState& state : states_) {
        // States that are not enabled keep the time of their last sample.
        if (state.enabled) state.sampledTime = state.time;
    }
}

bool Animation::OthersComplete(const AnimationState& chosen, PlayMode mode) const {
    // The chosen clip itself does not hold its own start back. Looping and ClampForever clips do
    // not end by themselves, so they hold up the queue until they are stopped or faded out.
    return std::none_of(states_.begin(), states_.end(), [&](const AnimationState& state) {
        return &state != &chosen && state.enabled && (mode == PlayMode::StopAll || state.layer == chosen.layer);
    });
}

void Animation::StartDueQueued() {
    // One queued play starts per pass: the one behind it waits for it in turn.
    if (queue_.empty()) return;
    // A copy, because the entry is erased before its name and fade are used.
    const Queued next = queue_.front();
    AnimationState* state = GetState(next.name);
    if (state == nullptr) {
        queue_.erase(queue_.begin());
        return;
    }
    if (!OthersComplete(*state, next.mode)) return;
    queue_.erase(queue_.begin());
    const WrapMode wraps = EffectiveWrapMode(*state);
    // Step leaves a clip that ran out at its full length. Without the rewind, a clip of this kind
    // would start at its end and stop on its next step.
    if (wraps != WrapMode::Loop && wraps != WrapMode::PingPong && wraps != WrapMode::ClampForever) state->time = 0.0f;
    CrossFade(next.name, next.fadeLength, next.mode);
}

bool Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* state = GetState(name);
    if (state == nullptr) return false;
    // A clip that was not playing fades in from nothing, as in a cross-fade.
    if (!state->enabled) state->weight = 0.0f;
    state->enabled = true;
    if (fadeLength > 0.0f) {
        state->StartFade(targetWeight, fadeLength);
        return true;
    }
    state->fading = false;
    state->weight = targetWeight;
    // A target of nothing without a fade ends as a finished fade-out does in Step: switched off
    // and rewound.
    if (targetWeight <= 0.0f) {
        state->enabled = false;
        state->time = 0.0f;
    }
    return true;
}

void Animation::Step(AnimationState& state, float dt) {
    if (state.fading) {
        // Timed rather than stepped, so a fade ends on the frame its length is reached and
        // summed float steps leave no sliver of weight behind.
        state.fadeElapsed += dt;
        // The small margin absorbs rounding: ten steps of 0.1 may add up to slightly less than 1.
        const bool done = state.fadeElapsed >= state.fadeLength - 1e-4f;
        // Fading from 0.2 to 1 over 0.5 seconds gives 0.6 after 0.25 seconds.
        state.weight = done ? state.fadeTarget
                            : state.fadeFrom + (state.fadeTarget - state.fadeFrom) * (state.fadeElapsed / state.fadeLength);
        if (done) {
            state.fading = false;
            if (state.fadeTarget <= 0.0f) {
                state.enabled = false;
                state.time = 0.0f;
                // Leaves before the time moves, so a clip sends no events on the frame its
                // fade-out ends.
                return;
            }
        }
    }
    const float before = state.time;
    state.time += state.speed * dt;
    // Handlers run inside this call and may change the state, so wrap mode, time and length are
    // read after it.
    if (!state.events.empty()) FireEvents(state, before);
    const WrapMode wraps = EffectiveWrapMode(state);
    // The time of a looping clip is not wrapped here; FireEvents counts on it growing from loop to
    // loop.
    if (wraps == WrapMode::Loop || wraps == WrapMode::PingPong) return;
    const bool clamp = wraps == WrapMode::ClampForever;
    if (state.time >= state.length) {
        state.time = state.length;
        // Only a clip running forwards ends here. One played backwards may start at its end and
        // must stay enabled. With length 2 and speed 1, a step of 0.1 from 1.95 reaches 2.05, is
        // set back to 2 and ends.
        if (!clamp && state.speed > 0.0f) state.enabled = false;
    } else if (state.time <= 0.0f) {
        state.time = 0.0f;
        if (!clamp && state.speed < 0.0f) state.enabled = false;
    }
}

void Animation::FireEvents(const AnimationState& state, float before) {
    const float after = state.time;
    // Events fire only while the time moves forward, not when a clip stands still or runs
    // backwards.
    if (after <= before) return;
    const WrapMode wraps = EffectiveWrapMode(state);
    // The length is a divisor below, so a clip of zero length is treated as not looping.
    const bool loops = (wraps == WrapMode::Loop || wraps == WrapMode::PingPong) && state.length > 0.0f;
    // Gathered first, method and text copied: a handler may change the states. The copies go
    // one after another into a lent buffer of characters, so a frame's footfalls allocate nothing.
    struct Due {
        size_t at, methodLength, textLength;
    };
    Scratch<char> chars;
    Scratch<Due> due;
    // Room for every event once from the first crossing on, so a frame that crosses more of them
    // than any before does not grow the buffers then.
    size_t length = 0;
    for (const AnimationState::Event& event : state.events) length += event.functionName.size() + event.stringParameter.size();
    chars->reserve(length);
    due->reserve(state.events.size());
    const auto add = [&](const AnimationState::Event& event) {
        // Offsets are stored, not pointers, because a frame long enough to cross an event several
        // times may outgrow the reserved space and move the buffer.
        due->push_back({chars->size(), event.functionName.size(), event.stringParameter.size()});
        chars->insert(chars->end(), event.functionName.begin(), event.functionName.end());
        chars->insert(chars->end(), event.stringParameter.begin(), event.stringParameter.end());
    };
    for (const AnimationState::Event& event : state.events) {
        if (!loops) {
            // The start is left out and the end included, so an event at 0.5 fires on the step
            // from 0.4 to 0.5 and not again on the step from 0.5 to 0.6.
            if (event.time > before && event.time <= after) add(event);
            continue;
        }
        // A looping clip's time keeps growing: the event recurs once per length.
        const long first = static_cast<long>(std::floor((before - event.time) / state.length)) + 1;
        // With length 2 and an event at 0.5, a step from 4.4 to 4.6 gives first = floor(3.9 / 2) +
        // 1 = 2, and 0.5 + 2 * 2 = 4.5 fires once. The lower bound of 0 rules out repeats before
        // the first loop.
        for (long k = std::max(first, 0L); event.time + static_cast<float>(k) * state.length <= after; ++k) add(event);
    }
    for (const Due& d : *due) {
        // Both views point into chars, which is released when this method returns; a handler that
        // keeps the text needs its own copy.
        const std::string_view method(chars->data() + d.at, d.methodLength);
        const std::string_view text(chars->data() + d.at + d.methodLength, d.textLength);
        GetSceneObject().SendMessage(method, text);
    }
}

void Animation::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    for (AnimationState& state : states_) {
        if (state.enabled) Step(state, dt);
    }
    // Runs after the steps, so a queued clip starts in the same frame the one before it ended; its
    // own time first moves in the next Update.
    StartDueQueued();
}

}  // namespace engine
