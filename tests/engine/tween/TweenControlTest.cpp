// Kills, controls by target and id, destroyed targets, callbacks that change the tween list, and
// the handles and pool behind them.
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "TweenFixture.h"

namespace {

using engine::tween::Ease;
using engine::tween::Tween;
using engine::tween::TweenControl;
using engine::tween::TweenId;

class TweenControls : public tweentest::TweenFixture {};

// Kill() leaves the value where it is and calls OnKill but not OnComplete; Kill(true) first brings
// the value to its end and calls OnComplete once.
TEST_F(TweenControls, KillLeavesTheValueAndACompletingKillEndsItOnce) {
    float stopped = 0.0f;
    float finished = 0.0f;
    int stoppedDone = 0, stoppedKilled = 0, finishedDone = 0;
    Tween a = FloatTo(stopped, 10.0f, 1.0f).OnComplete([&] { ++stoppedDone; }).OnKill([&] { ++stoppedKilled; });
    Tween b = FloatTo(finished, 10.0f, 1.0f).OnComplete([&] { ++finishedDone; });
    Seconds(0.5f);
    const float where = stopped;
    a.Kill();
    b.Kill(true);
    EXPECT_EQ(finished, 10.0f);
    EXPECT_EQ(finishedDone, 1);
    // The full second goes past the planned end of both tweens at 1 s, so one that was still
    // running would change its value or raise a counter.
    Seconds(1.0f);
    EXPECT_EQ(stopped, where);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_EQ(stoppedKilled, 1);
    EXPECT_EQ(finishedDone, 1);
    EXPECT_FALSE(a.IsActive());
    a.Play();
    EXPECT_TRUE(LogHas("Warning: Tween.Play: the tween is null or was killed"));
    Tween().Kill();  // a null handle is only a warning
}

TEST_F(TweenControls, ByTargetAndByIdTouchOnlyTheirTweens) {
    auto& first = harness.CreateObject("First");
    auto& second = harness.CreateObject("Second");
    float a1 = 0, a2 = 0, b = 0, named = 0, numbered = 0;
    FloatTo(a1, 1.0f, 1.0f).SetTarget(first);
    // This tween answers to its target as well as its id, so the pause by target and the Goto by
    // id below both reach it.
    FloatTo(a2, 1.0f, 1.0f).SetTarget(first).SetId(std::string("shared"));
    FloatTo(b, 1.0f, 1.0f).SetTarget(second);
    FloatTo(named, 1.0f, 1.0f).SetId(std::string("fade"));
    FloatTo(numbered, 1.0f, 1.0f).SetId(7);
    Seconds(0.2f);
    EXPECT_EQ(Tweens().Control(engine::ObjectRef(first), TweenControl::Pause), 2);
    EXPECT_EQ(Tweens().Kill(TweenId(std::string("fade"))), 1);
    EXPECT_EQ(Tweens().Kill(TweenId(std::string("nothing"))), 0);
    // Goto moves the paused tween to 0.5 s without resuming it: out-quad gives 1 - (1 - 0.5)^2 =
    // 0.75, and the value is still there 0.3 s later.
    EXPECT_EQ(Tweens().Goto(TweenId(std::string("shared")), 0.5f), 1);
    EXPECT_NEAR(a2, 0.75f, 1e-4f);  // out-quad half way
    EXPECT_EQ(Tweens().Control(TweenId(7), TweenControl::Complete), 1);
    // A paused tween still counts as tweening unless the second argument asks for playing ones,
    // and it stays in the list of its target.
    EXPECT_TRUE(Tweens().IsTweening(first));
    EXPECT_FALSE(Tweens().IsTweening(first, true));
    EXPECT_EQ(Tweens().TweensOf(first).size(), 2u);
    const float pausedAt = a1;
    const float namedAt = named;
    Seconds(0.3f);
    EXPECT_EQ(a1, pausedAt);
    EXPECT_NEAR(a2, 0.75f, 1e-4f);
    EXPECT_EQ(named, namedAt);
    EXPECT_EQ(numbered, 1.0f);
    EXPECT_GT(b, pausedAt);
    EXPECT_EQ(Tweens().Kill(engine::ObjectRef(first), true), 2);
    EXPECT_EQ(a1, 1.0f);
    EXPECT_EQ(Tweens().TweensOf(first).size(), 0u);
}

TEST_F(TweenControls, ADestroyedTargetEndsItsTweensWithoutACall) {
    auto& object = harness.CreateObject("Mover");
    engine::tween::TweenManager& tweens = Tweens();
    int calls = 0;
    Tween move = engine::tween::DoLocalMove(tweens, object.GetTransform(), glm::vec3(5.0f), 1.0f)
                     .OnUpdate([&] { ++calls; })
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
    // A raw setter into the object: only the target check keeps it from writing into freed memory.
    engine::Transform* raw = &object.GetTransform();
    Tween rawMove = tweens.To([raw] { return raw->LocalScale(); }, [raw](const glm::vec3& v) { raw->SetLocalScale(v); },
                              glm::vec3(2.0f), 1.0f)
                        .SetTarget(object);
    harness.Step(2);
    engine::Object::Destroy(&object);
    harness.Step(1);  // still alive through this frame's update; its memory goes at the frame's end
    // The count is taken after the frame in which the object is still alive, since OnUpdate may
    // still run there. From here on no update, completion or kill callback may arrive.
    const int before = calls;
    harness.Step(3);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(rawMove.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenControls, CallbacksThatStartAndKillTweensLeaveTheRestOfTheFrameAlone) {
    auto& object = harness.CreateObject("Door");
    float first = 0, victim = 0, bystander = 0, next = 0;
    int bystanderUpdates = 0;
    int frame = 0;
    // Both handles are declared ahead of the completion lambda because it captures them by
    // reference. victimTween receives its tween after the lambda is made but before any frame can
    // run it.
    Tween victimTween;
    Tween nextTween;
    FloatTo(first, 1.0f, 0.1f).SetTarget(object).OnComplete([&] {
        // On the same target, from inside the completion: it moves from the next frame on.
        nextTween = FloatTo(next, 1.0f, 1.0f).SetTarget(object).SetEase(Ease::Linear);
        victimTween.Kill();
    });
    victimTween = FloatTo(victim, 1.0f, 1.0f);
    FloatTo(bystander, 1.0f, 1.0f).OnUpdate([&] { ++bystanderUpdates; });
    for (frame = 1; frame <= 3; ++frame) {
        harness.Step(1);
        // The bystander gets one update a frame, even in frame 3, where the completion kills one
        // tween and starts another: changing the list neither skips nor repeats it.
        EXPECT_EQ(bystanderUpdates, frame);
    }
    // The first tween completed in frame 3 (0.1 s): the victim kept frame 2's value.
    EXPECT_FALSE(victimTween.IsActive());
    EXPECT_GT(victim, 0.0f);
    const float victimAt = victim;
    EXPECT_EQ(next, 0.0f);
    EXPECT_TRUE(nextTween.IsActive());
    harness.Step(1);
    EXPECT_EQ(bystanderUpdates, 4);
    // One linear frame of a 1 s tween, counted from the frame after the one that created it.
    EXPECT_NEAR(next, 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(victim, victimAt);
    // The completed tween has left the target; the one started in its callback remains.
    EXPECT_EQ(Tweens().TweensOf(object).size(), 1u);
}

TEST_F(TweenControls, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
    float a = 0.0f, b = 0.0f;
    Tween old = FloatTo(a, 1.0f, 1.0f);
    old.Kill();
    harness.Step(1);  // back to the pool
    const int pooled = Tweens().PooledCount();
    ASSERT_GE(pooled, 1);
    Tween fresh = FloatTo(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    // One fewer in the pool shows that the new tween took a pooled slot, which is the case where a
    // stale handle could be mistaken for a live one.
    EXPECT_EQ(Tweens().PooledCount(), pooled - 1);
    EXPECT_EQ(old.State(), nullptr);
    // The pause goes to the dead handle; had it reached the slot's new tween, b would stay at 0.
    old.Pause();
    Seconds(0.5f);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_FALSE(old == fresh);
}

TEST_F(TweenControls, OneShotWrappersRunOnceAndAreReleasedWhenKilled) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    int calls = 0;
    auto once = engine::tween::CallOnce([held, &calls] { ++calls; });
    // The test gives up its own reference, so the wrapper's capture is what keeps the integer
    // alive, and the weak pointer shows when that capture is released.
    held.reset();
    once();
    once();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.expired());  // released right after the call

    auto kept = std::make_shared<int>(0);
    const std::weak_ptr<int> keptWatch = kept;
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 1.0f).OnComplete(engine::tween::CallOnce([kept, &calls] { ++calls; }));
    kept.reset();
    Seconds(0.3f);
    EXPECT_FALSE(keptWatch.expired());
    tween.Kill();
    EXPECT_TRUE(keptWatch.expired());  // dropped with the killed tween, never called
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenControls, ACallbackMayKillItsOwnTweenAndReplaceItself) {
    float value = 0.0f;
    int updates = 0;
    int replaced = 0;
    Tween tween;
    tween = FloatTo(value, 1.0f, 1.0f).OnUpdate([&] {
        // The second update replaces the callback that is running at that moment, so updates stays
        // at 2. The new one runs in frames 3 and 4 and kills the tween on its second call; frames
        // 5 and 6 add nothing.
        if (++updates == 2) tween.OnUpdate([&] {
            if (++replaced == 2) tween.Kill();
        });
    });
    harness.Step(6);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(replaced, 2);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace

namespace {

class TweenFaults : public tweentest::TweenFixture {};

TEST_F(TweenFaults, AThrowingSetterEndsItsTweenWithALoggedErrorAndTheOthersGoOn) {
    float other = 0.0f;
    int completions = 0;
    // The setter throws on its first write. The exception has to end this tween alone and reach
    // the log with its text, without leaving the frame's update.
    Tween broken = Tweens().To([] { return 0.0f; }, [](const float&) { throw std::runtime_error("no such slider"); },
                               1.0f, 1.0f);
    broken.OnComplete([&] { ++completions; });
    FloatTo(other, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Seconds(1.0f);
    EXPECT_TRUE(LogHas("Exception: tween update: no such slider"));
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(other, 1.0f);
    // The one completion belongs to the healthy tween; a tween ended by an exception does not
    // complete.
    EXPECT_EQ(completions, 1);
    // The release machinery is still balanced: a kill from outside releases at once.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    float value = 0.0f;
    Tween later = FloatTo(value, 1.0f, 1.0f).OnComplete([held] {});
    held.reset();
    // No frame is stepped between the kill and the check, so the callback and its capture have to
    // be released within Kill itself.
    later.Kill();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
