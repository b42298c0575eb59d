// The things a step routine can wait for with co_await. A routine that waits is resumed by the
// engine at the first routine pass of a later frame in which the wait is over; only the
// end-of-frame wait is resumed within the frame in which it began.
#pragma once

#include <functional>

namespace engine {

// Resume on the next frame.
struct NextFrame {};

// Resume once `seconds` of scaled game time have passed (time scale 0 freezes it).
struct WaitForSeconds {
    float seconds = 0.0f;
};

// Resume once `seconds` of unscaled real time have passed.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};

// Resume at the end of the frame, after the late per-frame calls and before deferred destroys.
struct WaitForEndOfFrame {};

// Resume once `condition` answers true (tested once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

// Resume once `condition` answers false (tested once per frame).
struct WaitWhile {
    std::function<bool()> condition;
};

// A wait object of the game's own: the routine goes on once KeepWaiting answers false. The
// object must outlive the wait.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
};

}  // namespace engine
