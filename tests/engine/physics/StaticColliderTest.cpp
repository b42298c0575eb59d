// Static colliders are not looked at by the frame; the engine tells the physics world when one's
// object may have moved. Each change below is followed at once by a cast, with no frame between.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PhysicsScene.h"
#include "engine/Object.h"
#include "engine/physics/Physics.h"

using engine::Physics;
using engine::RaycastHit;

namespace {

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kTolerance = 1e-3f;

// A static rock (a unit box at the origin, its top at 0.5) under a holder object, and a second
// holder elsewhere to move it to.
struct Rock {
    support::FrameHarness h;
    engine::SceneObject* holder = nullptr;
    engine::SceneObject* other = nullptr;
    engine::SceneObject* rock = nullptr;
    engine::BoxCollider* box = nullptr;

    Rock() {
        holder = &physicstest::Place(h, "holder", {0, 0, 0});
        other = &physicstest::Place(h, "other", {0, 4, 0});
        rock = &h.CreateObject("rock", &holder->GetTransform());
        rock->SetStatic(true);
        box = &rock->AddComponent<engine::BoxCollider>();
    }
    engine::Transform& T() const { return rock->GetTransform(); }
};

// The top of what a ray straight down through (x, 0) hits first, or none.
std::optional<float> TopAt(float x) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 50, 0}, kDown, hit)) return std::nullopt;
    return hit.point.y;
}

// The top at `x`, or -1 for a miss.
float TopOr(float x) { return TopAt(x).value_or(-1.0f); }

struct ChangeCase {
    const char* name;
    std::function<void(Rock&)> change;
    float probeX;
    float top;
};

std::vector<ChangeCase> ChangeCases() {
    const glm::quat quarterTurnZ = engine::Transform::EulerToQuat({0, 0, 90});
    return {
        {"position", [](Rock& r) { r.T().SetPosition({0, 3, 0}); }, 0.0f, 3.5f},
        {"local position", [](Rock& r) { r.T().SetLocalPosition({7, 0, 0}); }, 7.0f, 0.5f},
        {"moved twice before a cast", [](Rock& r) {
             r.T().SetPosition({0, 3, 0});
             r.T().SetPosition({0, 2, 0});
         }, 0.0f, 2.5f},
        {"rotation", [quarterTurnZ](Rock& r) {
             r.box->SetSize({4, 1, 1});
             (void)TopAt(0.0f);  // the new size is placed, lying along x
             r.T().SetRotation(quarterTurnZ);
         }, 0.0f, 2.0f},
        {"scale", [](Rock& r) { r.T().SetLocalScale({1, 6, 1}); }, 0.0f, 3.0f},
        {"parent moved", [](Rock& r) { r.holder->GetTransform().SetPosition({0, 4, 0}); }, 0.0f, 4.5f},
        {"parent turned", [quarterTurnZ](Rock& r) {
             r.T().SetLocalPosition({3, 0, 0});
             (void)TopAt(3.0f);
             r.holder->GetTransform().SetRotation(quarterTurnZ);  // the rock swings up above the origin
         }, 0.0f, 3.5f},
        {"grandparent moved", [](Rock& r) {
             r.holder->GetTransform().SetParent(&r.other->GetTransform(), false);
             (void)TopAt(0.0f);
             r.other->GetTransform().SetPosition({0, 9, 0});
         }, 0.0f, 9.5f},
        {"re-parented in place", [](Rock& r) { r.T().SetParent(&r.other->GetTransform(), false); }, 0.0f, 4.5f},
        {"re-parented to the root", [](Rock& r) {
             r.holder->GetTransform().SetPosition({0, 2, 0});
             (void)TopAt(0.0f);
             r.T().SetParent(nullptr, false);
         }, 0.0f, 0.5f},
        {"static flag off, moved, on again, moved", [](Rock& r) {
             r.rock->SetStatic(false);
             r.T().SetPosition({0, 3, 0});
             ASSERT_NEAR(TopOr(0.0f), 3.5f, kTolerance);
             r.rock->SetStatic(true);
             r.T().SetPosition({0, 1, 0});
         }, 0.0f, 1.5f},
        {"turned static after moving", [](Rock& r) {
             r.rock->SetStatic(false);
             (void)TopAt(0.0f);
             r.rock->SetStatic(true);
             r.T().SetPosition({0, 6, 0});
         }, 0.0f, 6.5f},
        {"moved while disabled", [](Rock& r) {
             r.box->SetEnabled(false);
             r.T().SetPosition({0, 3, 0});
             r.box->SetEnabled(true);
         }, 0.0f, 3.5f},
        {"disabled, enabled, then moved", [](Rock& r) {
             r.box->SetEnabled(false);
             r.box->SetEnabled(true);
             (void)TopAt(0.0f);
             r.T().SetPosition({0, 3, 0});
         }, 0.0f, 3.5f},
        {"object deactivated, activated, then moved", [](Rock& r) {
             r.holder->SetActive(false);
             r.holder->SetActive(true);
             (void)TopAt(0.0f);
             r.T().SetPosition({0, 3, 0});
         }, 0.0f, 3.5f},
        {"one of two colliders removed", [](Rock& r) {
             auto& second = r.rock->AddComponent<engine::SphereCollider>();
             second.SetCenter({5, 0, 0});
             (void)TopAt(0.0f);
             engine::Object::DestroyImmediate(r.box);
             r.T().SetPosition({0, 3, 0});
         }, 5.0f, 3.5f},
        {"transform replaced", [](Rock& r) {
             r.rock->ReplaceTransform(std::make_unique<engine::Transform>());
             (void)TopAt(0.0f);
             r.T().SetPosition({0, 3, 0});
         }, 0.0f, 3.5f},
    };
}

}  // namespace

