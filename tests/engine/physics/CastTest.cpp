#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/Object.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"

using engine::Physics;
using engine::RaycastHit;
using physicstest::Place;
using physicstest::Slab;

namespace {

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kTolerance = 1e-3f;

struct KindCase {
    const char* name;
    // Builds one collider whose highest point above the origin is at y = 1.
    std::function<engine::Collider&(support::FrameHarness&)> build;
};

std::vector<KindCase> KindCases() {
    return {
        {"box",
         [](support::FrameHarness& h) -> engine::Collider& {
             auto& box = Place(h, "box", {0, 0, 0}).AddComponent<engine::BoxCollider>();
             box.SetCenter({0, 0.5f, 0});
             box.SetSize({2, 1, 2});
             return box;
         }},
        {"sphere",
         [](support::FrameHarness& h) -> engine::Collider& {
             auto& sphere = Place(h, "sphere", {0, 0.25f, 0}).AddComponent<engine::SphereCollider>();
             sphere.SetCenter({0, 0.25f, 0});
             sphere.SetRadius(0.5f);
             return sphere;
         }},
        {"capsule",
         [](support::FrameHarness& h) -> engine::Collider& {
             auto& capsule = Place(h, "capsule", {0, 0, 0}).AddComponent<engine::CapsuleCollider>();
             capsule.SetRadius(0.5f);
             capsule.SetHeight(2.0f);
             return capsule;
         }},
        {"lying capsule",
         [](support::FrameHarness& h) -> engine::Collider& {
             auto& capsule = Place(h, "capsule", {0, 0.5f, 0}).AddComponent<engine::CapsuleCollider>();
             capsule.SetRadius(0.5f);
             capsule.SetHeight(3.0f);
             capsule.SetDirection(0);
             return capsule;
         }},
        {"mesh",
         [](support::FrameHarness& h) -> engine::Collider& {
             auto& mesh = Place(h, "mesh", {0, 0, 0}).AddComponent<engine::MeshCollider>();
             physicstest::FlatQuad(mesh, 1.0f, 3.0f);
             return mesh;
         }},
        {"terrain", [](support::FrameHarness& h) -> engine::Collider& {
             return physicstest::FlatTerrain(h, "terrain", {-4, 0, -4}, 9, 1.0f, "Default");
         }},
    };
}

}  // namespace

// A ray and a sphere cast straight down onto the top of each kind of collider report the same point,
// normal and distance.
TEST(PhysicsCast, EveryColliderKindReportsTheSameHit) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        support::FrameHarness h;
        engine::Collider& collider = c.build(h);

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
        EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
        EXPECT_NEAR(hit.point.y, 1.0f, kTolerance);
        EXPECT_NEAR(hit.point.x, 0.0f, kTolerance);
        EXPECT_NEAR(hit.normal.y, 1.0f, kTolerance);
        EXPECT_EQ(hit.collider, &collider);
        EXPECT_EQ(hit.Object(), &collider.GetSceneObject());

        RaycastHit swept;
        ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.25f, kDown, swept));
        EXPECT_NEAR(swept.distance, 8.75f, 1e-2f);
        EXPECT_NEAR(swept.point.y, 1.0f, 1e-2f);
        EXPECT_NEAR(swept.normal.y, 1.0f, 1e-2f);
        EXPECT_EQ(swept.collider, &collider);

        // Just short of the surface: nothing.
        EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, 8.99f));
        EXPECT_FALSE(Physics::SphereCast({0, 10, 0}, 0.25f, kDown, swept, 8.7f));
        EXPECT_EQ(swept.collider, nullptr);
    }
}

