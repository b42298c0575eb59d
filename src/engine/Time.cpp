/*
 * Advances the frame count and the scaled and unscaled clocks by one frame.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double unscaledDelta, double realtime, bool capToMaximum) {
    // A negative delta counts as 0, so the unscaled clock does not run backwards.
    const double step = std::max(0.0, capToMaximum ? std::min(unscaledDelta, static_cast<double>(maximumDeltaTime_))
                                                   : unscaledDelta);
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(step);
    deltaTime_ = static_cast<float>(step * timeScale_);
    unscaledTime_ += step;
    gameTime_ += step * timeScale_;
    realtime_ = realtime;
}

}  // namespace engine
