#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double unscaledDelta, double realtime) {
    const double step = std::clamp(unscaledDelta, 0.0, static_cast<double>(maximumDeltaTime_));
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(step);
    deltaTime_ = static_cast<float>(step * timeScale_);
    unscaledTime_ += step;
    gameTime_ += step * timeScale_;
    realtime_ = realtime;
}

}  // namespace engine