// Three slabs on three layers, cast from above with different masks.
TEST(PhysicsCast, StackedCollidersOnMaskedLayers) {
    support::FrameHarness h;
    auto& ground = Slab(h, "ground", 1.0f, "Terrain");
    auto& roof = Slab(h, "roof", 3.0f, "Buildings");
    auto& npc = Slab(h, "npc", 5.0f, "NPC");
    using engine::LayerMask;
    struct Case {
        int mask;
        engine::Collider* first;
        float distance;
    };
    const Case cases[] = {
        {engine::kAllLayers, &npc, 5.0f},
        {LayerMask::GetMask({"Terrain"}), &ground, 9.0f},
        {LayerMask::GetMask({"Terrain", "Buildings"}), &roof, 7.0f},
        {LayerMask::GetMask({"Player"}), nullptr, 0.0f},
        {0, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit ray;
        RaycastHit sphere;
        EXPECT_EQ(Physics::Raycast({1, 10, 1}, kDown, ray, 100.0f, c.mask), c.first != nullptr);
        EXPECT_EQ(Physics::SphereCast({1, 10, 1}, 0.5f, kDown, sphere, 100.0f, c.mask), c.first != nullptr);
        EXPECT_EQ(ray.collider, c.first);
        EXPECT_EQ(sphere.collider, c.first);
        if (c.first != nullptr) {
            EXPECT_NEAR(ray.distance, c.distance, kTolerance);
            EXPECT_NEAR(sphere.distance, c.distance - 0.5f, 1e-2f);
        }
    }

    const std::vector<RaycastHit> all = Physics::RaycastAll({1, 10, 1}, kDown, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, &npc);
    EXPECT_EQ(all[1].collider, &roof);
    EXPECT_EQ(all[2].collider, &ground);
    EXPECT_NEAR(all[0].distance, 5.0f, kTolerance);
    EXPECT_NEAR(all[2].distance, 9.0f, kTolerance);

    // Every slab is 0.1 thick, so the ray meets each top face and bottom face; one hit per collider.
    const std::vector<RaycastHit> twoLowest =
        Physics::RaycastAll({1, 10, 1}, kDown, 100.0f, LayerMask::GetMask({"Terrain", "Buildings"}));
    ASSERT_EQ(twoLowest.size(), 2u);
    EXPECT_EQ(twoLowest[0].collider, &roof);
    EXPECT_EQ(twoLowest[1].collider, &ground);

    const std::vector<RaycastHit> swept = Physics::SphereCastAll({1, 10, 1}, 0.5f, kDown, 6.8f);
    ASSERT_EQ(swept.size(), 2u);
    EXPECT_EQ(swept[0].collider, &npc);
    EXPECT_EQ(swept[1].collider, &roof);
}

TEST(PhysicsCast, TriggersAreSeenUnlessIgnored) {
    support::FrameHarness h;
    auto& floor = Slab(h, "floor", 0.0f);
    auto& zone = Slab(h, "zone", 2.0f);
    zone.SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_EQ(hit.collider, &zone);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit, 100.0f, engine::kAllLayers,
                                 engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 0}, 0.5f, engine::kAllLayers, engine::QueryTriggerInteraction::Ignore).size(),
              0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 0}, 0.5f).size(), 1u);
}

// Casts see colliders where their objects are now: after a move, a parent's move, a rescale, a
// layer change, a disable and a destroy, within the same frame.
TEST(PhysicsCast, MovedCollidersAreHitWhereTheyAreNow) {
    support::FrameHarness h;
    engine::SceneObject& parent = Place(h, "parent", {0, 0, 0});
    engine::SceneObject& child = h.CreateObject("child", &parent.GetTransform());
    auto& box = child.AddComponent<engine::BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, kTolerance);

    child.GetTransform().SetLocalPosition({0, 2, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, kTolerance);

    parent.GetTransform().SetPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown));
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, kTolerance);

    parent.GetTransform().SetLocalScale({1, 4, 1});  // child now sits at 8, 4 tall
    ASSERT_TRUE(Physics::Raycast({5, 20, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 10.0f, kTolerance);

    child.SetLayer(engine::LayerMask::NameToLayer("NPC"));
    EXPECT_FALSE(Physics::Raycast({5, 20, 0}, kDown, 100.0f, engine::LayerMask::GetMask({"Default"})));
    EXPECT_TRUE(Physics::Raycast({5, 20, 0}, kDown, 100.0f, engine::LayerMask::GetMask({"NPC"})));

    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({5, 20, 0}, kDown));
    box.SetEnabled(true);
    parent.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({5, 20, 0}, kDown));
    parent.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({5, 20, 0}, kDown));
    engine::Object::DestroyImmediate(&child);
    EXPECT_FALSE(Physics::Raycast({5, 20, 0}, kDown));
    EXPECT_EQ(Physics::ColliderCount(), 0u);
}

// Static objects follow a move at the frame and on request as well as before the next cast.
TEST(PhysicsCast, StaticCollidersFollowAtTheFrameOrOnRequest) {
    support::FrameHarness h;
    engine::SceneObject& rock = Place(h, "rock", {0, 0, 0});
    rock.SetStatic(true);
    rock.AddComponent<engine::BoxCollider>();
    rock.GetTransform().SetPosition({0, 3, 0});  // before any cast: it joins where it is
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, kTolerance);

    rock.GetTransform().SetPosition({0, 1, 0});
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, kTolerance);

    rock.GetTransform().SetPosition({0, 2, 0});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, kTolerance);
}

