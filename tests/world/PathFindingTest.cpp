// The path finder with real colliders, the ground queries, and the host's path followed step by
// step on paths the navigation service computes.
#include "world/PathFindingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "NavFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/CHostPathFindingInfo.h"
#include "world/CMapUtil.h"
#include "world/FootstepFile.h"
#include "world/NavMeshRenderer.h"

namespace {

using client::CameraTraceResult;
using client::CHostPathFindingInfo;
using client::CMapUtil;
using client::PathFindingManager;

constexpr glm::vec3 kPick(1, 512, 1);

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class PathFindingTest : public navtest::NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    path.Clear();
  }
  void TearDown() override {
    finder.Clear();
    path.Clear();
    client::NavMeshRenderer::Instance().Clear();
    NavFixture::TearDown();
  }
  engine::SceneObject& Box(const char* name, glm::vec3 center, glm::vec3 size, const char* layer) {
    engine::SceneObject& object = h.CreateObject(name);
    object.GetTransform().SetPosition(center);
    object.SetLayer(engine::LayerMask::NameToLayer(layer));
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    engine::Physics::SyncTransforms();
    return object;
  }
  void Remove(engine::SceneObject& object) {
    engine::Object::DestroyImmediate(&object);
    engine::Physics::SyncTransforms();
  }
  // The wall map's ground as terrain: its top at height 2.
  void Ground() { Box("Ground", {20, 1.5f, 20}, {60, 1, 60}, "Terrain"); }

  PathFindingManager& finder = PathFindingManager::Instance();
  CHostPathFindingInfo& path = CHostPathFindingInfo::Instance();
};

TEST_F(PathFindingTest, BlockableRaysDecideTheStraightLineTests) {
  engine::SceneObject& block = Box("Block", {10, 2, 10}, {1, 4, 1}, "Blockable");
  // Points 0.05 m apart are never cast, even across a face; 0.2 m apart are.
  EXPECT_FALSE(PathFindingManager::IsCollideWithBlockable({9.48f, 2, 10}, {9.53f, 2, 10}));
  EXPECT_TRUE(PathFindingManager::IsCollideWithBlockable({9.4f, 2, 10}, {9.6f, 2, 10}));
  EXPECT_TRUE(PathFindingManager::IsCollideWithBlockable({5, 2, 10}, {15, 2, 10}));
  EXPECT_FALSE(PathFindingManager::IsCollideWithBlockable({5, 2, 12}, {15, 2, 12}));
  EXPECT_TRUE(PathFindingManager::IsInObstacle(10, -40, 10));
  EXPECT_FALSE(PathFindingManager::IsInObstacle(12, 2, 10));

  // No mesh: only the ray decides, and a reachability question passes.
  Ground();
  glm::vec3 hit(0.0f);
  EXPECT_TRUE(finder.IsConnected({5, 2, 12}, {15, 2, 12}, hit));
  ExpectNear(hit, {5, 2, 12});
  EXPECT_FALSE(finder.IsConnected({5, 3, 10}, {15, 3, 10}, hit));
  ExpectNear(hit, {9.5f, 2, 10});  // the blocked point on the segment, at ground height
  EXPECT_FALSE(finder.IsConnected({5, 3, 10}, {15, 3, 10}));
  EXPECT_TRUE(finder.CanNavigateTo({5, 2, 10}, {15, 2, 10}, kPick, 0.5f));
  Remove(block);
}

