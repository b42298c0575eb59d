// The navigation entries on meshes the builder makes here: loading (and refusing) files, point
// questions, follow paths, area costs and the debug geometry.
#include "nilo/NavMesh.h"
#include "nilo/NavMeshFormat.h"

#include "NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace nilo;

// Open ground with a wall from z 0 to 30 across the middle.
const char* kWallMap = R"({
  "ground": [ { "min": [0, 0], "max": [40, 40], "y": 2 } ],
  "obstacles": [ { "min": [19, 0, 0], "max": [21, 6, 30] } ] })";

// Ground and an island 10 m off its edge, nothing between.
const char* kIslandMap = R"({
  "ground": [ { "min": [0, 0], "max": [20, 20] }, { "min": [30, 0], "max": [40, 10] } ] })";

// Grass ground with a road that runs up, across and down again: a long way round.
const char* kRoadMap = R"({
  "ground": [ { "min": [0, 0], "max": [40, 30] } ],
  "areas": [ { "kind": "grass", "min": [0, 0], "max": [40, 30] },
             { "kind": "road", "min": [3, 0], "max": [7, 25] },
             { "kind": "road", "min": [3, 21], "max": [37, 25] },
             { "kind": "road", "min": [33, 0], "max": [37, 25] },
             { "kind": "water", "min": [15, 5], "max": [25, 10] } ] })";

std::vector<std::uint8_t> Build(const char* description, navbuild::NavMeshBuildResult* out = nullptr) {
  navbuild::NavMeshBuildResult result;
  std::string error;
  EXPECT_TRUE(navbuild::BuildNavMesh(description, result, error)) << error;
  if (out != nullptr) *out = result;
  return result.file;
}

// A mesh and its query, released at the end of the test.
struct Loaded {
  NavMeshHandle mesh = 0;
  NavQueryHandle query = 0;
  explicit Loaded(const std::vector<std::uint8_t>& file) {
    mesh = NM_LoadNavMeshFromMemory(file.data(), static_cast<std::int32_t>(file.size()));
    query = NM_CreateNavQuery(mesh, 8192);
  }
  ~Loaded() {
    NM_ClearNavQuery(query);
    NM_ClearNavMesh(mesh);
  }
};

const float kPick[3] = {1, 512, 1};

struct Path {
  bool ok = false;
  std::vector<float> points, distances;
  int count = 0;
  const float* At(int i) const { return &points[static_cast<std::size_t>(i) * 3]; }
};

Path Recalc(NavQueryHandle q, const float start[3], const float end[3], float step = 0.5f, float slop = 0.1f,
            int capacity = kNavMaxSmooth) {
  Path p;
  p.points.assign(static_cast<std::size_t>(capacity) * 3 + 3, -7.f);  // one sentinel point past the capacity
  p.distances.assign(static_cast<std::size_t>(capacity) + 1, -7.f);
  std::int32_t n = capacity;
  p.ok = NM_RecalcPathFindFollow(q, start, end, kPick, step, slop, true, p.points.data(), p.distances.data(), n);
  p.count = n;
  return p;
}

