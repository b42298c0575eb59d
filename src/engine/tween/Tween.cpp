/*
 * Turns calls on a lightweight handle into changes on a shared tween state. A handle holds a state
 * pointer and the generation it was made for, and its calls check both before touching the state.
 * Settings warn on a dead tween and return the handle, so a chain carries on. Controls also refuse
 * a tween that sits inside a sequence, and run within a ReleaseScope on its manager. Queries stay
 * silent and answer false or zero for a dead tween. The Sequence methods work out a start time and
 * leave the placing to SequenceState.
 */
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

#include "TweenKinds.h"
#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

// Compares exactly against a freshly built EaseParams, so the default values are written down only
// in that type.
bool IsDefault(const EaseParams& params) {
    const EaseParams unset;
    return params.overshoot == unset.overshoot && params.amplitude == unset.amplitude && params.period == unset.period;
}

}  // namespace

// The 0 stored for a null state is never compared, because State() tests the pointer first.
Tween::Tween(detail::TweenState* state) : state_(state), generation_(state != nullptr ? state->generation : 0) {}

// A handle made at generation 4 gets null once the state's counter reads 5, even though the
// pointer still points at a live object. The generation is read through the stored pointer, so the
// state's memory must outlast its handles.
detail::TweenState* Tween::State() const {
    if (state_ == nullptr || state_->generation != generation_ || state_->killed) return nullptr;
    return state_;
}

detail::TweenState* Tween::Live(const char* operation) const {
    detail::TweenState* state = State();
    if (state == nullptr) Log::Warning(std::string("Tween.") + operation + ": the tween is null or was killed");
    return state;
}

// A child's position is set by its sequence's Render, so driving it from its own handle would work
// against that. Live has already logged the dead case, which keeps it to one warning per call.
detail::TweenState* Tween::Controllable(const char* operation) const {
    detail::TweenState* state = Live(operation);
    if (state != nullptr && state->parent != nullptr) {
        Log::Warning(std::string("Tween.") + operation + ": the tween is inside a sequence; control the sequence");
        return nullptr;
    }
    return state;
}

