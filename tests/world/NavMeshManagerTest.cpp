// The navigation service on meshes built here: loading and releasing, the point questions, the
// straight-walk test, the path checks with their cost choice, and other maps loaded for one call.
#include "world/NavMeshManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"
#include "core/CAreaCost.h"
#include "core/scene/CEngineUtil.h"

namespace {

using client::EnumCountType;
using client::NavMeshManager;
using navtest::Count;

constexpr glm::vec3 kPick(1, 512, 1);

class NavMeshManagerTest : public navtest::NavFixture {
 protected:
  // The x of the wall map's walkable edge west of the wall, at z 10.
  float WestEdge() {
    glm::vec3 nearest(0.0f);
    EXPECT_TRUE(nav.GetNearestValidPosition({19.5f, 2, 10}, nearest, 3.0f));
    return nearest.x;
  }
};

TEST_F(NavMeshManagerTest, InitLoadsOnceReplacesTheMapAndRefusesBadFiles) {
  const auto loads = Count(EnumCountType::LoadNavMeshFromMemory);
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  EXPECT_TRUE(nav.IsInited());
  EXPECT_TRUE(nav.Init("  Wall.navmesh \t"));  // the loaded name with blanks: no reload
  EXPECT_EQ(Count(EnumCountType::LoadNavMeshFromMemory), loads + 1);
  EXPECT_EQ(LuaDLL::NM_LiveNavMeshCount(), liveMeshes + 1);

  ASSERT_TRUE(nav.Init("Island.navmesh"));  // a new map releases the old one's handles
  EXPECT_EQ(nav.NavMeshName(), "Island.navmesh");
  EXPECT_EQ(LuaDLL::NM_LiveNavMeshCount(), liveMeshes + 1);
  EXPECT_EQ(LuaDLL::NM_LiveNavQueryCount(), liveQueries + 1);

  Write("Empty.navmesh", {});
  Write("Garbage.navmesh", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 's', 'h'});
  for (const char* bad : {"Missing.navmesh", "Empty.navmesh", "Garbage.navmesh", "../Maps/Wall.navmesh",
                          "/Maps/Wall.navmesh", "C:Wall.navmesh", ""}) {
    EXPECT_FALSE(nav.Init(bad)) << bad;
    EXPECT_FALSE(nav.IsInited()) << bad;
    EXPECT_LE(LuaDLL::NM_LiveNavMeshCount(), liveMeshes + 1) << bad;
  }
  EXPECT_TRUE(h.LogContains("\"../Maps/Wall.navmesh\" is not a name under the maps folder"));
  // Not ready: every question answers no.
  glm::vec3 out(7.0f);
  float distance = 5.0f;
  std::int32_t count = 9;
  EXPECT_FALSE(nav.GetNearestValidPosition({5, 0, 5}, out, 1.0f));
  EXPECT_EQ(out, glm::vec3(7.0f));
  EXPECT_EQ(nav.GetPosHeight({5, 0, 5}), 0.0f);
  EXPECT_FALSE(nav.IsValidPositionStrict({5, 0, 5}, true, 0.6f));
  EXPECT_FALSE(nav.CanNavigateTo({5, 0, 5}, {6, 0, 6}, kPick, 0.5f, 0.1f));
  EXPECT_FALSE(nav.GetWayPointsAtCurrentMap({5, 0, 5}, {6, 0, 6}, kPick, 0.5f, 0.1f, NavMeshManager::TempAllPoints(), count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(nav.GetNavDistOfTwoPoint(distance, {5, 0, 5}, {6, 0, 6}, kPick, 0.5f, 0.1f));
  EXPECT_EQ(distance, 0.0f);
  ASSERT_TRUE(nav.Init("Wall.navmesh"));  // a failed map does not stop the next one
}

TEST_F(NavMeshManagerTest, PointQuestionsUseTheSearchScaleAndTheMeshHeight) {
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  EXPECT_NEAR(nav.GetPosHeight({5, 50, 5}), 2.0f, 0.25f);
  const float edge = WestEdge();
  EXPECT_GT(edge, 18.0f);
  EXPECT_LT(edge, 19.0f);
  glm::vec3 nearest(0.0f);
  EXPECT_FALSE(nav.GetNearestValidPosition({edge + 1.5f, 2, 10}, nearest, 1.0f));  // beyond half-extent 1
  EXPECT_TRUE(nav.GetNearestValidPosition({edge + 1.5f, 2, 10}, nearest, 3.0f));   // within half-extent 3
  EXPECT_NEAR(nearest.x, edge, 0.01f);
  // Valid within the limit, measured horizontally; with adjustHeight a point high above counts.
  EXPECT_TRUE(nav.IsValidPositionStrict({edge + 0.5f, 2, 10}, false, 0.6f));
  EXPECT_FALSE(nav.IsValidPositionStrict({edge + 0.7f, 2, 10}, false, 0.6f));
  EXPECT_FALSE(nav.IsValidPositionStrict({5, 700, 5}, false, 0.6f));
  EXPECT_TRUE(nav.IsValidPositionStrict({5, 700, 5}, true, 0.6f));
}

TEST_F(NavMeshManagerTest, StraightWalkChecksHalfMetreStepsAndReportsTheWalkableFraction) {
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  const float edge = WestEdge();
  const auto at = [&](float dx) { return glm::vec3(edge + dx, 2, 10); };
  float t = -1.0f;
  // 0.4 m apart: only the ends count, and t stays as it was.
  EXPECT_TRUE(nav.IsConnected(at(0.1f), at(0.5f), t));
  EXPECT_FALSE(nav.IsConnected(at(0.5f), at(0.9f), t));
  EXPECT_EQ(t, -1.0f);
  // 2.2 m apart: steps at 0.5 .. 2.0 m pass (the last 0.5 m past the edge), then the end fails.
  EXPECT_FALSE(nav.IsConnected(at(-1.5f), at(0.7f), t));
  EXPECT_NEAR(t, 1.5f / 2.2f, 1e-5f);
  // The step 1.0 m past the edge fails: t is the fraction before it.
  EXPECT_FALSE(nav.IsConnected(at(-2.0f), at(3.0f), t));
  EXPECT_NEAR(t, 2.5f / 5.0f, 1e-5f);
  // A start off the mesh fails at once and leaves t alone.
  t = -1.0f;
  EXPECT_FALSE(nav.IsConnected(at(1.0f), at(-3.0f), t));
  EXPECT_EQ(t, -1.0f);
  EXPECT_TRUE(nav.IsConnected({5, 2, 35}, {35, 2, 35}));  // beyond the wall's end
}

TEST_F(NavMeshManagerTest, CanNavigateToNeedsTheLastPointWithinOneMetreOfTheEnd) {
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  const float edge = WestEdge();
  EXPECT_TRUE(nav.CanNavigateTo({5, 2, 10}, {35, 2, 10}, kPick, 0.5f, 0.1f));  // round the wall
  EXPECT_TRUE(nav.CanNavigateTo({5, 2, 10}, {edge + 0.9f, 2, 10}, kPick, 0.5f, 0.1f));
  EXPECT_FALSE(nav.CanNavigateTo({5, 2, 10}, {edge + 1.5f, 2, 10}, {2, 512, 2}, 0.5f, 0.1f));
  // An end at the invalid height takes the mesh height, so a flat pick box still finds it.
  EXPECT_FALSE(nav.CanNavigateTo({5, 2, 10}, {10, -150, 10}, {1, 1, 1}, 0.5f, 0.1f));
  EXPECT_TRUE(nav.CanNavigateTo({5, 2, 10}, {10, client::CEngineUtil::InvalidHeight, 10}, {1, 1, 1}, 0.5f, 0.1f));
  // A path of more than 4095 points fails.
  EXPECT_FALSE(nav.CanNavigateTo({5, 2, 10}, {5, 2, 35}, kPick, 0.005f, 0.001f));

  ASSERT_TRUE(nav.Init("Island.navmesh"));
  EXPECT_FALSE(nav.CanNavigateTo({5, 0, 5}, {35, 0, 5}, kPick, 0.5f, 0.1f));
  EXPECT_TRUE(nav.CanNavigateTo({5, 0, 5}, {15, 0, 15}, kPick, 0.5f, 0.1f));
}

TEST_F(NavMeshManagerTest, CostsFollowTheWalkLengthAndTheMapsRecord) {
  std::vector<std::string> asked;
  client::WorldServices::Current().areaCost = [&](std::string_view name) {
    asked.emplace_back(name);
    return client::CAreaCost{};
  };
  struct Case {
    const char* what;
    glm::vec3 end;
    NavMeshManager::AreaCosts costs;
  };
  const Case cases[] = {
      {"a 4 m walk: roads cost as grass", {4, 0, 0}, {0.8f, 0.8f, 0.8f}},
      {"a 6 m walk: the road's own cost", {0, 9, 6}, {1.5f, 0.8f, 0.05f}},
  };
  for (const Case& c : cases) {
    const auto chosen = NavMeshManager::ChooseAreaCosts("Maps2/Road.navmesh", {0, 0, 0}, c.end);
    EXPECT_EQ(chosen.ground, c.costs.ground) << c.what;
    EXPECT_EQ(chosen.grass, c.costs.grass) << c.what;
    EXPECT_EQ(chosen.road, c.costs.road) << c.what;
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"Road", "Road"}));
  client::WorldServices::Current().areaCost = {};
  EXPECT_EQ(NavMeshManager::ChooseAreaCosts("X.navmesh", {0, 0, 0}, {9, 0, 0}).road, 0.05f);  // the defaults

