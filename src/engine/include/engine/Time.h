// The frame clock of the engine: frame counter, delta time (32-bit float seconds), scaled game
// time, unscaled time, real time since start and the time scale. In fixed-step mode the real time
// advances by the fixed step, so a run is the same on every machine.
#pragma once

namespace engine {

class Time {
public:
    int FrameCount() const { return frameCount_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled game time since start, in seconds.
    float TimeSinceStart() const { return static_cast<float>(gameTime_); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    float RealtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double GameTimeExact() const { return gameTime_; }
    double RealtimeExact() const { return realtime_; }

    float TimeScale() const { return timeScale_; }
    // Negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // The longest frame step the game clock takes in real-time mode (seconds); longer real frames
    // are cut. A fixed step is taken as it is.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 0.0f ? seconds : 0.001f; }

    // Starts the next frame: `unscaledDelta` seconds of frame step (cut to the maximum when
    // `capToMaximum`), real time now `realtime`.
    void BeginFrame(double unscaledDelta, double realtime, bool capToMaximum);

private:
    int frameCount_ = 0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
