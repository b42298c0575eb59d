/*
 * Carries one tween through its life: the delay, the start, the cycles, the end and the kill.
 * Advance, DoComplete and DoGoto all go through MoveTo, which clamps the position, writes the
 * value and then raises the callbacks due. A callback may kill the tween, so killed is tested
 * again before anything further is done. The kind supplies the reading and writing through
 * CaptureValues and ApplyValue.
 */
#include "TweenState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween::detail {

std::unique_ptr<TweenCold> TweenState::TakeCold() const {
    return manager != nullptr ? manager->TakeCold() : std::make_unique<TweenCold>();
}

int TweenState::CycleAt(double position) const {
    if (!(duration > 0.0f)) return 0;
    const double c = std::floor(position / duration);
    // At duration 2 with 3 loops, position 6 is the very end and would count as cycle 3; it is
    // held in the last one, 2.
    if (loops > 0 && c >= loops) return loops - 1;
    return c < 0.0 ? 0 : static_cast<int>(std::min(c, 2.0e9));
}

ReleaseScope::ReleaseScope(TweenManager* manager) : manager_(manager) {
    if (manager_ != nullptr) manager_->EnterCallback();
}

ReleaseScope::~ReleaseScope() {
    if (manager_ != nullptr) manager_->LeaveCallback();
}

void TweenState::Call(TweenCallback& callback) {
    if (!callback || killed) return;
    // Moved out while it runs, so the callback may replace itself or kill its tween safely.
    TweenCallback running = std::move(callback);
    callback = nullptr;
    const ReleaseScope scope(manager);
    try {
        running();
    } catch (const std::exception& e) {
        Log::Exception(std::string("tween callback: ") + e.what());
    } catch (...) {
        Log::Exception("tween callback: unknown exception");
    }
    if (!killed && !callback) callback = std::move(running);
    // Cleared here because locals die in reverse order: left to the closing brace, the captures
    // would be destroyed after scope had ended.
    running = nullptr;
}

void TweenState::ApplyAt(double position) {
    const float eased = EasedAt(position);
    ApplyValue(eased, Increments());
}

void TweenState::CaptureOnce() {
    if (valuesCaptured) return;
    valuesCaptured = true;
    CaptureValues();
}

void TweenState::Startup() {
    if (started) return;
    started = true;
    CaptureOnce();
    if (speedBased) {
        const float speed = duration;
        // Until now duration held a speed: a change of 10 at speed 5 takes 2 s. The capture has to
        // come first, as it is what reads the start and end.
        duration = speed > 0.0f ? ChangeSize() / speed : 0.0f;
    }
    // Only -1 means endless. Without a length one cycle is all there can be, so any other count
    // drops to 1.
    if (!(duration > 0.0f) || loops == 0 || loops < -1) loops = 1;
    CallCold(&Cold::onStart);
    CallCold(&Cold::onPlay);
}

void TweenState::MakeFrom(bool relativeFrom) {
    if (started || reversed) return;
    relative = relativeFrom;
    CaptureOnce();
    reversed = true;
    // A reversed tween starts at fraction 1, so this puts the value at its starting point at once,
    // even before a delay.
    ApplyValue(1.0f, 0);
}

void TweenState::Advance(float dt) {
    if (!playing || killed) return;
    double step = dt;
    if (!backwards && delayElapsed < delay) {
        delayElapsed += step;
        if (delayElapsed < delay) return;
        // Only time beyond the delay moves the value: with delay 0.5, 0.4 already waited and a dt
        // of 0.25, the step is 0.15.
        step = delayElapsed - delay;
        delayElapsed = delay;
    }
    if (!started) {
        Startup();
        if (killed) return;
    }
    MoveTo(elapsed + (backwards ? -step : step), true);
}

