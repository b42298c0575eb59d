/*
 * Checks which objects hear trigger and collision events, in which order and in which frame.
 * Logging components write what they hear into one trace per test; the tests move, disable or
 * destroy colliders, step the harness and compare the trace. Enter, stay and exit come from
 * comparing overlaps between steps, except when a collider leaves the world, which is reported at
 * once. The last test covers a forwarder that passes a child's events to a component on another
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsEventForwarder.h"
#include "engine/physics/PhysicsEvents.h"

using physicstest::Place;
using Trace = std::vector<std::string>;

namespace {

// Writes every physics event it hears as "<who>.<event>:<other object>".
class EventLog : public engine::Component, public engine::PhysicsEventReceiver {
public:
    // The logs of one test share a trace, so it also records the order in which the objects hear
    // an event.
    EventLog(Trace& trace, std::string who) : trace_(trace), who_(std::move(who)) {}
    // The log only reacts to events and needs no update of its own.
    bool TicksEachFrame() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", *c.collider);
        lastNormal = c.normal;
    }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", *c.collider); }
    glm::vec3 lastNormal{0.0f};

private:
    void Note(const char* event, engine::Collider& other) {
        trace_.push_back(who_ + "." + event + ":" + other.GetSceneObject().Name());
    }
    Trace& trace_;
    std::string who_;
};

// Swapping empties the trace, so each check sees just the events since the previous drain.
Trace Drain(Trace& trace) {
    Trace out;
    out.swap(trace);
    return out;
}

}  // namespace

TEST(PhysicsEvents, TriggerEnterStayExitOnBothSides) {
    support::FrameHarness h;
    Trace trace;
    engine::SceneObject& zone = Place(h, "zone", {0, 0, 0});
    zone.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    zone.AddComponent<EventLog>(trace, "zone");
    engine::SceneObject& walker = Place(h, "walker", {5, 0, 0});
    auto& body = walker.AddComponent<engine::SphereCollider>();
    walker.AddComponent<EventLog>(trace, "walker");

    h.Step();
    EXPECT_EQ(Drain(trace), Trace{});
    // The zone reaches x = 0.5 and the sphere, of radius 0.5, now starts at 0.3, so they overlap.
    // At x = 5 they were well apart.
    walker.GetTransform().SetPosition({0.8f, 0, 0});
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"zone.TriggerEnter:walker", "walker.TriggerEnter:zone"}));
    // Nothing has moved, so the same overlap is now reported as a stay.
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"zone.TriggerStay:walker", "walker.TriggerStay:zone"}));
    walker.GetTransform().SetPosition({5, 0, 0});
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"zone.TriggerExit:walker", "walker.TriggerExit:zone"}));

    // Leaving the world while inside: the zone hears the exit at once.
    walker.GetTransform().SetPosition({0, 0, 0});
    h.Step();
    // Drops the enter events of this step, which were checked above.
    Drain(trace);
    // No step is needed for this exit, and only the side that remains hears it: the walker, whose
    // collider left, gets nothing.
    body.SetEnabled(false);
    EXPECT_EQ(Drain(trace), (Trace{"zone.TriggerExit:walker"}));
    // The exit was already reported, so the next frame must not report it again.
    h.Step();
    EXPECT_EQ(Drain(trace), Trace{});
    // Coming back counts as a new overlap, so both sides hear an enter and not a stay.
    body.SetEnabled(true);
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"zone.TriggerEnter:walker", "walker.TriggerEnter:zone"}));
    engine::Object::DestroyImmediate(&walker);
    EXPECT_EQ(Drain(trace), (Trace{"zone.TriggerExit:walker"}));
    h.Step();
    EXPECT_EQ(Drain(trace), Trace{});
}

TEST(PhysicsEvents, ContactsBetweenSolidsAndNoneBetweenStatics) {
    support::FrameHarness h;
    Trace trace;
    engine::SceneObject& wall = Place(h, "wall", {0, 0, 0});
    wall.SetStatic(true);
    wall.AddComponent<engine::BoxCollider>();
    auto& wallLog = wall.AddComponent<EventLog>(trace, "wall");
    // The two boxes overlap by 0.5 in x and 0.1 in y, so the silence comes from both being static,
    // not from a gap.
    engine::SceneObject& rock = Place(h, "rock", {0.5f, 0.9f, 0});
    rock.SetStatic(true);
    rock.AddComponent<engine::BoxCollider>();
    rock.AddComponent<EventLog>(trace, "rock");
    h.Step(2);
    EXPECT_EQ(Drain(trace), Trace{});

    // The ball spans x from 0.4 to 1.4 and cuts 0.1 into the wall. Its top at y = 0.2 stays below
    // the rock, which starts at 0.4, so the rock hears nothing. The ball carries no log, which
    // leaves one line per event.
    engine::SceneObject& ball = Place(h, "ball", {0.9f, -0.3f, 0});
    ball.AddComponent<engine::SphereCollider>();
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"wall.CollisionEnter:ball"}));
    // The normal points from the ball toward the wall.
    EXPECT_LT(wallLog.lastNormal.x, -0.9f);
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"wall.CollisionStay:ball"}));
    ball.GetTransform().SetPosition({3, -0.3f, 0});
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"wall.CollisionExit:ball"}));
}

// A model's child collider passes its events on to the component the forwarder is linked to; a
// dead target drops them.
TEST(PhysicsEvents, ForwarderRelaysAChildsEventsToTheLinkedComponent) {
    support::FrameHarness h;
    Trace trace;
    engine::SceneObject& model = Place(h, "model", {0, 0, 0});
    // The listener sits on the parent, which has no collider, so what it hears must have come
    // through the child's forwarder.
    auto& entity = model.AddComponent<EventLog>(trace, "entity");
    engine::SceneObject& child = h.CreateObject("child", &model.GetTransform());
    child.AddComponent<engine::CapsuleCollider>();
    auto& forwarder = child.AddComponent<engine::PhysicsEventForwarder>();
    forwarder.Link(&entity);
    EXPECT_EQ(forwarder.Target(), &entity);

    engine::SceneObject& weapon = Place(h, "weapon", {0.5f, 0, 0});
    weapon.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    h.Step();
    EXPECT_EQ(Drain(trace), (Trace{"entity.TriggerEnter:weapon"}));

    // A component that hears no physics events is refused as a target.
    auto& plain = model.AddComponent<engine::BoxCollider>();
    // Disabled so that this box does not take part in contacts; it is here just to be refused as a
    // target.
    plain.SetEnabled(false);
    h.ClearLog();
    forwarder.Link(&plain);
    // A refused link also clears the earlier target. The weapon still overlaps the child, so a
    // target that was kept would hear a stay in the next step.
    EXPECT_EQ(forwarder.Target(), nullptr);
    EXPECT_TRUE(h.LogContains("hears no physics events"));
    h.Step();
    EXPECT_EQ(Drain(trace), Trace{});

    // Linked again first, so that the silence after the weapon leaves is due to the destroyed
    // target and not to a missing link.
    forwarder.Link(&entity);
    engine::Object::DestroyImmediate(&entity);
    weapon.GetTransform().SetPosition({9, 0, 0});
    h.Step();
    EXPECT_EQ(Drain(trace), Trace{});
}