// Body sees the state as `s` and is skipped when the tween is dead. Settings go through Live, not
// Controllable, so they also reach a tween inside a sequence.
#define TWEEN_SETTING(Name, Params, Body)              \
    Tween& Tween::Name Params {                        \
        if (detail::TweenState* s = Live(#Name)) Body; \
        return *this;                                  \
    }

// Written as a `>` test so that NaN, like a negative delay, becomes 0.
TWEEN_SETTING(SetDelay, (float seconds), { s->delay = seconds > 0.0f ? seconds : 0.0f; })
TWEEN_SETTING(SetDuration, (float seconds), { s->duration = seconds; })
TWEEN_SETTING(SetEase, (Ease ease, EaseParams params), {
    s->ease = ease;
    // The ease reads the default shape without a cold block: a tween that never had one needs none.
    if (s->cold || !IsDefault(params)) s->ColdData().easeParams = params;
})
TWEEN_SETTING(SetEase, (const AnimationCurve& curve), {
    s->ease = Ease::Custom;
    s->ColdData().curve = curve;
})
TWEEN_SETTING(SetLoops, (int loops, LoopType type), {
    s->loops = loops;
    s->loopType = type;
})
TWEEN_SETTING(SetRelative, (bool relative), { s->relative = relative; })
TWEEN_SETTING(From, (bool relative), { s->MakeFrom(relative); })
TWEEN_SETTING(SetId, (TweenId id), { s->ColdData().id = std::move(id); })
TWEEN_SETTING(SetTarget, (const ObjectRef& target), {
    s->target = target;
    s->hasTarget = true;
})
TWEEN_SETTING(SetUpdate, (UpdateType type), { s->updateType = type; })
TWEEN_SETTING(SetSpeedBased, (bool speedBased), { s->speedBased = speedBased; })
TWEEN_SETTING(SetAutoKill, (bool autoKill), { s->autoKill = autoKill; })
TWEEN_SETTING(SetSnapping, (bool snapping), { s->snapping = snapping; })
TWEEN_SETTING(OnStart, (TweenCallback callback), { s->ColdData().onStart = std::move(callback); })
TWEEN_SETTING(OnPlay, (TweenCallback callback), { s->ColdData().onPlay = std::move(callback); })
TWEEN_SETTING(OnUpdate, (TweenCallback callback), {
    s->hasUpdateCallback = static_cast<bool>(callback);
    s->ColdData().onUpdate = std::move(callback);
})
TWEEN_SETTING(OnStepComplete, (TweenCallback callback), { s->ColdData().onStepComplete = std::move(callback); })
TWEEN_SETTING(OnComplete, (TweenCallback callback), { s->ColdData().onComplete = std::move(callback); })
TWEEN_SETTING(OnRewind, (TweenCallback callback), { s->ColdData().onRewind = std::move(callback); })
TWEEN_SETTING(OnKill, (TweenCallback callback), { s->ColdData().onKill = std::move(callback); })

#undef TWEEN_SETTING

#define TWEEN_CONTROL(Name, Params, Call)                      \
    void Tween::Name Params {                                  \
        if (detail::TweenState* s = Controllable(#Name)) {     \
            const detail::ReleaseScope scope(s->manager);      \
            Call;                                              \
        }                                                      \
    }

TWEEN_CONTROL(Play, (), s->DoPlay())
TWEEN_CONTROL(Pause, (), s->DoPause())
TWEEN_CONTROL(TogglePause, (), s->playing ? s->DoPause() : s->DoPlay())
TWEEN_CONTROL(Restart, (bool includeDelay), s->DoRestart(includeDelay))
TWEEN_CONTROL(Rewind, (bool includeDelay), s->DoRewind(includeDelay))
TWEEN_CONTROL(Complete, (), s->DoComplete())
TWEEN_CONTROL(Kill, (bool complete), s->DoKill(complete))
TWEEN_CONTROL(PlayForward, (), s->DoPlayForward())
TWEEN_CONTROL(PlayBackwards, (), s->DoPlayBackwards())
TWEEN_CONTROL(Goto, (float seconds, bool andPlay), s->DoGoto(seconds, andPlay))

#undef TWEEN_CONTROL

bool Tween::IsActive() const { return State() != nullptr; }
// The playing flag alone is not enough: a completed tween reports false even if the flag is still
// set.
bool Tween::IsPlaying() const {
    const detail::TweenState* s = State();
    return s != nullptr && s->playing && !s->complete;
}
bool Tween::IsComplete() const {
    const detail::TweenState* s = State();
    return s != nullptr && s->complete;
}
bool Tween::IsBackwards() const {
    const detail::TweenState* s = State();
    return s != nullptr && s->backwards;
}
float Tween::Elapsed(bool includeLoops) const {
    const detail::TweenState* s = State();
    if (s == nullptr) return 0.0f;
    // Without a positive duration there are no cycles to subtract, so the raw elapsed time is
    // returned.
    if (includeLoops || !(s->duration > 0.0f)) return static_cast<float>(s->elapsed);
    // With duration 2 and elapsed 5 in cycle 2, this gives 5 - 2 * 2 = 1. The subtraction is done
    // in double and narrowed last.
    return static_cast<float>(s->elapsed - static_cast<double>(s->CycleAt(s->elapsed)) * s->duration);
}
float Tween::Duration(bool includeLoops) const {
    const detail::TweenState* s = State();
    if (s == nullptr) return 0.0f;
    return includeLoops ? static_cast<float>(s->TotalDuration()) : (s->duration > 0.0f ? s->duration : 0.0f);
}
int Tween::CompletedLoops() const {
    const detail::TweenState* s = State();
    // A tween without a positive duration cannot be divided into loops: it counts as one loop once
    // complete and none before.
    if (s == nullptr || !(s->duration > 0.0f)) return s != nullptr && s->complete ? 1 : 0;
    return static_cast<int>(s->elapsed / s->duration);
}

// Copies of the returned lambda share one held callback, so it runs once however many copies are
// called. It is moved out and the slot cleared before the call, so a callback that triggers itself
// again finds nothing to run.
TweenCallback CallOnce(TweenCallback callback) {
    auto held = std::make_shared<TweenCallback>(std::move(callback));
    return [held] {
        TweenCallback call = std::move(*held);
        *held = nullptr;
        if (call) call();
    };
}

// ---- sequences ---------------------------------------------------------------------------------

namespace {

// The cast is unchecked: it holds only for a state that was created as a SequenceState.
detail::SequenceState* SequenceOf(detail::TweenState* state) { return static_cast<detail::SequenceState*>(state); }

// The sequence and the tween to place, or nulls with the warning logged.
std::pair<detail::SequenceState*, detail::TweenState*> PlacePair(const Tween& tween, detail::TweenState* self,
                                                                 const char* operation) {
    // Live has already warned about a dead sequence, so this returns quietly.
    if (self == nullptr) return {nullptr, nullptr};
    detail::TweenState* child = tween.State();
    if (child == nullptr) {
        Log::Warning(std::string("Sequence.") + operation + ": the tween is null or was killed");
        return {nullptr, nullptr};
    }
    return {SequenceOf(self), child};
}

}  // namespace

// Starts the tween at the current end and makes that the join point. After a 2 second tween, the
// next one starts at 2 and a following Join starts at 2 as well.
Sequence& Sequence::Append(const Tween& tween) {
    const auto [seq, child] = PlacePair(tween, Live("Append"), "Append");
    if (seq != nullptr) seq->Place(*child, seq->Length(), "Append", true);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    const auto [seq, child] = PlacePair(tween, Live("Join"), "Join");
    if (seq != nullptr) seq->Place(*child, seq->LastPlacedStart(), "Join", true);
    return *this;
}

// Does not move the join point: a Join after an Insert still lines up with the last appended or
// joined tween, or the last interval.
Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    const auto [seq, child] = PlacePair(tween, Live("Insert"), "Insert");
    if (seq != nullptr) seq->Place(*child, seconds > 0.0f ? seconds : 0.0f, "Insert", false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::TweenState* s = Live("AppendInterval")) SequenceOf(s)->Extend(seconds);
    return *this;
}

// Sits at the current end without lengthening the sequence, so a tween appended next starts at the
// same moment.
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (detail::TweenState* s = Live("AppendCallback")) {
        auto* seq = SequenceOf(s);
        seq->PlaceCallback(std::move(callback), seq->Length());
    }
    return *this;
}

// A time past the end stretches the sequence to reach the callback.
Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
    if (detail::TweenState* s = Live("InsertCallback")) {
        SequenceOf(s)->PlaceCallback(std::move(callback), seconds > 0.0f ? seconds : 0.0f);
    }
    return *this;
}

}  // namespace engine::tween