TEST_F(PathFindingTest, WithAMeshPathsAvoidObstaclesAndTheMeshDecidesConnections) {
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  Ground();
  EXPECT_TRUE(finder.CanNavigateTo({5, 2, 10}, {15, 2, 10}, kPick, 0.5f));
  EXPECT_TRUE(finder.CanNavigateTo({5, 2, 10}, {35, 2, 10}, kPick, 0.5f));  // round the wall's end
  EXPECT_FALSE(finder.CanNavigateTo({5, 2, 10}, {20, 2, 10}, kPick, 0.5f));  // inside the wall
  engine::SceneObject& rock = Box("Rock", {10, 2, 10}, {0.4f, 1, 0.4f}, "Blockable");
  EXPECT_FALSE(finder.CanNavigateTo({5, 2, 10}, {15, 2, 10}, kPick, 0.5f));  // a path point stands on it
  EXPECT_TRUE(finder.CanNavigateTo({5, 2, 12}, {15, 2, 12}, kPick, 0.5f));
  Remove(rock);

  // The ray misses the wall's collider-free mesh gap, so the mesh test decides; hitPos is where
  // the walk left the mesh, at ground height.
  glm::vec3 edge(0.0f);
  ASSERT_TRUE(nav.GetNearestValidPosition({19.5f, 2, 10}, edge, 3.0f));
  const glm::vec3 start(edge.x - 2.0f, 2.5f, 10), end(edge.x + 3.0f, 2.5f, 10);
  glm::vec3 hit(0.0f);
  EXPECT_FALSE(finder.IsConnected(start, end, hit));
  ExpectNear(hit, {edge.x + 0.5f, 2, 10});  // t = 0.5
  EXPECT_FALSE(finder.IsConnected(start, end));

  // A clear straight line answers the start; across the wall the first point with a straight
  // walk to the end.
  glm::vec3 chosen(0.0f);
  EXPECT_TRUE(finder.FindFirstConnectedPoint({5, 2, 10}, {15, 2, 10}, kPick, 1.0f, chosen));
  ExpectNear(chosen, {5, 2, 10});
  EXPECT_TRUE(finder.FindFirstConnectedPoint({5, 2, 10}, {35, 2, 10}, kPick, 1.0f, chosen));
  EXPECT_GT(chosen.z, 29.0f);  // past the wall's end
  EXPECT_TRUE(nav.IsConnected(chosen, {35, 2, 10}));
  EXPECT_FALSE(finder.FindFirstConnectedPoint({5, 2, 10}, {20, 2, 10}, kPick, 1.0f, chosen));
  ExpectNear(chosen, {20, 2, 10});
}

TEST_F(PathFindingTest, FootstepGridFollowsTheMapName) {
  std::vector<std::uint8_t> cells(4 * 4, 3);
  cells[1 * 4 + 2] = 7;  // row z 1, column x 2
  Write("Wall.footstepregion", client::FootstepFile::Encode(0, 0, 8, 8, 4, 4, 2, cells));
  std::int32_t id = -1;
  EXPECT_FALSE(finder.GetFootStepID({1, 0, 1}, id));
  EXPECT_TRUE(finder.Init("Wall.footstepregion"));
  EXPECT_TRUE(finder.GetFootStepID({3.5f, 0, 1.5f}, id));  // cells round up: x 2, z 1
  EXPECT_EQ(id, 7);
  EXPECT_TRUE(finder.GetFootStepID({1, 0, 1}, id));
  EXPECT_EQ(id, 3);
  EXPECT_TRUE(finder.Init("Missing.footstepregion"));  // always true; no grid
  EXPECT_FALSE(finder.GetFootStepID({1, 0, 1}, id));
  EXPECT_TRUE(finder.Init("Wall.footstepregion"));
  finder.Clear();
  EXPECT_FALSE(finder.GetFootStepID({1, 0, 1}, id));
  EXPECT_EQ(finder.FootStepFileName(), "");
}

TEST_F(PathFindingTest, GroundCastsStartAndReachAsFarAsTheHeightAsks) {
  struct Case {
    float y, groundTop;
    bool hit;
  };
  // From 200 down 300 m at (about) 0; from y + 200 down y + 300 (at least 300) elsewhere.
  const Case cases[] = {{0.0005f, -99, true}, {0.0005f, -101, false}, {0.0005f, 205, false},
                        {150, 340, true},     {150, -99, true},       {150, -101, false},
                        {-150, -349, false},  {-150, -249, true},     {-150, 60, false}};
  for (const Case& c : cases) {
    engine::SceneObject& ground = Box("G", {0, c.groundTop - 0.5f, 0}, {4, 1, 4}, "Terrain");
    float height = 5.0f;
    glm::vec3 normal(0.0f);
    EXPECT_EQ(CMapUtil::GetMapHeightNormal({0, c.y, 0}, 0.0f, height, normal), c.hit) << c.y << " " << c.groundTop;
    EXPECT_NEAR(height, c.hit ? c.groundTop : 0.0f, 1e-3f);
    ExpectNear(normal, {0, 1, 0});
    Remove(ground);
  }
}