  // On the road map the game's costs take the long way by road; a dear road goes straight.
  ASSERT_TRUE(nav.Init("Road.navmesh"));
  const auto maxZ = [&](const glm::vec3& start, const glm::vec3& end) {
    std::int32_t count = 0;
    EXPECT_TRUE(nav.GetWayPointsAtCurrentMap(start, end, kPick, 0.5f, 0.1f, NavMeshManager::TempAllPoints(), count));
    float z = 0;
    for (std::int32_t i = 0; i < count; ++i) z = std::max(z, NavMeshManager::TempAllPoints()[i * 3 + 2]);
    return z;
  };
  EXPECT_GT(maxZ({5, 0, 2}, {35, 0, 2}), 20.0f);
  client::WorldServices::Current().areaCost = [](std::string_view) {
    return client::CAreaCost{1.0f, 1.0f, 20.0f, 5.0f};
  };
  EXPECT_LT(maxZ({5, 0, 2}, {35, 0, 2}), 10.0f);
  // The distance question sets its own costs too: a search before it does not change its answer.
  float straight = 0, again = 0;
  ASSERT_TRUE(nav.GetNavDistOfTwoPoint(straight, {5, 0, 2}, {35, 0, 2}, kPick, 0.5f, 0.1f));
  client::WorldServices::Current().areaCost = {};
  std::int32_t count = 0;
  ASSERT_TRUE(nav.GetWayPointsAtCurrentMap({5, 0, 2}, {35, 0, 2}, kPick, 0.5f, 0.1f, NavMeshManager::TempAllPoints(), count));
  ASSERT_TRUE(nav.GetNavDistOfTwoPoint(again, {5, 0, 2}, {35, 0, 2}, kPick, 0.5f, 0.1f));
  EXPECT_LT(straight, 35.0f);
  EXPECT_GT(again, 60.0f);
}