float DistXZ(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

TEST(NavMeshLoad, BuiltFileLoadsAndEveryCutOrForgedCopyIsRefused) {
  const auto file = Build(kWallMap);
  ASSERT_GT(file.size(), kNavMeshHeaderSize);
  const std::size_t meshes = NM_LiveNavMeshCount();
  {
    Loaded good(file);
    EXPECT_NE(good.mesh, 0u);
    EXPECT_NE(good.query, 0u);
  }
  EXPECT_EQ(NM_LiveNavMeshCount(), meshes);

  for (std::size_t cut = 0; cut < file.size(); ++cut)
    ASSERT_EQ(NM_LoadNavMeshFromMemory(file.data(), static_cast<std::int32_t>(cut)), 0u) << "cut at " << cut;
  auto longer = file;
  longer.push_back(0);
  EXPECT_EQ(NM_LoadNavMeshFromMemory(longer.data(), static_cast<std::int32_t>(longer.size())), 0u);

  std::vector<std::uint8_t> garbage(4096);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
  EXPECT_EQ(NM_LoadNavMeshFromMemory(garbage.data(), static_cast<std::int32_t>(garbage.size())), 0u);
  EXPECT_EQ(NM_LoadNavMeshFromMemory(nullptr, 100), 0u);

  // Forged header fields and tile counts: each int of both headers set to hostile values.
  const std::size_t tileAt = kNavMeshHeaderSize + 4;
  std::vector<std::size_t> fields = {4, 28, 32, 36, kNavMeshHeaderSize};
  for (std::size_t off = 8; off < 60; off += 4) fields.push_back(tileAt + off);  // magic .. offMeshBase
  for (const std::size_t at : fields)
    for (const std::int32_t value : {-1, 0, 1, 7, 1 << 16, 0x7fffffff}) {
      std::int32_t original;
      std::memcpy(&original, file.data() + at, 4);
      if (value == original) continue;
      auto forged = file;
      std::memcpy(forged.data() + at, &value, 4);
      const NavMeshHandle h = NM_LoadNavMeshFromMemory(forged.data(), static_cast<std::int32_t>(forged.size()));
      if (h != 0) {
        // Only a field nothing is sized by (the tile's place or id) may still load, and must then work.
        const NavQueryHandle q = NM_CreateNavQuery(h, 8192);
        float nearest[3];
        const float pos[3] = {5, 2, 5}, ext[3] = {2, 4, 2};
        NM_GetNearestValidPosition(q, pos, ext, nearest);
        NM_ClearNavQuery(q);
        NM_ClearNavMesh(h);
        const bool roomier = (at == 28 || at == 32) && value > original;  // larger limits still hold the tile
        EXPECT_TRUE(roomier || at == tileAt + 8 || at == tileAt + 12 || at == tileAt + 16 || at == tileAt + 20)
            << "field at " << at << " = " << value;
      }
    }
  // A base near the int limit with off-mesh links as well: the section check must not overflow.
  {
    auto forged = file;
    const std::int32_t links = 1, base = 0x7fffffff;
    std::memcpy(forged.data() + tileAt + 52, &links, 4);
    std::memcpy(forged.data() + tileAt + 56, &base, 4);
    EXPECT_EQ(NM_LoadNavMeshFromMemory(forged.data(), static_cast<std::int32_t>(forged.size())), 0u);
  }
  EXPECT_EQ(NM_LiveNavMeshCount(), meshes);
}

TEST(NavMeshLoad, ForgedContentInsideATileIsRefused) {
  const auto file = Build(kWallMap);
  const std::size_t tileAt = kNavMeshHeaderSize + 4;
  const auto count = [&](std::size_t field) {
    std::int32_t v;
    std::memcpy(&v, file.data() + tileAt + field, 4);
    return static_cast<std::size_t>(v);
  };
  const std::size_t polyCount = count(24), vertCount = count(28), linkCount = count(32), detailMeshes = count(36),
                    detailVerts = count(40);
  ASSERT_GT(polyCount, 0u);
  // Detour's tile layout: header (100 bytes), vertices, polygons (32 bytes), links (12 bytes),
  // detail meshes (12 bytes), detail vertices, detail triangles (4 bytes).
  const std::size_t verts = tileAt + 100, polys = verts + vertCount * 12, dmesh = polys + polyCount * 32 + linkCount * 12,
                    dtris = dmesh + detailMeshes * 12 + detailVerts * 12;
  const float far = 2e6f, nan = std::nanf("");
  struct Case {
    const char* what;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
  };
  const auto bytesOf = [](const auto& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    return std::vector<std::uint8_t>(p, p + sizeof v);
  };
  const Case cases[] = {
      {"foreign magic", 0, {'X'}},
      {"polygon names a missing vertex", polys + 4, bytesOf(static_cast<std::uint16_t>(vertCount))},
      {"polygon names a missing neighbour", polys + 16, bytesOf(static_cast<std::uint16_t>(polyCount + 1))},
      {"vertex far out", verts, bytesOf(far)},
      {"vertex not a number", verts + 4, bytesOf(nan)},
      {"polygon without detail triangles", dmesh + 9, {0}},
      {"detail triangles past the end", dmesh + 4, bytesOf(static_cast<std::uint32_t>(1u << 30))},
      {"detail triangle repeats a corner", dtris, {0, 0, 0}},
      {"detail triangle names a missing corner", dtris, {200}},
  };
  for (const auto& c : cases) {
    auto forged = file;
    std::memcpy(forged.data() + c.at, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(NM_LoadNavMeshFromMemory(forged.data(), static_cast<std::int32_t>(forged.size())), 0u) << c.what;
  }
  // Without a boundary edge under a polygon, the nearest point off it has no edge to land on.
  auto unflagged = file;
  const std::size_t detailTris = count(44);
  for (std::size_t t = 0; t < detailTris; ++t) unflagged[dtris + 4 * t + 3] = 0;
  EXPECT_EQ(NM_LoadNavMeshFromMemory(unflagged.data(), static_cast<std::int32_t>(unflagged.size())), 0u);
}

TEST(NavMeshQuery, BadNodeCountsAndUnknownHandlesGiveNothing) {
  const auto file = Build(kWallMap);
  const NavMeshHandle mesh = NM_LoadNavMeshFromMemory(file.data(), static_cast<std::int32_t>(file.size()));
  EXPECT_EQ(NM_CreateNavQuery(mesh, 0), 0u);
  EXPECT_EQ(NM_CreateNavQuery(mesh, 65536), 0u);
  EXPECT_EQ(NM_CreateNavQuery(mesh + 1000, 8192), 0u);
  NM_ClearNavMesh(mesh);
  EXPECT_EQ(NM_CreateNavQuery(mesh, 8192), 0u);
  float h = 0;
  const float pos[3] = {5, 2, 5};
  EXPECT_FALSE(NM_GetPosHeight(12345678, pos, 0.01f, 1024, h));
}

TEST(NavMeshQuery, AQueryOutlivesItsClearedMesh) {
  const auto file = Build(kWallMap);
  const NavMeshHandle mesh = NM_LoadNavMeshFromMemory(file.data(), static_cast<std::int32_t>(file.size()));
  const NavQueryHandle query = NM_CreateNavQuery(mesh, 8192);
  NM_ClearNavMesh(mesh);
  float h = 0;
  const float pos[3] = {5, 10, 5};
  EXPECT_TRUE(NM_GetPosHeight(query, pos, 0.01f, 1024, h));
  EXPECT_NEAR(h, 2.f, 0.3f);
  NM_ClearNavQuery(query);
  EXPECT_FALSE(NM_GetPosHeight(query, pos, 0.01f, 1024, h));
}

TEST(NavMeshQuery, NearestPointAndHeight) {
  Loaded m(Build(kWallMap));
  struct Case {
    const char* what;
    float pos[3], ext[3];
    bool found;
  };
  const Case cases[] = {
      {"on the ground", {10, 2, 10}, {1, 4, 1}, true},
      {"above the ground within the extents", {10, 5, 10}, {1, 4, 1}, true},
      {"beside the map, out of reach", {-5, 2, 10}, {1, 4, 1}, false},
      {"beside the map, within wide extents", {-1, 2, 10}, {2, 4, 2}, true},
      {"inside the wall, narrow extents", {20, 2, 10}, {0.2f, 4, 0.2f}, false},
      {"a hand off the wall's edge, outside the extents", {18.4f, 2, 20}, {0.05f, 4, 0.05f}, false},
      {"a hand off the wall's edge, within the extents", {18.4f, 2, 20}, {0.3f, 4, 0.3f}, true},
      {"too far below", {10, -10, 10}, {1, 4, 1}, false},
      {"beyond any map", {1e30f, 2, 10}, {1, 4, 1}, false},
      {"extents beyond any map", {10, 2, 10}, {1e30f, 1e30f, 1e30f}, false},
  };
  for (const auto& c : cases) {
    float nearest[3] = {-1, -1, -1};
    EXPECT_EQ(NM_GetNearestValidPosition(m.query, c.pos, c.ext, nearest), c.found) << c.what;
    if (c.found) {
      EXPECT_NEAR(nearest[1], 2.f, 0.3f) << c.what;
      EXPECT_LE(std::fabs(nearest[0] - c.pos[0]), c.ext[0] + 1e-3f) << c.what;
    }
  }
  float h = -1;
  const float ground[3] = {10, 100, 10}, wall[3] = {20, 2, 10};
  EXPECT_TRUE(NM_GetPosHeight(m.query, ground, 0.01f, 1024, h));
  EXPECT_NEAR(h, 2.f, 0.3f);
  EXPECT_FALSE(NM_GetPosHeight(m.query, wall, 0.01f, 1024, h));
}

TEST(NavMeshPath, FollowPathGoesRoundTheWallInShortSteps) {
  Loaded m(Build(kWallMap));
  const float start[3] = {10, 2, 10}, end[3] = {30, 2, 10};
  const float step = 0.5f, slop = 0.1f;
  const Path p = Recalc(m.query, start, end, step, slop);
  ASSERT_TRUE(p.ok);
  ASSERT_GE(p.count, 2);
  EXPECT_EQ(p.distances[0], 0.f);
  bool passedWallEnd = false;
  for (int i = 1; i < p.count; ++i) {
    const float stepLen = DistXZ(p.At(i - 1), p.At(i));
    EXPECT_LE(stepLen, step + 1e-3f) << "step " << i << " of " << p.count << " from " << p.At(i - 1)[0] << ","
                                     << p.At(i - 1)[2] << " to " << p.At(i)[0] << "," << p.At(i)[2];
    EXPECT_NEAR(p.distances[i], p.distances[i - 1] + stepLen, 1e-3f) << "point " << i;
    EXPECT_NEAR(p.At(i)[1], 2.f, 0.3f) << "point " << i;
    passedWallEnd |= p.At(i)[2] > 30.f;
  }
  EXPECT_TRUE(passedWallEnd);
  EXPECT_LE(DistXZ(p.At(p.count - 1), end), slop + 1e-3f);
  EXPECT_EQ(p.points[static_cast<std::size_t>(kNavMaxSmooth) * 3], -7.f);

  float length = 0;
  EXPECT_TRUE(NM_GetPathFindFollowDistance(m.query, start, end, kPick, step, slop, true, length));
  EXPECT_NEAR(length, p.distances[p.count - 1], 1e-3f);
  EXPECT_GT(length, 2 * std::hypot(10.f, 20.f));  // at least over the wall's end and back

  std::vector<float> points(static_cast<std::size_t>(p.count) * 3);
  std::int32_t n = p.count;
  EXPECT_TRUE(NM_GetPathFindFollowPoints(m.query, start, end, kPick, step, slop, true, points.data(), n));
  EXPECT_EQ(n, p.count);
  EXPECT_EQ(std::memcmp(points.data(), p.points.data(), points.size() * sizeof(float)), 0);
}

TEST(NavMeshPath, TooSmallACapacityFailsWithoutWritingPastIt) {
  Loaded m(Build(kWallMap));
  const float start[3] = {10, 2, 10}, end[3] = {30, 2, 10};
  const Path full = Recalc(m.query, start, end);
  ASSERT_TRUE(full.ok);
  for (const int capacity : {1, full.count - 1}) {
    const Path p = Recalc(m.query, start, end, 0.5f, 0.1f, capacity);
    EXPECT_FALSE(p.ok) << capacity;
    EXPECT_EQ(p.count, 0) << capacity;
    EXPECT_EQ(p.points[static_cast<std::size_t>(capacity) * 3], -7.f) << capacity;
    EXPECT_EQ(p.distances[static_cast<std::size_t>(capacity)], -7.f) << capacity;
  }
  EXPECT_TRUE(Recalc(m.query, start, end, 0.5f, 0.1f, full.count).ok);
}

TEST(NavMeshPath, BadArgumentsFail) {
  Loaded m(Build(kWallMap));
  const float start[3] = {10, 2, 10}, end[3] = {30, 2, 10}, off[3] = {-50, 2, 10};
  const float nan = std::nanf("");
  const float bad[3] = {nan, 2, 10};
  float length = -1;
  EXPECT_FALSE(NM_GetPathFindFollowDistance(m.query, start, off, kPick, 0.5f, 0.1f, true, length));
  EXPECT_EQ(length, 0.f);
  EXPECT_FALSE(NM_GetPathFindFollowDistance(m.query, bad, end, kPick, 0.5f, 0.1f, true, length));
  EXPECT_FALSE(NM_GetPathFindFollowDistance(m.query, start, end, kPick, 0.f, 0.1f, true, length));
  EXPECT_FALSE(NM_GetPathFindFollowDistance(m.query, start, end, kPick, -1.f, 0.1f, true, length));
}

TEST(NavMeshPath, UnreachableIslandEndsAtTheNearestReachablePoint) {
  Loaded m(Build(kIslandMap));
  const float start[3] = {5, 0, 5}, island[3] = {35, 0, 5};
  const Path p = Recalc(m.query, start, island);
  ASSERT_TRUE(p.ok);
  const float* last = p.At(p.count - 1);
  EXPECT_GT(DistXZ(last, island), 1.f);
  EXPECT_GT(last[0], 18.f);  // at the main ground's edge facing the island
  EXPECT_LT(last[0], 20.f);
}

TEST(NavMeshPath, AreaCostsMoveTheRouteOntoTheRoad) {
  Loaded m(Build(kRoadMap));
  const float start[3] = {5, 0, 2}, end[3] = {35, 0, 2};
  struct Case {
    const char* what;
    float ground, grass, road;
    bool viaRoad;
  };
  const Case cases[] = {
      {"all alike: straight across", 1, 1, 1, false},
      {"grass dear: round by road", 1, 20, 1, true},
      {"road dear: straight across", 1, 1, 20, false},
      // Costs below 1 count by their ratios alone: the search stays exact with them.
      {"the game's costs, road at 0.05: round by road", 1.5f, 0.8f, 0.05f, true},
      {"all at 0.05: straight across", 0.05f, 0.05f, 0.05f, false},
      {"grass at 0.5, road at 0.4: straight across", 1, 0.5f, 0.4f, false},
  };
  for (const auto& c : cases) {
    NM_SetAreaCost(m.query, SAMPLE_POLYAREA_GROUND, c.ground);
    NM_SetAreaCost(m.query, SAMPLE_POLYAREA_GRASS, c.grass);
    NM_SetAreaCost(m.query, SAMPLE_POLYAREA_ROAD, c.road);
    NM_SetAreaCost(m.query, SAMPLE_POLYAREA_WATER, 1);
    const Path p = Recalc(m.query, start, end);
    ASSERT_TRUE(p.ok) << c.what;
    float maxZ = 0;
    for (int i = 0; i < p.count; ++i) maxZ = std::max(maxZ, p.At(i)[2]);
    EXPECT_EQ(maxZ > 20.f, c.viaRoad) << c.what << ": max z " << maxZ;
  }
  // A second query on the same mesh keeps its own costs.
  const NavQueryHandle other = NM_CreateNavQuery(m.mesh, 8192);
  NM_SetAreaCost(other, SAMPLE_POLYAREA_GRASS, 1);
  NM_SetAreaCost(other, SAMPLE_POLYAREA_ROAD, 1);
  NM_SetAreaCost(m.query, SAMPLE_POLYAREA_GRASS, 20);
  NM_SetAreaCost(m.query, SAMPLE_POLYAREA_ROAD, 1);
  float viaOther = 0, viaFirst = 0;
  EXPECT_TRUE(NM_GetPathFindFollowDistance(other, start, end, kPick, 0.5f, 0.1f, true, viaOther));
  EXPECT_TRUE(NM_GetPathFindFollowDistance(m.query, start, end, kPick, 0.5f, 0.1f, true, viaFirst));
  EXPECT_LT(viaOther, 35.f);
  EXPECT_GT(viaFirst, 45.f);
  NM_ClearNavQuery(other);
}

TEST(NavMeshDebug, TrianglesPerAreaMatchTheBuild) {
  navbuild::NavMeshBuildResult built;
  Loaded m(Build(kRoadMap, &built));
  for (const std::int32_t area : {0, 1, 2, 3, 4, 5}) {
    std::int32_t vcount = -1, icount = -1;
    ASSERT_TRUE(NM_NavMeshGetVertexIndexCount(m.mesh, vcount, icount, area));
    EXPECT_EQ(icount, 3 * built.trianglesPerArea[static_cast<std::size_t>(area)]) << "area " << area;
    std::vector<float> verts(static_cast<std::size_t>(vcount) * 3);
    std::vector<std::int32_t> indices(static_cast<std::size_t>(icount));
    ASSERT_TRUE(NM_NavMeshFillVertexIndexBuffer(m.mesh, verts.data(), vcount, indices.data(), icount, area));
    for (const std::int32_t i : indices) ASSERT_TRUE(i >= 0 && i < vcount);
    if (icount > 0) {
      EXPECT_FALSE(NM_NavMeshFillVertexIndexBuffer(m.mesh, verts.data(), vcount, indices.data(), icount - 1, area));
    }
  }
  EXPECT_GT(built.trianglesPerArea[SAMPLE_POLYAREA_ROAD], 0);
  EXPECT_GT(built.trianglesPerArea[SAMPLE_POLYAREA_GRASS], 0);
  EXPECT_GT(built.trianglesPerArea[SAMPLE_POLYAREA_WATER], 0);
  EXPECT_EQ(built.trianglesPerArea[SAMPLE_POLYAREA_GROUND], 0);
  std::int32_t v = 0, i = 0;
  EXPECT_FALSE(NM_NavMeshGetVertexIndexCount(m.mesh + 1000, v, i, 0));
}

TEST(NavMeshBuild, BadDescriptionsAreRefusedWithAReason) {
  for (const char* bad : {"{", R"({"ground": []})", R"({"ground": [{"min": [0], "max": [1, 1]}]})",
                          R"({"ground": [{"min": [0, 0], "max": [9, 9]}], "areas": [{"kind": "lava", "min": [0, 0], "max": [1, 1]}]})",
                          R"({"ground": [{"min": [0, 0], "max": [0.5, 0.5]}]})"}) {
    navbuild::NavMeshBuildResult r;
    std::string error;
    EXPECT_FALSE(navbuild::BuildNavMesh(bad, r, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