TEST(PhysicsStatic, MovedStaticCollidersAreHitWhereTheyAreBeforeTheNextCast) {
    for (const ChangeCase& c : ChangeCases()) {
        SCOPED_TRACE(c.name);
        Rock r;
        ASSERT_NEAR(TopOr(0.0f), 0.5f, kTolerance);
        c.change(r);
        EXPECT_NEAR(TopOr(c.probeX), c.top, kTolerance);
        r.h.Step();
        EXPECT_NEAR(TopOr(c.probeX), c.top, kTolerance);
    }
}

// A collider waiting to be placed that goes with its object leaves nothing behind; one destroyed
// for the end of the frame is still hit until then, where it was moved to.
TEST(PhysicsStatic, AStaticColliderDestroyedAfterAMoveLeavesNothingBehind) {
    {
        Rock r;
        ASSERT_NEAR(TopOr(0.0f), 0.5f, kTolerance);
        r.T().SetPosition({0, 3, 0});
        engine::Object::DestroyImmediate(r.rock);
        EXPECT_FALSE(TopAt(0.0f).has_value());
        r.h.Step();
        EXPECT_EQ(Physics::ColliderCount(), 0u);
    }
    {
        Rock r;
        ASSERT_NEAR(TopOr(0.0f), 0.5f, kTolerance);
        r.T().SetPosition({0, 3, 0});
        engine::Object::Destroy(r.rock);
        EXPECT_NEAR(TopOr(0.0f), 3.5f, kTolerance);
        r.h.Step();
        EXPECT_FALSE(TopAt(0.0f).has_value());
        EXPECT_EQ(Physics::ColliderCount(), 0u);
    }
}

// Overlaps see a moved static collider too, and the old place is empty at once.
TEST(PhysicsStatic, OverlapsFollowAMovedStaticCollider) {
    Rock r;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f).size(), 1u);
    r.T().SetPosition({0, 0, 6});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.2f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 0.2f).size(), 1u);
}

// Only the objects with colliders in the world are watched, and only while they have one there.
TEST(PhysicsStatic, ObjectsAreWatchedWhileTheyHaveAColliderInTheWorld) {
    Rock r;
    EXPECT_TRUE(r.rock->IsWatched());
    EXPECT_FALSE(r.holder->IsWatched());
    r.box->SetEnabled(false);
    EXPECT_FALSE(r.rock->IsWatched());
    r.box->SetEnabled(true);
    EXPECT_TRUE(r.rock->IsWatched());
    engine::Object::DestroyImmediate(r.box);
    EXPECT_FALSE(r.rock->IsWatched());
}