// Every search weighs its ground by the cost record of the map it searches: the path and
// reachability checks too, and another map loaded for one call by that map's own record.
TEST_F(NavMeshManagerTest, EachSearchTakesTheCostRecordOfTheMapItSearches) {
  std::vector<std::string> asked;
  client::WorldServices::Current().areaCost = [&](std::string_view name) {
    asked.emplace_back(name);
    // The road map's record makes its road dear; every other map keeps the defaults.
    return name == "Road" ? client::CAreaCost{1.0f, 1.0f, 20.0f, 5.0f} : client::CAreaCost{};
  };
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  std::vector<float> points(NavMeshManager::TempAllPoints().size());
  std::int32_t count = 0;
  ASSERT_TRUE(nav.GetWayPoints("Road.navmesh", {5, 0, 2}, {35, 0, 2}, kPick, 0.5f, 0.1f, points, count));
  float maxZ = 0;
  for (std::int32_t i = 0; i < count; ++i) maxZ = std::max(maxZ, points[static_cast<std::size_t>(i) * 3 + 2]);
  EXPECT_LT(maxZ, 10.0f) << "the road map's dear road: straight across, not round by the road";
  EXPECT_EQ(asked, std::vector<std::string>{"Road"});

  asked.clear();
  EXPECT_TRUE(nav.CanNavigateTo({5, 2, 10}, {35, 2, 10}, kPick, 0.5f, 0.1f));
  EXPECT_TRUE(nav.CanNavigateTo("Island.navmesh", {5, 0, 5}, {15, 0, 15}, kPick, 0.5f, 0.1f));
  float distance = 0;
  EXPECT_TRUE(nav.GetNavDistOfTwoPoint(distance, {5, 2, 10}, {35, 2, 10}, kPick, 0.5f, 0.1f));
  EXPECT_EQ(asked, (std::vector<std::string>{"Wall", "Island", "Wall"}));
}

