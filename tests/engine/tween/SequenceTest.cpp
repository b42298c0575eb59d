// Sequences: placement (append, join, insert, intervals, callbacks), loops and the refusal of
// their tweens' own controls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "TweenFixture.h"

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Sequence;
using engine::tween::Tween;

class Sequences : public tweentest::TweenFixture {
protected:
    Tween Linear(float& value, float end, float duration) { return FloatTo(value, end, duration).SetEase(Ease::Linear); }
    // GoogleTest builds a new fixture object for each test, so these start at 0 every time.
    float x = 0, y = 0, z = 0;
};

TEST_F(Sequences, AppendJoinAndInsertGiveTheExpectedTrace) {
    std::vector<std::string> events;
    Sequence seq = Tweens().NewSequence();
    // Append places a tween at the current end and Join beside the last appended one, while the
    // inserts take a time from the start. z runs from 0.5 to 1.0 s and the callback sits at 1.5 s,
    // so neither extends the 2 s of the two appended moves.
    seq.Append(Linear(x, 10.0f, 1.0f))
        .Join(Linear(y, 5.0f, 1.0f))
        .Append(Linear(x, 20.0f, 1.0f))  // starts where the first move ended
        .Insert(0.5f, Linear(z, 1.0f, 0.5f))
        .InsertCallback(1.5f, [&] { events.push_back("half-way"); });
    seq.OnComplete([&] { events.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);

    struct Sample {
        float at;
        float x, y, z;
    };
    // The second x move takes its start value when it begins, not when it is built: at 1.5 s it is
    // half way from 10 to 20, giving 15, whereas a start of 0 would give 10.
    const Sample trace[] = {{0.5f, 5, 2.5f, 0}, {1.0f, 10, 5, 1}, {1.5f, 15, 5, 1}, {2.0f, 20, 5, 1}};
    float now = 0.0f;
    for (const Sample& s : trace) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(x, s.x, 1e-3f) << "at " << s.at;
        EXPECT_NEAR(y, s.y, 1e-3f) << "at " << s.at;
        EXPECT_NEAR(z, s.z, 1e-3f) << "at " << s.at;
    }
    // Time beyond the end would expose a callback that fires twice.
    Seconds(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"half-way", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, ASequenceCanHoldASequence) {
    Sequence inner = Tweens().NewSequence();
    inner.Append(Linear(x, 4.0f, 1.0f)).Append(Linear(x, 0.0f, 1.0f));
    Sequence outer = Tweens().NewSequence();
    // y is joined to the inner sequence, so both begin after the 0.5 s interval. At 1.0 s they are
    // 0.5 s in: x is half way to 4, and y is a quarter of the way through its 2 s.
    outer.AppendInterval(0.5f).Append(inner).Join(Linear(y, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Seconds(1.0f);
    EXPECT_NEAR(x, 2.0f, 1e-3f);
    EXPECT_NEAR(y, 0.25f, 1e-3f);
    Seconds(1.0f);
    EXPECT_NEAR(x, 2.0f, 1e-3f);  // on the way back
    Seconds(0.5f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, ATweenInsideRefusesItsOwnControlsAndDiesWithTheSequence) {
    Tween inner = Linear(x, 10.0f, 1.0f);
    int innerDone = 0;
    inner.OnComplete([&] { ++innerDone; });
    Sequence seq = Tweens().NewSequence();
    seq.Append(inner).AppendInterval(1.0f);
    Seconds(0.2f);
    inner.Pause();
    EXPECT_TRUE(LogHas("Warning: Tween.Pause: the tween is inside a sequence; control the sequence"));
    // This makes 0.5 s in total, so a value of 5 shows that the refused pause cost the tween no
    // time.
    Seconds(0.3f);
    EXPECT_NEAR(x, 5.0f, 1e-3f);  // still moving
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    Seconds(1.0f);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    EXPECT_EQ(innerDone, 0);
    // A running tween cannot be placed.
    float w = 0.0f;
    Tween running = Linear(w, 1.0f, 1.0f);
    // One frame is enough to start the tween, after which Append refuses it and leaves it playing
    // by itself.
    harness.Step(1);
    Sequence other = Tweens().NewSequence();
    other.Append(running);
    EXPECT_TRUE(LogHas("Warning: Sequence.Append: the tween has already started"));
    EXPECT_TRUE(running.IsPlaying());
}

TEST_F(Sequences, ADestroyedTargetEndsTheSequenceAndItsTweensWithoutACall) {
    auto& panel = harness.CreateObject("Panel");
    int calls = 0;
    Tween inner = Linear(x, 1.0f, 1.0f);
    inner.OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    Sequence seq = Tweens().NewSequence();
    // The target is set on the sequence alone; the inner tween has none of its own and ends
    // because its sequence does.
    seq.Append(inner).SetTarget(panel);
    seq.OnKill([&] { ++calls; });
    harness.Step(3);
    engine::Object::DestroyImmediate(&panel);
    harness.Step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(Sequences, LoopsReplayTheirTweensFromTheirStarts) {
    Sequence restart = Tweens().NewSequence();
    restart.Append(Linear(x, 10.0f, 1.0f)).Append(Linear(y, 4.0f, 1.0f)).SetLoops(2, LoopType::Restart);
    Sequence yoyo = Tweens().NewSequence();
    yoyo.Append(Linear(z, 6.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    int callbacks = 0;
    // Added after SetLoops, the callback still fires once per cycle: at 0.5 s and 2.5 s, since a
    // cycle lasts 2 s.
    restart.InsertCallback(0.5f, [&] { ++callbacks; });
    Seconds(1.5f);
    EXPECT_NEAR(y, 2.0f, 1e-3f);
    EXPECT_NEAR(z, 3.0f, 1e-3f);  // on its way back
    Seconds(1.0f);                // 0.5 s into the second cycle
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    // The restart has put y back from 4 to 0, although y's own move in this cycle begins only at 3
    // s. The yoyo ended at 2 s, back at its start.
    EXPECT_NEAR(y, 0.0f, 1e-3f);
    EXPECT_EQ(z, 0.0f);
    Seconds(1.5f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 4.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(restart.IsActive());
}

}  // namespace