TEST(PhysicsCast, CastsFromInsideAndOutOfRange) {
    support::FrameHarness h;
    auto& floor = Slab(h, "floor", 0.0f);
    auto& block = Place(h, "block", {0, 2, 0}).AddComponent<engine::BoxCollider>();
    block.SetSize({2, 2, 2});

    RaycastHit hit;
    // From inside the block the ray passes out of it and finds the floor.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, kDown, hit));
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_NEAR(hit.distance, 2.0f, kTolerance);
    // A sphere that starts overlapping the block does not hit it either.
    ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.5f, kDown, hit));
    EXPECT_EQ(hit.collider, &floor);

    struct Case {
        glm::vec3 direction;
        float maxDistance;
        bool hits;
    };
    const Case cases[] = {
        {kDown, 6.99f, false},
        {kDown, 7.01f, true},
        {kDown * 5.0f, 7.01f, true},  // the direction's length does not count
        {{0, 0, 0}, 100.0f, false},
        {kDown, 0.0f, false},
        {kDown, -5.0f, false},
        {kDown, engine::kInfiniteDistance, true},
        {{0, 1, 0}, engine::kInfiniteDistance, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(Physics::Raycast({0, 10, 0}, c.direction, hit, c.maxDistance), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, 7.0f, kTolerance);
        }
    }
}

TEST(PhysicsCast, OverlapsFindTouchingCollidersOnTheMask) {
    support::FrameHarness h;
    auto& a = Place(h, "a", {0, 0, 0}, "NPC").AddComponent<engine::SphereCollider>();
    auto& b = Place(h, "b", {3, 0, 0}, "Player").AddComponent<engine::BoxCollider>();
    auto& c = Place(h, "c", {0, 0, 3}, "Blockable").AddComponent<engine::CapsuleCollider>();
    (void)c;
    using engine::LayerMask;
    using List = std::vector<engine::Collider*>;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f), (List{&a}));
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.05f), (List{&a, &b}));
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.05f, LayerMask::GetMask({"Player"})), (List{&b}));
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f), (List{}));
    // A box reaching from a to c but not to b.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1.2f}), (List{&a, &c}));
    // Turned a quarter round the y axis, the same box reaches toward b instead.
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, {0.2f, 0.2f, 1.2f}, turn), (List{&a, &b}));

    // Triangle shapes count too: a terrain whose surface is at y = -2.
    auto& ground = physicstest::FlatTerrain(h, "ground", {-4, -2, -4}, 9, 0.0f);
    EXPECT_EQ(Physics::OverlapSphere({0, -1.6f, 0}, 0.5f, LayerMask::GetMask({"Terrain"})), (List{&ground}));
    EXPECT_EQ(Physics::OverlapSphere({0, -1.4f, 0}, 0.5f, LayerMask::GetMask({"Terrain"})), (List{}));
    EXPECT_EQ(Physics::OverlapBox({1, -2.2f, 1}, {0.5f, 0.3f, 0.5f}, glm::quat(1, 0, 0, 0), LayerMask::GetMask({"Terrain"})),
              (List{&ground}));
}

// A touch turns into a ray from the camera's near plane; the centre of the view looks straight ahead.
TEST(PhysicsCast, ViewportPointsBecomeRaysThatHitTheScene) {
  support::FrameHarness h;
  auto& wall = Place(h, "wall", {0, 0, 10}).AddComponent<engine::BoxCollider>();
  wall.SetSize({4, 4, 0.2f});
  engine::SceneObject& eye = h.CreateObject("camera");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.SetFieldOfView(90.0f);
  camera.SetAspect(1.0f);
  camera.SetNearClipPlane(0.5f);

  const engine::Ray centre = camera.ViewportPointToRay({0.5f, 0.5f});
  EXPECT_NEAR(centre.origin.z, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(centre.origin, centre.direction, hit));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_NEAR(hit.distance, 9.4f, 1e-3f);

  // A 90 degree view: the top right corner looks 45 degrees up and right, and misses the wall.
  const engine::Ray corner = camera.ViewportPointToRay({1.0f, 1.0f});
  EXPECT_NEAR(corner.origin.x, 0.5f, 1e-5f);
  EXPECT_NEAR(corner.direction.x, corner.direction.y, 1e-5f);
  EXPECT_NEAR(corner.direction.x, corner.direction.z, 1e-5f);
  EXPECT_FALSE(Physics::Raycast(corner.origin, corner.direction));

  // Turned to face the other way, the centre ray leaves the wall behind.
  eye.GetTransform().SetEulerAngles({0, 180, 0});
  const engine::Ray back = camera.ViewportPointToRay({0.5f, 0.5f});
  EXPECT_NEAR(back.direction.z, -1.0f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast(back.origin, back.direction));
}