TEST_F(NavMeshManagerTest, NamedMapsLoadATemporaryMeshAndReleaseIt) {
  ASSERT_TRUE(nav.Init("Wall.navmesh"));
  const auto loads = Count(EnumCountType::LoadNavMeshFromMemory);
  // The island map, loaded for each call: the wall map would connect these points.
  EXPECT_FALSE(nav.CanNavigateTo("Island.navmesh", {5, 0, 5}, {35, 0, 5}, kPick, 0.5f, 0.1f));
  EXPECT_TRUE(nav.CanNavigateTo("Island.navmesh", {5, 0, 5}, {15, 0, 15}, kPick, 0.5f, 0.1f));
  std::vector<float> points(30 * 3);
  std::int32_t count = -1;
  EXPECT_TRUE(nav.GetWayPoints("Island.navmesh", {5, 0, 5}, {10, 0, 5}, kPick, 0.5f, 0.1f, points, count));
  EXPECT_GT(count, 5);
  EXPECT_NEAR(points[static_cast<std::size_t>(count - 1) * 3], 10.0f, 0.1f);
  count = -1;
  EXPECT_FALSE(nav.GetWayPoints("Island.navmesh", {5, 0, 5}, {18, 0, 18}, kPick, 0.5f, 0.1f, points, count));
  EXPECT_EQ(count, -1);  // too many points for the buffer: no count
  const std::string resDir = res.string();
  EXPECT_TRUE(nav.IsValidPositionStrict(resDir, "Island.navmesh", {35, 0, 5}, true, 0.6f));
  EXPECT_FALSE(nav.IsValidPositionStrict(resDir, "Island.navmesh", {25, 0, 5}, true, 0.6f));
  EXPECT_EQ(Count(EnumCountType::LoadNavMeshFromMemory), loads + 6);
  EXPECT_EQ(LuaDLL::NM_LiveNavMeshCount(), liveMeshes + 1);  // each released after its call
  // The loaded map's own name uses the loaded mesh.
  EXPECT_FALSE(nav.IsValidPositionStrict(resDir, " Wall.navmesh", {20, 2, 10}, true, 0.6f));
  EXPECT_TRUE(nav.CanNavigateTo("Wall.navmesh", {5, 2, 10}, {35, 2, 10}, kPick, 0.5f, 0.1f));
  EXPECT_EQ(Count(EnumCountType::LoadNavMeshFromMemory), loads + 6);
  // Names outside the maps folder and missing files fail, logged.
  EXPECT_FALSE(nav.CanNavigateTo("../x.navmesh", {5, 0, 5}, {15, 0, 15}, kPick, 0.5f, 0.1f));
  EXPECT_FALSE(nav.GetWayPoints("Missing.navmesh", {5, 0, 5}, {15, 0, 15}, kPick, 0.5f, 0.1f, points, count));
  EXPECT_FALSE(nav.IsValidPositionStrict(resDir, "Missing.navmesh", {35, 0, 5}, true, 0.6f));
  EXPECT_FALSE(h.LogContains("when ReadAllBytes"));
}

}  // namespace