TEST_F(PathFindingTest, GroundRotationsAndTheCameraTrace) {
  // A slope rising towards +x by 20 degrees.
  engine::SceneObject& slope = Box("Slope", {0, 0, 0}, {40, 1, 40}, "Terrain");
  slope.GetTransform().SetEulerAngles({0, 0, 20});
  engine::Physics::SyncTransforms();
  const glm::vec3 dir(1, 0, 0);
  const glm::vec3 flat = CMapUtil::GetMapNormalRotation({0, 0, 0}, dir, 0.0f) * glm::vec3(0, 0, 1);
  ExpectNear(flat, dir);
  const glm::vec3 tilted = CMapUtil::GetMapNormalRotation({0, 0, 0}, dir, 1.0f) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(tilted.y, std::sin(glm::radians(20.0f)), 1e-3f);
  const glm::vec3 upright = CMapUtil::GetUpNormalRotation({1, 0.5f, 0}) * glm::vec3(0, 0, 1);
  ExpectNear(upright, dir);
  // Off the ground: the heading with world up.
  ExpectNear(CMapUtil::GetMapNormalRotation({100, 0, 100}, dir, 1.0f) * glm::vec3(0, 0, 1), dir);
  const glm::vec3 ahead = CMapUtil::GetMapNormalRotationWithDistance({0, 0, 0}, dir, 3.0f) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(ahead.y, std::sin(glm::radians(20.0f)), 1e-3f);
  Remove(slope);

  Box("Terrain", {0, 0, 10}, {4, 4, 1}, "Terrain");
  Box("Wall", {10, 0, 10}, {4, 4, 1}, "Buildings");
  const int mask = engine::LayerMask::GetMask({"Terrain", "Buildings"});
  struct Case {
    glm::vec3 center;
    CameraTraceResult result;
    float distance;
  };
  const Case cases[] = {{{0, 0, 0}, CameraTraceResult::HitTerrain, 9.0f},
                        {{10, 0, 0}, CameraTraceResult::HitCameraCollision, 9.0f},
                        {{20, 0, 0}, CameraTraceResult::NoHit, 0.0f}};
  for (const Case& c : cases) {
    glm::vec3 endPos(-1.0f);
    float distance = -1.0f;
    EXPECT_EQ(CMapUtil::CameraTrace(mask, c.center, 0.5f, {0, 0, 20}, endPos, distance), c.result);
    EXPECT_NEAR(distance, c.distance, 0.01f);
    if (c.result == CameraTraceResult::NoHit) ExpectNear(endPos, c.center);
    else EXPECT_NEAR(endPos.z, 9.5f, 0.01f);
  }
}

