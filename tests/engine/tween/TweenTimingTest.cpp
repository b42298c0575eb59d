// Time lines on a fixed 1/30 s step: delays, durations, loops, clocks and the place of the tween
// update in the frame.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "TweenFixture.h"

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Tween;
using engine::tween::UpdateType;

// An empty subclass gives these tests their own suite name. gtest builds a new fixture for each
// test, so each one starts with its own harness, engine and clock.
class TweenTiming : public tweentest::TweenFixture {};

// The delay is added in front of the duration: 0.5 s plus 1 s is 1.5 s, or 45 frames. Completion
// must come on frame 45 exactly, once, and not again while time runs on.
TEST_F(TweenTiming, DelayThenDurationEndsAtOneAndAHalfSecondsAndCompletesOnce) {
    float value = 0.0f;
    int completions = 0;
    Tween tween = FloatTo(value, 10.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completions; });
    Seconds(0.5f);
    EXPECT_EQ(value, 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-3f);  // out-quad, the default ease, at half way
    // Thirty frames have passed; fourteen more make 44, one short of the end.
    harness.Step(14);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completions, 0);
    harness.Step(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());  // auto-killed
    Seconds(1.0f);
    EXPECT_EQ(completions, 1);
}

// Both tweens run the same course, so any difference between them comes from the clock they read.
TEST_F(TweenTiming, UnscaledTweensMoveWhileTheGameClockIsFrozen) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTo(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
    harness.Engine().GetTime().SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    harness.Engine().GetTime().SetTimeScale(2.0f);
    // The scaled tween starts from 0 after the freeze and gains 6 x 2/30 = 0.4. The unscaled one
    // adds 6/30 = 0.2 to its 0.5, untouched by the scale of 2.
    harness.Step(6);  // 0.2 s of frames, 0.4 s of game time
    EXPECT_NEAR(scaled, 0.4f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.7f, 1e-4f);
}

// A yoyo's way back is a loop of its own: two loops end at 0 after 2 s, three end at 10 after 3 s.
// Incremental starts each loop where the last one ended, so 1.5 s gives 10 + 5 = 15.
TEST_F(TweenTiming, LoopTypesCountEachDirectionAsOneLoop) {
    struct Case {
        LoopType type;
        int loops;
        float at;
        float expected;
    };
    // A change of 10 a second, linear.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.5f, 5.0f},    {LoopType::Restart, 3, 3.0f, 10.0f},
        {LoopType::Yoyo, 2, 1.5f, 5.0f},       {LoopType::Yoyo, 2, 2.0f, 0.0f},
        {LoopType::Yoyo, 3, 3.0f, 10.0f},      {LoopType::Incremental, 3, 1.5f, 15.0f},
        {LoopType::Incremental, 3, 3.0f, 30.0f},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int steps = 0;
        int completions = 0;
        FloatTo(value, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completions; });
        Seconds(c.at);
        EXPECT_NEAR(value, c.expected, 1e-3f) << static_cast<int>(c.type) << " x" << c.loops << " at " << c.at;
        // A case read at its very last moment counts as ended: 3 loops of 1 s at 3.0 s have
        // completed.
        const bool ended = c.at >= static_cast<float>(c.loops);
        EXPECT_EQ(completions, ended ? 1 : 0);
        // The end of the last loop is a step too, so 3.0 s gives 3 steps and 1.5 s gives 1. The
        // small margin keeps a whole number from being floored to the one below.
        EXPECT_EQ(steps, static_cast<int>(std::floor(c.at + 1e-4f)));
        // Tweens read at 1.5 s are still running and hold references to this pass's locals, so
        // they must go before those do.
        Tweens().KillAll();
    }
}

