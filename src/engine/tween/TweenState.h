// The running state of one tween, shared by every kind of value; kinds fill in how the start and
// end values are read and how a point of the change is written. Owned and recycled by the
// TweenManager; the game reaches it only through Tween handles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

class TweenManager;
class Sequence;

namespace detail {

class SequenceState;

// What only set-up and callbacks use of a tween.
struct TweenCold {
    EaseParams easeParams;
    std::optional<AnimationCurve> curve;
    TweenId id;
    TweenCallback onStart, onPlay, onUpdate, onStepComplete, onComplete, onRewind, onKill;
};

class TweenState {
public:
    virtual ~TweenState() = default;

    // Hot first: a frame touches these, the kind's value and little else, so that many tweens
    // share the cache. What only set-up and callbacks use sits in the cold block.
    TweenManager* manager = nullptr;
    SequenceState* parent = nullptr;
    ObjectRef target;
    double delayElapsed = 0.0;  // double: a second of 1/30 s frames must add up to no less
    double elapsed = 0.0;       // within the cycles, 0 .. duration x loops
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    int cycle = 0;  // the cycle last written
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Scaled;
    bool hasTarget = false;
    bool killed = false;
    bool playing = true;
    bool backwards = false;
    bool started = false;
    bool complete = false;
    bool reversed = false;  // a from-tween: runs from its end back to its start
    bool relative = false;
    bool speedBased = false;
    bool autoKill = true;
    bool snapping = false;
    bool valuesCaptured = false;
    bool inUse = false;
    bool hasUpdateCallback = false;  // spares the cold block a visit every frame
    uint32_t generation = 1;
    uint32_t poolIndex = 0;
    float reciprocalOf = 0.0f;  // 1 / duration, kept while the duration stays this
    double reciprocal = 0.0;

    using Cold = TweenCold;
    // Taken on first use (from the manager's spares while it has some) and kept through
    // recycling, so a reused tween allocates nothing.
    std::unique_ptr<Cold> cold;
    Cold& ColdData() {
        if (!cold) cold = TakeCold();
        return *cold;
    }
    std::unique_ptr<Cold> TakeCold() const;
    void CallCold(TweenCallback Cold::*which) {
        if (cold) Call(cold.get()->*which);
    }
    bool HasCold(TweenCallback Cold::*which) const { return cold && static_cast<bool>(cold.get()->*which); }
    // Drops every callback (the kill's release).
    void ReleaseCallbacks();

    // One frame of play: `dt` seconds of the tween's clock. Kinds may take the plain frame
    // (PlainStep) on a shorter road of their own.
    virtual void Advance(float dt);
    // True when this frame only moves forward inside the cycles (no start, end, turn or step
    // callback due); `next` is then the new position.
    [[gnu::always_inline]] bool PlainStep(float dt, double& next) const {
        if (!playing || killed || backwards || !started || delayElapsed < delay || !(dt >= 0.0f)) return false;
        next = elapsed + dt;
        return next < TotalDuration() && (loops == 1 || !cold || !cold->onStepComplete);
    }
    // The eased fraction at `position` of the cycles, with `cycle` set to the cycle it falls in.
    [[gnu::always_inline]] float EasedAt(double position) {
        double t = 1.0;
        cycle = 0;
        if (duration > 0.0f) {
            // One division (by a kept reciprocal) gives both the cycle and the place in it.
            if (duration != reciprocalOf) {
                reciprocalOf = duration;
                reciprocal = 1.0 / duration;
            }
            const double cycles = std::max(0.0, position * reciprocal);
            if (loops == 1) {
                t = std::min(cycles, 1.0);
            } else {
                // Positions are never negative, so truncation is the floor (and far cheaper).
                double whole = cycles < 2.0e9 ? static_cast<double>(static_cast<int64_t>(cycles)) : 2.0e9;
                if (loops > 0 && whole >= loops) whole = loops - 1;
                cycle = static_cast<int>(whole);
                t = std::clamp(cycles - whole, 0.0, 1.0);
            }
        }
        if (loopType == LoopType::Yoyo && cycle % 2 == 1) t = 1.0 - t;
        const float eased = cold ? Evaluate(ease, static_cast<float>(t), cold->easeParams, cold->curve ? &*cold->curve : nullptr)
                                 : Evaluate(ease, static_cast<float>(t));
        return reversed ? 1.0f - eased : eased;
    }
    int Increments() const { return loopType == LoopType::Incremental ? cycle : 0; }
    // Puts the tween at `position` of its cycles and writes the value; callbacks as crossed.
    void MoveTo(double position, bool callbacks);
    // Reads the start values (once) and raises the start callbacks.
    void Startup();
    void CaptureOnce();
    // The whole time of the cycles: infinity for endless loops.
    double TotalDuration() const {
        if (!(duration > 0.0f)) return 0.0;
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(duration) * loops;
    }
    // Delay plus cycles: the tween's length inside a sequence.
    double FullDuration() const { return delay + TotalDuration(); }
    int CycleAt(double position) const;

    void DoPlay();
    void DoPause() { playing = false; }
    void DoRestart(bool includeDelay);
    void DoRewind(bool includeDelay);
    void DoComplete();
    void DoKill(bool complete);
    // Ends the tween with no call at all (its target is gone).
    void KillSilently();
    void MakeFrom(bool relativeFrom);
    void DoPlayBackwards();
    void DoPlayForward();
    void DoGoto(double position, bool andPlay);
    void Call(TweenCallback& callback);

    // Back to fresh settings for the next user of this slot.
    void Reset();

    // Kinds: read start and end (relative and from are applied here) ...
    virtual void CaptureValues() = 0;
    // ... and write the value `eased` of the way through cycle `cycle` (`increments` whole
    // changes added before it, for incremental loops).
    virtual void ApplyValue(float eased, int increments) = 0;
    // The size of the change, for speed-based tweens.
    virtual float ChangeSize() const { return 0.0f; }
    // Releases what the kind holds (getters, setters, points).
    virtual void ResetKind() = 0;
    // Sequences: their tweens die with them and go back to the pool with them.
    virtual void KillChildren(bool silently) { (void)silently; }
    virtual void RecycleChildren() {}

    void ApplyAt(double position);
    void CallUpdate() {
        if (hasUpdateCallback) CallCold(&Cold::onUpdate);
    }
};

// Holds back the release of callbacks and getters while game code may be running (a callback,
// a setter, a control call), and lets it go when the outermost scope ends, exceptions included.
class ReleaseScope {
public:
    explicit ReleaseScope(TweenManager* manager);
    ~ReleaseScope();
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;

private:
    TweenManager* manager_;
};

}  // namespace detail
}  // namespace engine::tween