TEST_F(PathFindingTest, HostPathIsFollowedByDistanceAndInterpolated) {
  EXPECT_FALSE(path.RecalcPathFindFollow({5, 2, 10}, {10, 2, 10}, 0.1f));  // no mesh
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  ASSERT_TRUE(path.RecalcPathFindFollow({5, 2, 10}, {10, 2, 10}, 0.1f));
  ASSERT_GT(path.VertCount(), 10);
  EXPECT_NEAR(path.TotalDistance(), 5.0f, 0.01f);
  EXPECT_TRUE(path.IsNavigating());
  const auto p = [&](int i) { return path.PathPoint(i); };
  const glm::vec3 target(10, 2, 10);
  ExpectNear(path.TargetPos(), target);

  struct Step {
    float moved;
    int iPath;
    glm::vec3 expected;
    bool finished;
  };
  const Step steps[] = {
      {-1.0f, 0, p(0), false},
      {0.375f, 1, p(0) + (p(1) - p(0)) * 0.75f, false},  // three quarters from point 0 to 1
      {1.0f, 3, p(2) + (p(3) - p(2)) * 0.75f, false},
      {100.0f, path.VertCount() - 1, p(path.VertCount() - 1), true},  // past the total: the last point
  };
  std::int32_t iPath = 0;
  for (const Step& s : steps) {
    glm::vec3 at(0.0f);
    EXPECT_EQ(path.GetNextNavPosition(s.moved, {0, 0, 0}, iPath, at), s.finished) << s.moved;
    EXPECT_EQ(iPath, s.iPath) << s.moved;
    ExpectNear(at, s.expected);
  }
  EXPECT_FALSE(path.IsNavigating());
  EXPECT_EQ(path.TotalDistance(), 0.0f);
  glm::vec3 at(0.0f);
  EXPECT_TRUE(path.GetNextNavPosition(1.0f, {1, 2, 3}, iPath, at));  // no path: where the host is
  ExpectNear(at, {1, 2, 3});

  ASSERT_TRUE(path.RecalcPathFindFollow({5, 2, 10}, target, 0.1f));
  EXPECT_TRUE(path.GetPointInPath(0.0f, at));
  ExpectNear(at, p(0));
  EXPECT_TRUE(path.GetPointInPath(path.TotalDistance(), at));
  ExpectNear(at, target);
  EXPECT_TRUE(path.GetPointInPath(2.25f, at));
  ExpectNear(at, p(4) + (p(5) - p(4)) * 0.5f);

  // The debug line samples the path every 5 m, 0.3 m above it, once the line is shown.
  client::NavMeshRenderer& renderer = client::NavMeshRenderer::Instance();
  renderer.OnDebugCmd("navmesh 3");  // nothing built yet: nothing to show
  EXPECT_FALSE(renderer.IsLineRenderEnabled());
  renderer.OnDebugCmd("navmesh 1");
  EXPECT_TRUE(renderer.IsLineRenderEnabled());
  ASSERT_TRUE(path.RecalcPathFindFollow({5, 2, 10}, {5, 2, 21}, 0.1f));
  const auto* line = renderer.LineObject()->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(line->PositionCount(), 4);  // 0, 5, 10 and the end at 11
  ExpectNear(line->Positions()[1], p(10) + glm::vec3(0, 0.3f, 0), 1e-3f);

  // A start off the mesh leaves no path.
  EXPECT_FALSE(path.RecalcPathFindFollow({20, 2, 10}, target, 0.1f));
  EXPECT_EQ(path.VertCount(), 0);
  ExpectNear(path.TargetPos(), {0, 0, 0});
  EXPECT_FALSE(path.GetPointInPath(1.0f, at));
}

TEST_F(PathFindingTest, NavMeshDisplayDrawsEachGroundKindInItsColour) {
  ASSERT_TRUE(nav.Init("Road.navmesh"));
  client::NavMeshRenderer& renderer = client::NavMeshRenderer::Instance();
  renderer.OnDebugCmd("navmesh");  // one word: nothing
  EXPECT_TRUE(renderer.DisplayObjects().empty());
  renderer.OnDebugCmd("navmesh 2");
  ASSERT_EQ(renderer.DisplayObjects().size(), 2u);  // grass and road; no bare ground on this map
  EXPECT_EQ(renderer.DisplayObjects()[0]->Name(), "NavMeshGameObj_4_0");
  EXPECT_EQ(renderer.DisplayObjects()[1]->Name(), "NavMeshGameObj_2_0");
  const auto* road = renderer.DisplayObjects()[1]->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(road->Enabled());
  EXPECT_EQ(road->SharedMaterial()->GetVector("_Color"), std::optional(glm::vec4(0.75f, 0.25f, 0, 1)));
  std::int32_t vcount = 0, icount = 0;
  ASSERT_TRUE(nav.GetNavMeshVertexIndexCount(vcount, icount, client::SAMPLE_POLYAREA_ROAD));
  EXPECT_EQ(renderer.DisplayObjects()[1]->GetComponent<engine::MeshFilter>()->SharedMesh()->Triangles().size(),
            static_cast<std::size_t>(icount));
  renderer.OnDebugCmd("navmesh 0");
  EXPECT_FALSE(road->Enabled());
  EXPECT_FALSE(renderer.IsLineRenderEnabled());
  renderer.OnDebugCmd("navmesh 3");
  EXPECT_FALSE(road->Enabled());
  EXPECT_TRUE(renderer.IsLineRenderEnabled());
}

}  // namespace
