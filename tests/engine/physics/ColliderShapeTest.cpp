/*
 * Checks collider shapes through what the physics queries return for them: ray hits, sampled
 * heights and bounds. Each test builds a small scene in its own frame harness, changes a collider
 * through its setters, and casts or measures at once without stepping a frame. The terrain and
 * mesh tests also feed in bad data and look for both the refusal in the log and the state left
 * behind. The shape tests cover scale, rotation, creation by type name and cloning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

using engine::Physics;
using engine::RaycastHit;
using physicstest::Place;

namespace {

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

}  // namespace

// Heights of a sloped terrain: the ray's hit, the sampled height and the plane through the
// samples agree everywhere, and a hole lets everything through.
TEST(PhysicsTerrain, RayHitsMatchSampledHeightsAndHolesPass) {
    // The samples are stored row by row, x running fastest, so sample (x, z) sits at index z * 5 +
    // x. A step of one sample adds 0.5 along x and 0.25 along z.
    support::FrameHarness h;
    const int samples = 5;
    std::vector<float> heights;
    for (int z = 0; z < samples; ++z) {
        for (int x = 0; x < samples; ++x) heights.push_back(0.5f * static_cast<float>(x) + 0.25f * static_cast<float>(z));
    }
    // The object stands off the origin on every axis, so mixing up local and world space shows:
    // local (0.5, 0.5) is world (10.5, 20.5), and hits lie 1 higher than the local height.
    auto& terrain = Place(h, "terrain", {10, 1, 20}, "Terrain").AddComponent<engine::TerrainCollider>();
    ASSERT_TRUE(terrain.SetHeights(samples, samples, heights, {2.0f, 2.0f}));
    // With cells of 2 units, cell (1, 2) covers local x from 2 to 4 and z from 4 to 6.
    terrain.SetHole(1, 2, true);

    struct Case {
        float localX;
        float localZ;
        bool solid;
    };
    // Five samples make four cells, so the field runs from 0 to 8 on both axes and the last two
    // probes fall outside it. The probe at (4, 4) is a corner of the hole cell but counts as
    // solid: 4 / 2 = 2 puts it in cell (2, 2).
    const Case cases[] = {
        {0.5f, 0.5f, true}, {3.9f, 0.1f, true}, {7.9f, 7.9f, true}, {4.0f, 4.0f, true},
        {2.5f, 4.5f, false},  // inside the hole cell (1, 2)
        {-0.5f, 1.0f, false}, {8.5f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.localX << ", " << c.localZ);
        float sampled = 0.0f;
        // Sampling and casting must give the same answer, for holes and for points off the field
        // as well.
        EXPECT_EQ(terrain.SampleLocalHeight(c.localX, c.localZ, sampled), c.solid);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({10 + c.localX, 50, 20 + c.localZ}, kDown, hit), c.solid);
        // After a miss there is no height, point or normal to compare.
        if (!c.solid) continue;
        // A plane: height = 0.25 * x + 0.125 * z in local units.
        const float plane = 0.25f * c.localX + 0.125f * c.localZ;
        EXPECT_NEAR(sampled, plane, 1e-4f);
        EXPECT_NEAR(hit.point.y, 1.0f + plane, 1e-3f);
        // For a plane y = a * x + b * z the upward normal is (-a, 1, -b) normalized. A dot product
        // of 1 with the unit hit normal means both point the same way.
        const glm::vec3 expectedNormal = glm::normalize(glm::vec3(-0.25f, 1.0f, -0.125f));
        EXPECT_NEAR(glm::dot(hit.normal, expectedNormal), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(terrain.IsHole(1, 2));
    terrain.SetHole(1, 2, false);
    // This is the hole probe (2.5, 4.5) from the table in world space. Clearing the hole flag
    // makes the ground solid again with no new call to SetHeights.
    EXPECT_TRUE(Physics::Raycast({12.5f, 50, 24.5f}, kDown));
}

// A refused height field must leave the earlier one in use, unlike a refused triangle list, which
// empties its mesh.
TEST(PhysicsTerrain, BadHeightFieldsAreRefused) {
    support::FrameHarness h;
    auto& terrain = physicstest::FlatTerrain(h, "terrain", {0, 0, 0}, 3, 2.0f);
    struct Case {
        int x;
        int z;
        size_t count;
        glm::vec2 cell;
    };
    // In order: a single sample along x, which makes no cell; 8 heights where 3 x 3 needs 9; a
    // cell of zero width; a cell of negative depth.
    const Case cases[] = {{1, 3, 3, {1, 1}}, {3, 3, 8, {1, 1}}, {3, 3, 9, {0, 1}}, {3, 3, 9, {1, -1}}};
    for (const Case& c : cases) {
        // The log is emptied for each case, so a message from the case before cannot satisfy the
        // check.
        h.ClearLog();
        // The refused heights are 7 while the good field is at 2, so the cast after the loop would
        // show if any of them had got in.
        EXPECT_FALSE(terrain.SetHeights(c.x, c.z, std::vector<float>(c.count, 7.0f), c.cell));
        EXPECT_TRUE(h.LogContains("bad height field"));
    }
    // The terrain kept its last good field.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, kDown, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST(PhysicsMesh, BadTriangleListsLeaveTheMeshEmpty) {
    support::FrameHarness h;
    auto& mesh = Place(h, "mesh", {0, 0, 0}).AddComponent<engine::MeshCollider>();
    // A working quad comes first, so the first bad list also shows that the old triangles are
    // dropped and no longer hit.
    physicstest::FlatQuad(mesh, 1.0f, 2.0f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, kDown));
    const std::vector<glm::vec3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // In order: two indices, which do not fill a triangle; index 3 with only vertices 0 to 2; a
    // negative index.
    const std::vector<std::vector<int32_t>> bad{{0, 1}, {0, 1, 3}, {0, -1, 2}};
    for (const std::vector<int32_t>& indices : bad) {
        h.ClearLog();
        EXPECT_FALSE(mesh.SetMesh(vertices, indices));
        EXPECT_TRUE(h.LogContains("bad triangle list"));
        EXPECT_EQ(mesh.TriangleCount(), 0u);
        EXPECT_FALSE(Physics::Raycast({0, 5, 0}, kDown));
    }
    // Both faces count: a ray from below meets the quad too.
    physicstest::FlatQuad(mesh, 1.0f, 2.0f);
    RaycastHit hit;
    // The ray climbs from y = -5 to the quad at y = 1, a distance of 6. The normal is turned
    // toward the ray's origin, so it points down here. The point (0.3, 0.3) lies on the diagonal
    // that the two triangles share.
    ASSERT_TRUE(Physics::Raycast({0.3f, -5, 0.3f}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
}

// The size of each kind under a scaled, rotated object, measured from its bounds.
TEST(PhysicsShapes, ScaleAndRotationReachTheShape) {
    struct Case {
        const char* name;
        glm::vec3 scale;
        glm::vec3 euler;
        // Returns the base type, so the loop can measure every kind through the same GetBounds
        // call.
        std::function<engine::Collider&(engine::SceneObject&)> add;
        glm::vec3 size;
    };
    // The sizes are full extents in world axes. Turning the box by 90 degrees about y carries its
    // length of 3 from z to x, and a scale of -2 gives a width of 2, not -2.
    const Case cases[] = {
        {"box", {2, 3, 4}, {0, 0, 0},
         [](engine::SceneObject& o) -> engine::Collider& {
             auto& b = o.AddComponent<engine::BoxCollider>();
             b.SetSize({1, 1, 1});
             return b;
         },
         {2, 3, 4}},
        {"box turned", {1, 1, 3}, {0, 90, 0},
         [](engine::SceneObject& o) -> engine::Collider& { return o.AddComponent<engine::BoxCollider>(); },
         {3, 1, 1}},
        {"sphere takes the largest axis", {1, 3, 2}, {0, 0, 0},
         [](engine::SceneObject& o) -> engine::Collider& { return o.AddComponent<engine::SphereCollider>(); },
         {3, 3, 3}},
        {"capsule", {2, 2, 1}, {0, 0, 0},
         [](engine::SceneObject& o) -> engine::Collider& {
             // The radius grows with the larger of the x and z scales: 0.5 * 2 = 1, so the capsule
             // is 2 wide even along z, where the scale is 1. The height follows y: 3 * 2 = 6.
             auto& c = o.AddComponent<engine::CapsuleCollider>();
             c.SetRadius(0.5f);
             c.SetHeight(3.0f);
             return c;
         },
         {2, 6, 2}},
        {"short capsule is a sphere", {1, 1, 1}, {0, 0, 0},
         [](engine::SceneObject& o) -> engine::Collider& {
             // A height of 0.5 is less than the diameter of 2, so the caps alone make the shape
             // and it measures 2 on each axis.
             auto& c = o.AddComponent<engine::CapsuleCollider>();
             c.SetRadius(1.0f);
             c.SetHeight(0.5f);
             c.SetDirection(2);
             return c;
         },
         {2, 2, 2}},
        {"negative scale", {-2, 1, 1}, {0, 0, 0},
         [](engine::SceneObject& o) -> engine::Collider& { return o.AddComponent<engine::BoxCollider>(); },
         {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::FrameHarness h;
        engine::SceneObject& object = Place(h, "shape", {1, 2, 3});
        // Scale and rotation are set before the collider is added, so it has to pick them up from
        // the transform when it is created.
        object.GetTransform().SetLocalScale(c.scale);
        object.GetTransform().SetEulerAngles(c.euler);
        engine::Collider& collider = c.add(object);
        const engine::Bounds bounds = collider.GetBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.Size()[axis], c.size[axis], 0.1f) << "axis " << axis;
            EXPECT_NEAR(bounds.Center()[axis], glm::vec3(1, 2, 3)[axis], 0.05f) << "axis " << axis;
        }
    }
}

TEST(PhysicsShapes, CapsuleDirectionOutsideTheAxesIsRefused) {
    support::FrameHarness h;
    auto& capsule = Place(h, "c", {0, 0, 0}).AddComponent<engine::CapsuleCollider>();
    capsule.SetDirection(3);
    // The refused value changes nothing: the new capsule keeps its default direction, 1.
    EXPECT_EQ(capsule.Direction(), 1);
    EXPECT_TRUE(h.LogContains("direction must be 0, 1 or 2"));
}

// Templates and clones make colliders by name and carry their authored fields.
TEST(PhysicsShapes, CollidersAreMadeByNameAndClonedWithTheirFields) {
  // The types are registered before the lookups by name that follow.
  engine::Collider::RegisterTypes();
  support::FrameHarness h;
  auto& registry = engine::ComponentTypeRegistry::Instance();
  const engine::ComponentTypeId collider = registry.Find("Collider");
  for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "TerrainCollider"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(registry.DerivesFrom(registry.Find(name), collider));
  }
  EXPECT_EQ(registry.Create(collider), nullptr);  // the base is abstract
  EXPECT_NE(registry.Find("Rigidbody"), engine::kNoComponentType);
  EXPECT_NE(registry.Find("Camera"), engine::kNoComponentType);
  EXPECT_NE(registry.Find("PhysicsEventForwarder"), engine::kNoComponentType);

  engine::SceneObject& original = Place(h, "crate", {0, 0, 0});
  // Adding by name gives no concrete type, hence the cast. A null here means that the name made
  // nothing or made another type.
  auto* box = dynamic_cast<engine::BoxCollider*>(original.AddComponent("BoxCollider"));
  ASSERT_NE(box, nullptr);
  box->SetSize({1, 6, 1});
  box->SetIsTrigger(true);
  engine::SceneObject& copy = h.Engine().Clone(original);
  // The copy is moved aside so that the ray at x = 10 can meet it and not the original.
  copy.GetTransform().SetPosition({10, 0, 0});
  const auto* copied = copy.GetComponent<engine::BoxCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Size(), glm::vec3(1, 6, 1));
  EXPECT_TRUE(copied->IsTrigger());
  RaycastHit hit;
  // The copy is a trigger and the cast still hits it. Its top is at half the cloned height, 6 / 2
  // = 3, so the hit also shows that the size reached the physics world.
  ASSERT_TRUE(Physics::Raycast({10, 20, 0}, kDown, hit));
  EXPECT_EQ(hit.collider, copied);
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
}