TEST_F(TweenTiming, EndlessLoopsNeverComplete) {
    float value = 0.0f;
    int completions = 0;
    Tween tween = FloatTo(value, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Seconds(5.0f);
    // Ten legs have run by now. Asking for completion by hand is refused with a log line, and the
    // tween plays on.
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(LogHas("an endless tween never completes"));
    EXPECT_EQ(tween.Duration(true), std::numeric_limits<float>::infinity());
}

// Four ways to read the end value and the duration. Relative goes from 5 to 5 + 3 = 8; From starts
// at the given value and runs back to where the target was.
TEST_F(TweenTiming, RelativeFromAndSpeedBased) {
    float relative = 5.0f;
    FloatTo(relative, 3.0f, 1.0f).SetRelative();
    float from = 5.0f;
    FloatTo(from, 0.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(from, 0.0f);  // jumps at once
    float relativeFrom = 5.0f;
    FloatTo(relativeFrom, 2.0f, 1.0f).From(true);
    // The offset is added to the current value, 5 + 2 = 7, before any frame has run.
    EXPECT_EQ(relativeFrom, 7.0f);
    float speed = 0.0f;
    Tween bySpeed = FloatTo(speed, 10.0f, 5.0f).SetEase(Ease::Linear).SetSpeedBased();

    Seconds(0.5f);
    EXPECT_NEAR(from, 2.5f, 1e-3f);
    Seconds(0.5f);
    EXPECT_EQ(relative, 8.0f);
    EXPECT_EQ(from, 5.0f);
    EXPECT_EQ(relativeFrom, 5.0f);
    EXPECT_NEAR(speed, 5.0f, 1e-3f);  // 5 units a second over a change of 10
    EXPECT_FLOAT_EQ(bySpeed.Duration(), 2.0f);
    Seconds(1.0f);
    EXPECT_EQ(speed, 10.0f);
}

// Zero, negative and NaN durations act alike. NaN fails every ordered comparison, so a plain test
// for "zero or less" does not catch it.
TEST_F(TweenTiming, NoDurationCompletesAtTheFirstUpdate) {
    for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        float value = 0.0f;
        int completions = 0;
        FloatTo(value, 4.0f, duration).SetLoops(3).OnComplete([&] { ++completions; });
        EXPECT_EQ(value, 0.0f);
        harness.Step(1);
        EXPECT_EQ(value, 4.0f) << duration;
        // Three more frames show that the three loops were all used up in the first update, with
        // one completion.
        harness.Step(3);
        EXPECT_EQ(completions, 1) << duration;
    }
}

TEST_F(TweenTiming, AnEndValueThatIsNotFiniteIsRefused) {
    float value = 1.0f;
    const int before = Tweens().ActiveCount();
    const Tween tween = FloatTo(value, std::numeric_limits<float>::quiet_NaN(), 1.0f);
    glm::vec3 v(0.0f);
    // One infinite component is enough to refuse the whole vector.
    const Tween vec = VecTo(v, glm::vec3(0.0f, std::numeric_limits<float>::infinity(), 0.0f), 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(vec.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), before);
    EXPECT_TRUE(LogHas("Error: Tween To: the end value is not a finite number"));
    harness.Step(5);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, RestartAndRewindIncludeTheDelayAndGotoJumps) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    Seconds(1.0f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    Seconds(0.4f);
    EXPECT_EQ(value, 0.0f);  // waiting out the delay again
    // 0.4 s and 0.6 s make 1 s since the restart: 0.5 s of delay, then half of the way to 10.
    Seconds(0.6f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);

    // Rewind goes back to the start like Restart but leaves the tween paused, so time passes
    // without effect until Play, which waits out the delay again.
    tween.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    Seconds(1.0f);
    EXPECT_EQ(value, 0.0f);
    tween.Play();
    Seconds(0.4f);
    EXPECT_EQ(value, 0.0f);

    // The position is counted from the end of the delay, so 0.25 s is 2.5 at once, and the tween
    // pauses there unless the second argument asks it to play on.
    tween.Goto(0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    EXPECT_FALSE(tween.IsPlaying());
    Seconds(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    tween.Goto(0.5f, true);
    Seconds(0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());  // auto-kill off: it stays to be replayed

    tween.PlayBackwards();
    Seconds(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    tween.PlayForward();
    Seconds(0.5f);
    EXPECT_EQ(value, 10.0f);
}

// Records the value in Update and in LateUpdate of the same frame.
class Watcher : public engine::Component {
public:
    // Must be set before the first step, since both updates read through it.
    const float* value = nullptr;
    // Starts at -1, outside the tween's range of 0 to 30, so a hook that never ran shows up.
    float inUpdate = -1.0f;
    float inLateUpdate = -1.0f;
    void Update() override { inUpdate = *value; }
    void LateUpdate() override { inLateUpdate = *value; }
};

TEST_F(TweenTiming, TweensMoveAfterUpdateAndBeforeLateUpdate) {
    float value = 0.0f;
    auto& watcher = harness.CreateObject("Watcher").AddComponent<Watcher>();
    watcher.value = &value;
    harness.Step(1);
    FloatTo(value, 30.0f, 1.0f).SetEase(Ease::Linear);
    harness.Step(1);
    EXPECT_EQ(watcher.inUpdate, 0.0f);
    EXPECT_NEAR(watcher.inLateUpdate, 1.0f, 1e-4f);
    // The tween moves 1 a frame. Update now reads the 1 left by the frame before, and LateUpdate
    // the 2 of this frame.
    harness.Step(1);
    EXPECT_NEAR(watcher.inUpdate, 1.0f, 1e-4f);
    EXPECT_NEAR(watcher.inLateUpdate, 2.0f, 1e-4f);
}

}  // namespace
