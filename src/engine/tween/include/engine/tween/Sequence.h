// A sequence: tweens, pauses and callbacks laid out on one time line and played, looped and
// killed as one tween. A tween placed in a sequence belongs to it: its own controls are refused
// (with a logged warning) and it is killed with the sequence. Each tween reads its start value
// when the sequence first reaches it, so a move appended after another starts where that one ended.
#pragma once

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenState* state) : Tween(state) {}

    // After everything placed so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween appended or joined.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float seconds, TweenCallback callback);
};

}  // namespace engine::tween
