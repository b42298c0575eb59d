/*
 * Routines and delayed calls are started on a Host component, the harness steps the engine frame
 * by frame, and the trace shows which stretch ran in which frame. One step is 1/30 s of unscaled
 * time and frame counts begin at 0, so a wait of 0.1 s begun before the first step ends in frame
 * 3. Stopping, destroying and throwing are followed through the trace, local guards and the counts
 * of what still runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "support/FrameHarness.h"

using Trace = std::vector<std::string>;

namespace {

// Adds nothing to Component; it gives the tests a concrete owner whose destruction ends its
// routines and calls.
class Host : public engine::Component {};

// Notes "<label>@<frame>" so that tests can tell in which frame each stretch ran.
struct Notes {
    engine::Engine& engine;
    Trace trace;
    void operator()(const std::string& label) {
        trace.push_back(label + "@" + std::to_string(engine.GetTime().FrameCount()));
    }
};

// The coroutine frame stores notes as a reference, so the Notes object must live until the routine
// has ended.
engine::Routine Child(Notes& notes) {
    notes("child-begin");
    co_await engine::WaitForSeconds{0.1f};  // 3 frames at 30 per second
    notes("child-end");
}

engine::Routine Parent(Notes& notes) {
    notes("parent-begin");
    // The parent goes on in the same frame the child ends in, without waiting for another one.
    co_await Child(notes);
    notes("parent-after-child");
    co_await engine::NextFrame{};
    notes("parent-end");
}

}  // namespace

TEST(Routine, NestedTimedWaitSuspendsParentWhichResumesInTheSameFrame) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    const engine::RoutineId id = host.StartRoutine(Parent(notes));
    EXPECT_NE(id, 0u);
    // The first stretch ran inside StartRoutine, before any frame.
    EXPECT_EQ(notes.trace, (Trace{"parent-begin@0", "child-begin@0"}));
    h.Step(2);
    EXPECT_EQ(notes.trace.size(), 2u) << "the child's wait holds the parent too";
    h.Step();
    EXPECT_EQ(notes.trace, (Trace{"parent-begin@0", "child-begin@0", "child-end@3", "parent-after-child@3"}));
    h.Step();
    EXPECT_EQ(notes.trace.back(), "parent-end@4");
    // The routine returned in frame 4 after its last note, so its id no longer counts as running.
    EXPECT_FALSE(h.Engine().GetRoutines().IsRunning(id));
}

TEST(Routine, TimedWaitsFollowScaledTimeAndRealtimeWaitsDoNot) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    auto game = [](Notes& n) -> engine::Routine {
        co_await engine::WaitForSeconds{0.5f};
        n("game");
    };
    auto real = [](Notes& n) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.5f};
        n("real");
    };
    host.StartRoutine(game(notes));
    host.StartRoutine(real(notes));
    // Set after both routines began their waits: the scale applies to waits already under way, not
    // just to new ones.
    h.Engine().GetTime().SetTimeScale(0.0f);
    h.Step(30);
    EXPECT_EQ(notes.trace, (Trace{"real@15"})) << "time scale 0 freezes game-time waits only";
    EXPECT_EQ(h.Engine().GetTime().DeltaTime(), 0.0f);
    h.Engine().GetTime().SetTimeScale(2.0f);
    // At scale 2 a frame adds 1/15 s, so 7 frames give about 0.47 s and the 8th passes 0.5 s.
    // Counted from frame 30, that is frame 38.
    h.Step(8);  // 0.5 s of game time at twice the speed takes 7.5 frames
    EXPECT_EQ(notes.trace, (Trace{"real@15", "game@38"}));
}

TEST(Routine, WaitKindsResumeWhereTheFrameSaysSo) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    auto operation = std::make_shared<engine::AsyncOperation>();
    struct Gate : engine::CustomWait {
        bool open = false;
        bool KeepWaiting() override { return !open; }
    } gate;
    bool flag = false;

    // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so the
    // closure must stay alive as long as the routine runs. Calling a temporary lambda here would
    // leave the captures dangling.
    auto routine = [&](Notes& n) -> engine::Routine {
        co_await engine::WaitForEndOfFrame{};
        n("end-of-frame");
        co_await operation;
        n("operation");
        co_await gate;
        n("custom");
        co_await engine::WaitUntil{[&] { return flag; }};
        n("until");
    };
    host.StartRoutine(routine(notes));
    h.Step();
    EXPECT_EQ(notes.trace, (Trace{"end-of-frame@1"})) << "an end-of-frame wait begun before a frame ends in it";
    // Frames 2 and 3 pass with the operation still open; completing it between frames lets the
    // routine resume in frame 4, where it meets the closed gate.
    h.Step(2);
    operation->Complete();
    h.Step();
    gate.open = true;
    // The flag is already true when the routine reaches WaitUntil in frame 5, yet "until" comes in
    // frame 6: a condition that holds from the start still costs one frame.
    flag = true;
    h.Step();
    EXPECT_EQ(notes.trace, (Trace{"end-of-frame@1", "operation@4", "custom@5"}));
    h.Step();
    EXPECT_EQ(notes.trace.back(), "until@6");
}

TEST(Routine, StopOneStopAllAndEndWithTheirComponent) {
    support::FrameHarness h;
    auto& object = h.CreateObject("Host");
    auto& host = object.AddComponent<Host>();
    int ticks = 0;
    int destroyed = 0;
    // Counts destroyed coroutine frames: the guard is a local of the endless routine, so its
    // destructor runs only when the frame itself is destroyed.
    struct Guard {
        int* counter;
        ~Guard() { ++*counter; }
    };
    auto ticker = [&]() -> engine::Routine {
        Guard guard{&destroyed};
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    const engine::RoutineId a = host.StartRoutine(ticker());
    host.StartRoutine(ticker());
    // Each start runs the first stretch at once, giving 2 ticks before any step.
    EXPECT_EQ(ticks, 2);
    host.StopRoutine(a);
    EXPECT_EQ(destroyed, 1) << "a stopped routine's frame goes at once, locals included";
    h.Step();
    // Only the second routine is left to tick: 2 + 1 = 3.
    EXPECT_EQ(ticks, 3);
    host.StopAllRoutines();
    h.Step();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(destroyed, 2);

    host.StartRoutine(ticker());
    engine::Object::DestroyImmediate(&object);
    h.Step(2);
    // The new start made the fourth tick. The two steps add none, because the routine went with
    // its component.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(h.Engine().GetRoutines().RunningCount(), 0u);
}

TEST(Routine, RoutineThatDestroysItsOwnObjectEndsSafely) {
    support::FrameHarness h;
    auto& object = h.CreateObject("Host");
    auto& host = object.AddComponent<Host>();
    bool after = false;
    auto suicide = [&]() -> engine::Routine {
        co_await engine::NextFrame{};
        // The routine is running while its owner is destroyed, so its frame cannot be freed at
        // once as in a plain stop: the next line still writes through the closure. The end is put
        // off until the wait that follows.
        engine::Object::DestroyImmediate(&object);
        after = true;  // the stretch finishes; the routine ends at its next wait
        co_await engine::NextFrame{};
        ADD_FAILURE() << "resumed after its component was destroyed";
    };
    host.StartRoutine(suicide());
    h.Step(3);
    EXPECT_TRUE(after);
    EXPECT_EQ(h.Engine().GetRoutines().RunningCount(), 0u);
}

TEST(Routine, AnExceptionEndsTheRoutineAndIsLogged) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    bool parentWentOn = false;
    auto failing = []() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    };
    auto parent = [&]() -> engine::Routine {
        // An exception in the awaited child is not rethrown here; it ends the whole chain, so the
        // line below is not reached and the failure is logged once the child throws in its second
        // stretch.
        co_await failing();
        parentWentOn = true;
    };
    host.StartRoutine(parent());
    h.Step(3);
    EXPECT_FALSE(parentWentOn);
    EXPECT_TRUE(h.LogContains("Exception: Routine failed: boom"));
    EXPECT_EQ(h.Engine().GetRoutines().RunningCount(), 0u);
}

// Ended routines leave their tasks and frames to later ones: nothing of an ended routine (its
// failure, its stop, its wait) may carry over, also when an ending frame starts a routine itself.
TEST(Routine, RoutinesStartedAfterOthersEndedRunAfresh) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    auto failing = []() -> engine::Routine {
        // 5 s is 150 frames, so this failure falls inside the long step at the end of the round,
        // after the fresh routine has finished.
        co_await engine::WaitForSeconds{5.0f};
        throw std::runtime_error("gone");
    };
    // The label is taken by value so that the coroutine frame owns it; a reference to the caller's
    // temporary would dangle after the first wait.
    auto waiting = [](Notes& n, std::string label) -> engine::Routine {
        n(label + "-begin");
        co_await engine::WaitForSeconds{0.1f};
        n(label + "-end");
    };
    // Starts a routine from a destructor, which puts a start in the middle of another routine's
    // teardown, when its task and frame are being given up for reuse.
    struct StartsOnEnd {
        Host* host;
        std::function<void()> start;
        ~StartsOnEnd() { start(); }
    };
    auto stopped = [&]() -> engine::Routine {
        StartsOnEnd guard{&host, [&] { host.StartRoutine(waiting(notes, "fromEnd")); }};
        for (;;) co_await engine::NextFrame{};
    };
    for (int round = 0; round < 3; ++round) {
        notes.trace.clear();
        const std::string label = "r" + std::to_string(round);
        host.StartRoutine(failing());
        const engine::RoutineId stop = host.StartRoutine(stopped());
        h.Step();
        // Destroys the stopped frame, whose guard starts "fromEnd" before this call returns. The
        // fresh routine is started right after it, so both run their waits side by side.
        host.StopRoutine(stop);
        const engine::RoutineId fresh = host.StartRoutine(waiting(notes, label));
        EXPECT_NE(fresh, 0u);
        // Ids keep growing even when the storage behind them is reused, so an old id does not
        // match a newer routine.
        EXPECT_GT(fresh, stop);
        h.Step(2);
        // After 2 of the 3 frames of its 0.1 s wait it must still be running. A stop or a wait
        // left over from an ended routine would show here as an early end.
        EXPECT_TRUE(h.Engine().GetRoutines().IsRunning(fresh)) << "a fresh routine keeps its own wait";
        h.Step();
        const int frame = h.Engine().GetTime().FrameCount();
        EXPECT_NE(std::find(notes.trace.begin(), notes.trace.end(), label + "-end@" + std::to_string(frame)),
                  notes.trace.end())
            << round;
        EXPECT_NE(std::find_if(notes.trace.begin(), notes.trace.end(),
                               [](const std::string& t) { return t.rfind("fromEnd-end", 0) == 0; }),
                  notes.trace.end())
            << "a routine started while a frame was destroyed runs to its end";
        // Each round steps 1 + 2 + 1 + 160 = 164 frames, past the 150 that the failing routine
        // waits, so the next round starts with nothing running.
        h.Step(160);
        EXPECT_EQ(h.Engine().GetRoutines().RunningCount(), 0u);
    }
    EXPECT_TRUE(h.LogContains("Exception: Routine failed: gone"));
}

TEST(DelayedCalls, OnceRepeatingAndCancelled) {
    support::FrameHarness h;
    auto& object = h.CreateObject("Host");
    auto& host = object.AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    host.Invoke("once", 0.1f, [&] { notes("once"); });
    // A delay of 0 does not run the call inside InvokeRepeating; it runs in the next frame.
    host.InvokeRepeating("tick", 0.0f, 0.2f, [&] { notes("tick"); });
    host.Invoke("cancelled", 0.05f, [&] { notes("cancelled"); });
    EXPECT_TRUE(host.IsInvoking("cancelled"));
    host.CancelInvoke("cancelled");
    EXPECT_FALSE(host.IsInvoking("cancelled"));
    h.Step(13);
    // Repeats are due at 0, 0.2 and 0.4 s, counted from the due time and not from the frame that
    // ran the call. That gives frames 1, 6 and 12, with 5 frames and then 6 between them.
    EXPECT_EQ(notes.trace, (Trace{"tick@1", "once@3", "tick@6", "tick@12"}));
    engine::Object::DestroyImmediate(&object);
    h.Step(10);
    EXPECT_EQ(notes.trace.size(), 4u) << "calls of a destroyed component are dropped";
    EXPECT_EQ(h.Engine().GetDelayedCalls().Count(), 0u);
}

// Names of ended calls are reused for later ones: a later call answers to its own name only.
TEST(DelayedCalls, ACallAddedAfterOthersEndedAnswersToItsOwnNameOnly) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    const std::string longName = "ChangeWeaponHangPointAfterTheFade";
    for (int round = 0; round < 3; ++round) {
        host.Invoke(longName, 0.0f, [&] { notes("long"); });
        host.Invoke("short", 0.0f, [&] { notes("short"); });
        // Both zero-delay calls run in the first of these frames, so their entries and names are
        // free for the calls added next.
        h.Step(2);
        EXPECT_FALSE(host.IsInvoking(longName));
        host.Invoke("b", 0.1f, [&] { notes("b"); });
        // The first 6 characters spell "Change". The view points into the longer name with no
        // terminator after them, so the name must be taken by its length.
        host.Invoke(std::string_view(longName).substr(0, 6), 0.1f, [&] { notes("prefix"); });
        EXPECT_TRUE(host.IsInvoking("b"));
        EXPECT_TRUE(host.IsInvoking("Change"));
        EXPECT_FALSE(host.IsInvoking(longName));
        // Neither name belongs to a pending call now. A leftover or a comparison by prefix would
        // take one of the two live calls with it.
        host.CancelInvoke(longName);
        host.CancelInvoke("short");
        EXPECT_TRUE(host.IsInvoking("b")) << "a cancel by another name leaves the call";
        host.CancelInvoke("Change");
        h.Step(5);
    }
    // Each round notes "long", "short" and "b", and 3 rounds make 9; the call named "Change" was
    // cancelled in time.
    EXPECT_EQ(notes.trace.size(), 9u);
    // A round is 2 + 5 = 7 frames, so the last ends at frame 21. Its "b" was added at frame 16 and
    // ran 3 frames later, at 19 = 21 - 2.
    EXPECT_EQ(std::count(notes.trace.begin(), notes.trace.end(), std::string("b@") + std::to_string(h.Engine().GetTime().FrameCount() - 2)), 1);
    EXPECT_EQ(std::count_if(notes.trace.begin(), notes.trace.end(), [](const std::string& t) { return t.rfind("prefix", 0) == 0; }), 0);
    EXPECT_EQ(h.Engine().GetDelayedCalls().Count(), 0u);
}

TEST(DelayedCalls, ARepeatingCallThatAddsCallsOrThrowsKeepsRepeating) {
    support::FrameHarness h;
    auto& host = h.CreateObject("Host").AddComponent<Host>();
    Notes notes{h.Engine(), {}};
    constexpr int kAdded = 64;
    host.InvokeRepeating("grow", 0.0f, 0.2f, [&] {
        notes("grow");
        // Enough new calls that the list moves while this one runs.
        for (int i = 0; i < kAdded; ++i) host.Invoke("later", 100.0f, [] {});
        // Thrown after the new calls were added, so the second run adds its full 64. The exception
        // is logged and the repeat stays scheduled, as the run in frame 12 shows.
        if (notes.trace.size() == 2) throw std::runtime_error("second run");
    });
    h.Step(13);
    EXPECT_EQ(notes.trace, (Trace{"grow@1", "grow@6", "grow@12"}));
    EXPECT_TRUE(h.LogContains("Exception: delayed call grow: second run"));
    // 1 repeating call and 3 * 64 = 192 added ones make 193. The added calls wait 100 s and the 13
    // frames cover less than half a second, so none has run.
    EXPECT_EQ(h.Engine().GetDelayedCalls().Count(), 1u + 3u * kAdded);
}