void TweenState::MoveTo(double position, bool callbacks) {
    const double total = TotalDuration();
    const double previous = elapsed;
    position = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, total);
    elapsed = position;
    ApplyAt(position);
    if (position < total) complete = false;
    if (!callbacks) {
        complete = position >= total;
        return;
    }
    CallUpdate();
    if (HasCold(&Cold::onStepComplete) && duration > 0.0f && position > previous) {
        // Counts the cycle ends passed in one step: from 0.9 to 2.1 at duration 1 it is 2 - 0 = 2.
        const double crossed = std::floor(position / duration) - std::floor(previous / duration);
        for (double i = 0; i < crossed && !killed; ++i) CallCold(&Cold::onStepComplete);
    } else if (!(duration > 0.0f) && !complete && !backwards) {
        CallCold(&Cold::onStepComplete);
    }
    if (killed) return;
    if (!backwards && position >= total && !complete) {
        complete = true;
        playing = false;
        CallCold(&Cold::onComplete);
        if (!killed && autoKill && parent == nullptr) DoKill(false);
    } else if (backwards && position <= 0.0 && previous > 0.0) {
        playing = false;
        CallCold(&Cold::onRewind);
    }
}

void TweenState::DoPlay() {
    if (playing || (complete && !backwards)) return;
    playing = true;
    // Before the start nothing is called, as Startup raises onPlay itself.
    if (started) CallCold(&Cold::onPlay);
}

void TweenState::DoRestart(bool includeDelay) {
    complete = false;
    backwards = false;
    delayElapsed = includeDelay ? 0.0 : delay;
    if (valuesCaptured) ApplyAt(0.0);
    elapsed = 0.0;
    playing = true;
}

void TweenState::DoRewind(bool includeDelay) {
    const bool moved = elapsed > 0.0 || complete;
    playing = false;
    complete = false;
    backwards = false;
    delayElapsed = includeDelay ? 0.0 : delay;
    if (valuesCaptured) ApplyAt(0.0);
    elapsed = 0.0;
    if (moved) CallCold(&Cold::onRewind);
}

void TweenState::DoComplete() {
    if (killed || complete) return;
    if (loops < 0 && duration > 0.0f) {
        Log::Warning("Tween.Complete: an endless tween never completes");
        return;
    }
    if (!started) {
        delayElapsed = delay;
        Startup();
        if (killed) return;
    }
    // MoveTo completes only a tween that runs forwards.
    backwards = false;
    MoveTo(TotalDuration(), true);
}

void TweenState::DoKill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) {
        DoComplete();
        if (killed) return;
    }
    playing = false;
    ++generation;
    // Its own kill callback still runs; nothing after it.
    if (cold) {
        // Call does nothing once killed is set, so killed must wait until the callback has run.
        TweenCallback last = std::move(cold->onKill);
        cold->onKill = nullptr;
        Call(last);
    }
    killed = true;
    KillChildren(false);
    manager->Retire(*this);
}

void TweenState::KillSilently() {
    if (killed) return;
    playing = false;
    ++generation;
    killed = true;
    KillChildren(true);
    manager->Retire(*this);
}

void TweenState::DoPlayBackwards() {
    if (!started) return;
    backwards = true;
    complete = false;
    if (elapsed > 0.0) playing = true;
}

void TweenState::DoPlayForward() {
    backwards = false;
    if (!complete) DoPlay();
}

void TweenState::DoGoto(double position, bool andPlay) {
    // A jump lands inside the cycles: whatever was left of the delay is passed.
    delayElapsed = delay;
    if (!started) {
        Startup();
        if (killed) return;
    }
    backwards = false;
    // Landing on the end marks the tween complete, but without onComplete and without the
    // automatic kill.
    MoveTo(position, false);
    playing = andPlay && !complete;
}

void TweenState::ReleaseCallbacks() {
    hasUpdateCallback = false;
    if (cold) cold->onStart = cold->onPlay = cold->onUpdate = cold->onStepComplete = cold->onComplete = cold->onRewind = cold->onKill = nullptr;
}

// generation is left as the kill raised it, so the next user of the slot carries a new number, and
// the cold block is kept and only emptied.
void TweenState::Reset() {
    delay = 0.0f;
    duration = 0.0f;
    ease = Ease::Unset;
    loops = 1;
    loopType = LoopType::Restart;
    relative = speedBased = snapping = false;
    autoKill = true;
    updateType = UpdateType::Scaled;
    target.Reset();
    hasTarget = false;
    if (cold) {
        cold->easeParams = {};
        cold->curve.reset();
        cold->id = std::monostate{};
    }
    ReleaseCallbacks();
    killed = false;
    parent = nullptr;
    playing = true;
    backwards = started = valuesCaptured = complete = reversed = false;
    cycle = 0;
    delayElapsed = elapsed = 0.0;
}

}  // namespace engine::tween::detail
