// A tween: one value animated over time through a getter and a setter, or a sequence of tweens.
// `Tween` is the handle the game keeps: a small value that names one tween of a TweenManager and
// reads as inactive once that tween has been killed (its slot may already carry a new tween; the
// handle still reads as inactive). Settings return the handle, so they chain:
//
//   tweens.To(getFov, setFov, 35.0f, 0.6f).SetEase(Ease::OutCirc).SetTarget(camera).OnComplete(done);
//
// Time line: the delay, then `loops` cycles of `duration` (-1 endless). Restart loops start each
// cycle again, yoyo loops go back and forth (each direction one loop), incremental loops add the
// whole change again each cycle. Callbacks run on the main thread inside the tween update (or
// inside the control call that causes them). Killing never calls the completion; a completing
// kill calls it once. Every callback is released when its tween is killed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/Handle.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

namespace detail {
class TweenState;
}

class AnimationCurve;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
// Scaled game time follows the time scale; unscaled time keeps going while the game is slowed or
// frozen (UI feedback).
enum class UpdateType { Scaled, Unscaled };
// How a rotation tween given Euler angles turns: the short way round each axis; by the full
// angles given (several turns); or by the angles added about the world or the local axes.
enum class RotateMode { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

// A tween's id: none, a number or a text.
using TweenId = std::variant<std::monostate, int, std::string>;
using TweenCallback = std::function<void()>;

class Tween {
public:
    Tween() = default;

    // Settings. They act on a tween that has not started yet (delay, duration, loops, ease and
    // the like are read as the tween runs; relative is read when it starts).
    Tween& SetDelay(float seconds);
    Tween& SetDuration(float seconds);
    Tween& SetEase(Ease ease, EaseParams params = {});
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value counts from the start value (end = start + given value).
    Tween& SetRelative(bool relative = true);
    // Start and end swap: the value jumps to the given end now and tweens back to where it was.
    // With `relative` the jump goes to the current value plus the given value.
    Tween& From(bool relative = false);
    Tween& SetId(TweenId id);
    // A destroyed target ends the tween at the next update, with no further call.
    Tween& SetTarget(const ObjectRef& target);
    Tween& SetUpdate(UpdateType type);
    // The duration is read as units per second of the change.
    Tween& SetSpeedBased(bool speedBased = true);
    // On by default: the tween is killed once complete. Off, it stays to be played again.
    Tween& SetAutoKill(bool autoKill);
    // Whole-number values (positions that must land on pixels).
    Tween& SetSnapping(bool snapping = true);

    Tween& OnStart(TweenCallback callback);
    Tween& OnPlay(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnRewind(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    // Controls. A killed or null tween, and a tween inside a sequence, log a warning and do nothing.
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start, delay included, and playing.
    void Restart(bool includeDelay = true);
    // Back to the start, delay included, and paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end and completes (endless loops: ignored).
    void Complete();
    void Kill(bool complete = false);
    void PlayForward();
    void PlayBackwards();
    // To `seconds` of the tween's time (loops included, delay not), paused unless `andPlay`.
    void Goto(float seconds, bool andPlay = false);

    // Queries; a killed tween answers false and 0.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds played, of all cycles or of the current one.
    float Elapsed(bool includeLoops = true) const;
    // One cycle, or all of them (infinity when endless).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& other) const { return state_ == other.state_ && generation_ == other.generation_; }

    // For the engine: the tween named by the handle, or null.
    detail::TweenState* State() const;
    explicit Tween(detail::TweenState* state);

protected:
    detail::TweenState* Live(const char* operation) const;
    detail::TweenState* Controllable(const char* operation) const;

    detail::TweenState* state_ = nullptr;
    uint32_t generation_ = 0;
};

// Wraps a callback so that it runs at most once and is released right after (or when the wrapper
// is dropped uncalled, as a killed tween drops its callbacks): the shape script callbacks need.
TweenCallback CallOnce(TweenCallback callback);

}  // namespace engine::tween
