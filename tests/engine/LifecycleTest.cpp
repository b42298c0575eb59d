/*
 * Pins down which component hooks run, in what order and in which frame, through activation,
 * disabling, reparenting, destruction, exceptions and application events. Most tests attach
 * components that append a line per hook to a shared trace, then act or step the harness and
 * compare the trace drained since the last check. Some hooks run inside the call that causes them
 * and others wait for a frame, so it matters whether a check stands before or after a step. The
 * later tests cover component memory and the activity state kept for each object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

using enginetest::Recorder;
using Trace = std::vector<std::string>;

namespace {

// Swaps the content out and leaves the same vector empty. Components hold a reference to that
// vector, so it is emptied in place, and each check sees just the hooks since the previous one.
Trace Drain(Trace& trace) {
    Trace out;
    out.swap(trace);
    return out;
}

}  // namespace

TEST(Lifecycle, OrderOverTheFirstFramesAndDestroy) {
    Trace trace;  // outlives the harness, whose shutdown still reports to it
    support::FrameHarness h;
    auto& object = h.CreateObject("A");
    auto& a = object.AddComponent<Recorder>(trace, "a");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame.
    EXPECT_EQ(Drain(trace), (Trace{"a.Awake", "a.OnEnable"}));

    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"a.Start", "a.Update", "a.LateUpdate"}));
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"a.Update", "a.LateUpdate"}));

    a.SetEnabled(false);
    h.Step();
    // A frame ran while the component was disabled and added nothing. The one line comes from
    // SetEnabled itself.
    EXPECT_EQ(Drain(trace), (Trace{"a.OnDisable"}));
    a.SetEnabled(true);
    h.Step();
    // Start is missing on purpose: it runs once in the life of a component, not after every
    // enable.
    EXPECT_EQ(Drain(trace), (Trace{"a.OnEnable", "a.Update", "a.LateUpdate"}));

    engine::Object::DestroyImmediate(&object);
    EXPECT_EQ(Drain(trace), (Trace{"a.OnDisable", "a.OnDestroy"}));
    h.Step();
    EXPECT_TRUE(trace.empty());
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActivatedAndDisabledComponentStillWakes) {
    Trace trace;  // outlives the harness, whose shutdown still reports to it
    support::FrameHarness h;
    auto& parent = h.CreateObject("Parent");
    auto& child = h.CreateObject("Child", &parent.GetTransform());
    // Switched off before the components are added, so even Awake is held back until the parent is
    // activated.
    parent.SetActive(false);
    auto& c = child.AddComponent<Recorder>(trace, "c");
    auto& d = child.AddComponent<Recorder>(trace, "d");
    d.SetEnabled(false);
    h.Step(2);
    EXPECT_TRUE(trace.empty()) << "nothing runs under an inactive parent";

    parent.SetActive(true);
    // The disabled d gets its Awake along with c but no OnEnable, and in the next frame no Start
    // either.
    EXPECT_EQ(Drain(trace), (Trace{"c.Awake", "c.OnEnable", "d.Awake"}));
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"c.Start", "c.Update", "c.LateUpdate"}));

    // A child that is inactive itself keeps its state when the parent toggles.
    child.SetActive(false);
    EXPECT_EQ(Drain(trace), (Trace{"c.OnDisable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // The child is off by its own state, so its effective activity is the same before and after
    // the parent's toggling and no hook has a reason to run.
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(c.IsActiveAndEnabled());
}

TEST(Lifecycle, ComponentsAddedOrDestroyedDuringAFrame) {
    Trace trace;  // outlives the harness, whose shutdown still reports to it
    support::FrameHarness h;
    auto& object = h.CreateObject("A");
    auto& a = object.AddComponent<Recorder>(trace, "a");
    auto& b = object.AddComponent<Recorder>(trace, "b");
    h.Step();
    Drain(trace);

    // a adds c during Update: c wakes at once but first ticks (after Start) on the next frame.
    // a destroys b at once: b's Update of this frame no longer runs.
    bool once = true;
    a.onUpdate = [&] {
        // The function runs again in the second frame. Without this guard it would add another c
        // and destroy b, which is already gone.
        if (!once) return;
        once = false;
        object.AddComponent<Recorder>(trace, "c");
        engine::Object::DestroyImmediate(&b);
    };
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"a.Update", "c.Awake", "c.OnEnable", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
    h.Step();
    // The Start of c comes before the updates of all components, not just before its own, even
    // though c stands behind a in the update order.
    EXPECT_EQ(Drain(trace), (Trace{"c.Start", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
}

TEST(Lifecycle, DeferredDestroyRunsAfterTheLateTick) {
    Trace trace;  // outlives the harness, whose shutdown still reports to it
    support::FrameHarness h;
    auto& object = h.CreateObject("A");
    auto& a = object.AddComponent<Recorder>(trace, "a");
    auto& other = h.CreateObject("B");
    other.AddComponent<Recorder>(trace, "b");
    h.Step();
    Drain(trace);
    a.onUpdate = [&] { engine::Object::Destroy(&other); };
    h.Step();
    // The update of b still runs after Destroy was called on its object, and so does its late
    // update. The hooks of the destruction come last, still within the same frame.
    EXPECT_EQ(Drain(trace), (Trace{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(h.Find("B"), nullptr);
}

TEST(Lifecycle, ApplicationEventsAndMessagesReachAwakeComponentsOfActiveObjects) {
    Trace trace;  // outlives the harness, whose shutdown still reports to it
    support::FrameHarness h;
    h.CreateObject("A").AddComponent<Recorder>(trace, "a");
    auto& hidden = h.CreateObject("Hidden");
    // This component wakes here because its object is still active. What keeps it out of the
    // events below is the inactive object, not a missing Awake.
    hidden.AddComponent<Recorder>(trace, "hidden");
    hidden.SetActive(false);
    // Disabled after it woke. Being disabled stops the per-frame hooks but not the application
    // events, so "off" appears in the traces below.
    auto& disabled = h.CreateObject("Disabled").AddComponent<Recorder>(trace, "off");
    disabled.SetEnabled(false);
    h.Step();
    Drain(trace);

    h.RaisePause(true);
    h.RaisePause(false);
    h.RaiseLowMemory();
    EXPECT_EQ(Drain(trace), (Trace{"a.Pause(true)", "off.Pause(true)", "a.Pause(false)", "off.Pause(false)",
                                   "a.LowMemory", "off.LowMemory"}));

    h.Engine().PostMessage("A", "OnLoginResult", "{\"code\":200}");
    h.Engine().PostMessage("Nobody", "OnLoginResult", "x");
    EXPECT_TRUE(trace.empty()) << "posted messages wait for the next frame";
    h.Step();
    // The message is the first line of the frame, ahead of Update.
    EXPECT_EQ(trace.front(), "a.Message(OnLoginResult,{\"code\":200})");
    EXPECT_TRUE(h.LogContains("Error: SendMessage: object Nobody not found!"));
    Drain(trace);

    h.RaiseQuit();
    // Quitting still lets one frame run through, and the Quit hooks follow its late update. After
    // that a step runs no frames at all.
    EXPECT_EQ(Drain(trace), (Trace{"a.Update", "a.LateUpdate", "a.Quit", "off.Quit"}));
    EXPECT_FALSE(h.Engine().IsPlaying());
    EXPECT_EQ(h.Step(3), 0);
    EXPECT_TRUE(trace.empty());
}

TEST(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    Trace trace;
    support::FrameHarness h;
    auto& object = h.CreateObject("A");
    auto& a = object.AddComponent<Recorder>(trace, "a");
    object.AddComponent<Recorder>(trace, "b");
    int throws = 0;
    a.onUpdate = [&] {
        ++throws;
        throw std::runtime_error("bad frame");
    };
    // With a delay of 0 the call runs during the steps below, which shows that exceptions from
    // delayed calls are caught as well as those from hooks.
    a.Invoke("later", 0.0f, [] { throw std::logic_error("bad call"); });
    h.Step(2);
    EXPECT_EQ(throws, 2) << "the failing hook is called again on the next frame";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.Update"), 2) << "the next component still ticks";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.LateUpdate"), 2) << "the failing one's later hooks too";
    // The log names the type and the hook. Only parts of the line are compared, so the text
    // between them is left open.
    EXPECT_TRUE(h.LogContains("Exception: enginetest::Recorder"));
    EXPECT_TRUE(h.LogContains(".Update: bad frame"));
    EXPECT_TRUE(h.LogContains("Exception: delayed call later: bad call"));
}

TEST(Lifecycle, MessagesPostedFromOtherThreadsArriveOnTheNextFrame) {
    Trace trace;
    support::FrameHarness h;
    h.CreateObject("AndroidBridge").AddComponent<Recorder>(trace, "bridge");
    h.Step();
    trace.clear();
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        // The harness is shared by reference, but t is copied: the loop changes it while the
        // threads are already running.
        senders.emplace_back([&h, t] {
            for (int i = 0; i < 50; ++i) h.Engine().PostMessage("AndroidBridge", "OnResult", std::to_string(t));
        });
    }
    // All senders must be done before the step. A message posted later would fall to the following
    // frame and make the count below vary.
    for (auto& s : senders) s.join();
    EXPECT_TRUE(trace.empty());
    h.Step();
    // rfind with position 0 tests for a prefix. The rest of the line is the number of the sending
    // thread, and no order between threads is expected.
    const auto messages = std::count_if(trace.begin(), trace.end(), [](const std::string& line) {
        return line.rfind("bridge.Message(OnResult,", 0) == 0;
    });
    // Four threads post 50 messages each, and all 200 arrive in one frame.
    EXPECT_EQ(messages, 200);
}

TEST(Lifecycle, RealTimeModeKeepsTheClockMovingForward) {
    support::FrameHarness h;
    h.Engine().SetRealtime(true);
    // A high target rate keeps the three frames short, as their length now follows the real clock.
    h.Engine().GetApplication().SetTargetFrameRate(1000);
    float lastRealtime = h.Engine().GetTime().RealtimeSinceStartup();
    for (int i = 0; i < 3; ++i) {
        h.Step();
        const auto& time = h.Engine().GetTime();
        EXPECT_GT(time.RealtimeSinceStartup(), lastRealtime);
        EXPECT_GT(time.UnscaledDeltaTime(), 0.0f);
        // No time scale was set, so game time advances as fast as unscaled time.
        EXPECT_EQ(time.DeltaTime(), time.UnscaledDeltaTime());
        lastRealtime = time.RealtimeSinceStartup();
    }
    EXPECT_EQ(h.Engine().GetTime().FrameCount(), 3);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Trace trace;
    support::FrameHarness h;
    auto& hidden = h.CreateObject("Hidden");
    hidden.SetActive(false);
    auto& child = h.CreateObject("Child");
    auto& c = child.AddComponent<Recorder>(trace, "c");
    Drain(trace);
    child.GetTransform().SetParent(&hidden.GetTransform());
    // Moving the child below an inactive parent disables it inside SetParent, without waiting for
    // a frame.
    EXPECT_EQ(Drain(trace), (Trace{"c.OnDisable"}));
    // Its own switch is untouched. Only the activity that takes the ancestors into account has
    // changed, which is why moving it back out is enough to enable it again.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    h.Step();
    EXPECT_TRUE(trace.empty());
    child.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Drain(trace), (Trace{"c.OnEnable"}));
    EXPECT_TRUE(c.IsActiveAndEnabled());
    EXPECT_EQ(child.GetScene(), &h.Engine().GetSceneManager().ActiveScene());
    EXPECT_EQ(h.Describe(), "Hidden (inactive)\nChild\n");
}

namespace {

// Components with only one of the two per-frame hooks, to show the frame passes skip the other
// without changing who runs, in what order, across disable, re-enable and removal.
class UpdateOnly : public engine::Component {
public:
    UpdateOnly(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}

protected:
    void Update() override { trace_.push_back(name_ + ".Update"); }

private:
    Trace& trace_;
    std::string name_;
};

class LateOnly : public engine::Component {
public:
    LateOnly(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}

protected:
    void LateUpdate() override { trace_.push_back(name_ + ".LateUpdate"); }

private:
    Trace& trace_;
    std::string name_;
};

}  // namespace

TEST(Lifecycle, ComponentsWithOneHookKeepTheirOrderThroughDisableAndRemoval) {
    Trace trace;
    support::FrameHarness h;
    auto& u1 = h.CreateObject("U1").AddComponent<UpdateOnly>(trace, "u1");
    auto& l1 = h.CreateObject("L1").AddComponent<LateOnly>(trace, "l1");
    auto& both = h.CreateObject("B").AddComponent<Recorder>(trace, "b");
    h.CreateObject("U2").AddComponent<UpdateOnly>(trace, "u2");
    h.CreateObject("L2").AddComponent<LateOnly>(trace, "l2");
    Drain(trace);

    h.Step();
    // The Start of b comes before the update pass, although u1 was created earlier. In each pass
    // the components then follow their order of creation, and those without the hook leave no gap.
    EXPECT_EQ(Drain(trace), (Trace{"b.Start", "u1.Update", "b.Update", "u2.Update", "l1.LateUpdate", "b.LateUpdate",
                                   "l2.LateUpdate"}));
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"u1.Update", "b.Update", "u2.Update", "l1.LateUpdate", "b.LateUpdate", "l2.LateUpdate"}));

    // Re-enabled components go to the end of each pass they take part in, and only those.
    u1.SetEnabled(false);
    l1.SetEnabled(false);
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"b.Update", "u2.Update", "b.LateUpdate", "l2.LateUpdate"}));
    u1.SetEnabled(true);
    l1.SetEnabled(true);
    h.Step();
    // Now u1 runs behind u2 and l1 behind l2. The position of b is the same as before, since it
    // was never disabled.
    EXPECT_EQ(Drain(trace), (Trace{"b.Update", "u2.Update", "u1.Update", "b.LateUpdate", "l2.LateUpdate", "l1.LateUpdate"}));

    engine::Object::DestroyImmediate(&both.GetSceneObject());
    Drain(trace);
    h.Step();
    // Removing b from the middle of both passes leaves the order of the others as it was.
    EXPECT_EQ(Drain(trace), (Trace{"u2.Update", "u1.Update", "l2.LateUpdate", "l1.LateUpdate"}));
}

namespace {

// A component whose body is `Bytes` long and filled with a pattern of its own.
template <std::size_t Bytes>
class Sized : public engine::Component {
public:
    explicit Sized(unsigned char seed) : seed_(seed) {
        // The pattern counts up from the seed and wraps at 256: seed 250 gives 250 to 255, then 0,
        // 1 and so on. Components with different seeds therefore differ at every byte.
        for (std::size_t i = 0; i < Bytes; ++i) body_[i] = static_cast<unsigned char>(seed + i);
    }
    // Works out the pattern again from the stored seed, so a foreign write into the body or into
    // the seed itself shows as a mismatch.
    bool Intact() const {
        for (std::size_t i = 0; i < Bytes; ++i) {
            if (body_[i] != static_cast<unsigned char>(seed_ + i)) return false;
        }
        return true;
    }

private:
    unsigned char seed_;
    unsigned char body_[Bytes];
};

}  // namespace

// Components of one size share memory slots with each other and never with another size, and a
// slot freed by one component is handed to the next: every component, made in any order around
// destroyed ones, must keep its own bytes. Sizes around the slot steps and beyond the largest
// kept size are mixed on purpose.
TEST(Lifecycle, ComponentsOfEverySizeKeepTheirOwnBytesAcrossDestroyAndReuse) {
    support::FrameHarness h;
    // Pairs each object with a check of its component. The function type hides the component's
    // size, so all sizes fit in one list. A check refers to the component itself and may be called
    // only while that component is alive.
    std::vector<std::pair<engine::SceneObject*, std::function<bool()>>> made;
    unsigned char seed = 1;
    const auto add = [&](engine::SceneObject& object) {
        // The seed picks the size as well as the pattern, so sizes alternate: seed 1 gives 15
        // bytes, 2 gives 17, 3 gives 500, 4 gives 4000 and 5 gives 1. Over the 900 calls it wraps
        // from 255 to 0, which merely repeats patterns.
        switch (seed % 5) {
            case 0: { auto& c = object.AddComponent<Sized<1>>(seed); made.emplace_back(&object, [&c] { return c.Intact(); }); break; }
            case 1: { auto& c = object.AddComponent<Sized<15>>(seed); made.emplace_back(&object, [&c] { return c.Intact(); }); break; }
            case 2: { auto& c = object.AddComponent<Sized<17>>(seed); made.emplace_back(&object, [&c] { return c.Intact(); }); break; }
            case 3: { auto& c = object.AddComponent<Sized<500>>(seed); made.emplace_back(&object, [&c] { return c.Intact(); }); break; }
            default: { auto& c = object.AddComponent<Sized<4000>>(seed); made.emplace_back(&object, [&c] { return c.Intact(); }); break; }
        }
        ++seed;
    };
    for (int i = 0; i < 600; ++i) add(h.CreateObject("o" + std::to_string(i)));
    h.Step();
    // Every third object goes; new ones take their places.
    std::vector<std::pair<engine::SceneObject*, std::function<bool()>>> kept;
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Indexes 0, 3, 6 and so on up to 597 go, which is 200 of the 600. With the 300 added
        // afterwards, 700 components are checked at the end.
        if (i % 3 == 0) {
            engine::Object::DestroyImmediate(made[i].first);
        } else {
            // Only the survivors are carried over. The check of a destroyed component would read
            // memory that no longer belongs to it.
            kept.push_back(std::move(made[i]));
        }
    }
    made = std::move(kept);
    for (int i = 0; i < 300; ++i) add(h.CreateObject("n" + std::to_string(i)));
    h.Step();
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_TRUE(made[i].second()) << "component " << i;
    }
}

namespace {

// The object's activity worked out the slow way, from its own state and every ancestor's.
bool ActiveByWalk(const engine::SceneObject& object) {
    // Ends at the root, which has no parent object. One inactive object anywhere on the way up is
    // enough for false.
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->ParentObject()) {
        if (!o->ActiveSelf()) return false;
    }
    return true;
}

// Compares the kept state with the slow walk for this object and everything below it. The step and
// the object name go into the message, as one step checks many objects.
void ExpectKeptActivity(const engine::Transform& t, const char* step) {
    const engine::SceneObject& o = t.GetSceneObject();
    EXPECT_EQ(o.ActiveInHierarchy(), ActiveByWalk(o)) << step << ": " << o.Name();
    for (size_t i = 0; i < t.ChildCount(); ++i) ExpectKeptActivity(*t.GetChild(i), step);
}

// Reads the activity of a whole subtree from inside the callbacks, when the kept state must
// already be the new one.
class ActivityReader : public engine::Component {
public:
    ActivityReader(Trace& trace, const engine::SceneObject& watched) : trace_(trace), watched_(watched) {}

protected:
    void OnEnable() override { trace_.push_back(std::string("enable sees ") + (watched_.ActiveInHierarchy() ? "on" : "off")); }
    void OnDisable() override { trace_.push_back(std::string("disable sees ") + (watched_.ActiveInHierarchy() ? "on" : "off")); }

private:
    Trace& trace_;
    // The watched object need not be the one this component sits on. The test uses one further
    // down, to see whether the state there is already updated when the hook runs.
    const engine::SceneObject& watched_;
};

}  // namespace

TEST(Lifecycle, KeptActivityMatchesTheHierarchyAfterEveryChange) {
    support::FrameHarness h;
    auto& a = h.CreateObject("A");
    auto& b = h.CreateObject("B", &a.GetTransform());
    auto& c = h.CreateObject("C", &b.GetTransform());
    auto& d = h.CreateObject("D", &c.GetTransform());
    auto& other = h.CreateObject("Other");
    std::vector<engine::SceneObject*> all{&a, &b, &c, &d, &other};
    // The steps build on each other and cannot be reordered freely. They start from A > B > C > D
    // with Other beside it. After "Other moved under B" the tree is A > B > Other > D > C, so C
    // and D have changed places. At the end D is below B again and holds both C and Other.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"A off", [&] { a.SetActive(false); }},
        {"C off under an inactive A", [&] { c.SetActive(false); }},
        {"A on, C still off", [&] { a.SetActive(true); }},
        {"D moved under Other", [&] { d.GetTransform().SetParent(&other.GetTransform()); }},
        {"Other off", [&] { other.SetActive(false); }},
        {"C moved under D below the inactive Other", [&] { c.GetTransform().SetParent(&d.GetTransform()); }},
        {"C on again", [&] { c.SetActive(true); }},
        {"Other moved under B", [&] { other.GetTransform().SetParent(&b.GetTransform()); }},
        {"Other on", [&] { other.SetActive(true); }},
        {"B off", [&] { b.SetActive(false); }},
        {"D made a root", [&] { d.GetTransform().SetParent(nullptr); }},
        {"D off", [&] { d.SetActive(false); }},
        {"D moved under the inactive B", [&] { d.GetTransform().SetParent(&b.GetTransform()); }},
        {"D on below the inactive B", [&] { d.SetActive(true); }},
        {"Other moved under D, both below the inactive B", [&] { other.GetTransform().SetParent(&d.GetTransform()); }},
        {"a copy of B", [&] { all.push_back(&h.Engine().Clone(b)); }},
        {"a child made under the inactive B", [&] { all.push_back(&h.CreateObject("E", &b.GetTransform())); }},
        {"B on", [&] { b.SetActive(true); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // Starts from every listed object instead of from the roots, because the roots change
        // between steps. Subtrees are checked more than once, which does no harm. Steps that make
        // objects add them to the list before this loop begins.
        for (const engine::SceneObject* o : all) ExpectKeptActivity(o->GetTransform(), what);
    }
}

TEST(Lifecycle, CallbacksSeeTheWholeSubtreesNewActivity) {
    Trace trace;
    support::FrameHarness h;
    auto& top = h.CreateObject("Top");
    auto& middle = h.CreateObject("Middle", &top.GetTransform());
    auto& leaf = h.CreateObject("Leaf", &middle.GetTransform());
    // On the upper object, so its callback runs before the leaf's own state is visited.
    middle.AddComponent<ActivityReader>(trace, leaf);
    Drain(trace);
    top.SetActive(false);
    // The hook on Middle already reads the leaf as off, so the state of the whole subtree is set
    // before the first callback runs. Updating object by object along with the callbacks would
    // give "on" here.
    EXPECT_EQ(Drain(trace), (Trace{"disable sees off"}));
    top.SetActive(true);
    EXPECT_EQ(Drain(trace), (Trace{"enable sees on"}));
    auto& hidden = h.CreateObject("Hidden");
    hidden.SetActive(false);
    middle.GetTransform().SetParent(&hidden.GetTransform());
    // Reparenting must keep the same order as SetActive: new state for the whole subtree first,
    // callbacks afterwards.
    EXPECT_EQ(Drain(trace), (Trace{"disable sees off"}));
}
