/*
 * Builds a single-tile Detour navigation mesh from a JSON ground description. ReadDescription
 * turns the text into triangles, solid boxes and area volumes; BuildNavMesh then takes them
 * through Recast's stages, from heightfield to compact heightfield, contours, polygon mesh and
 * detail mesh. The order matters because each stage reads the result of the one before: boxes go
 * in ahead of the filters, and areas are marked ahead of the regions. Detour packs the meshes into
 * tile data, which WriteNavMeshFile wraps into the file bytes.
 */
#include "NavMeshBuilder.h"

#include "nilo/NavMeshFormat.h"

#include <nlohmann/json.hpp>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace navbuild {
namespace {

using nlohmann::json;

// Flat arrays as Recast takes them: three floats per vertex, three vertex indices and one area per
// triangle. bounds also receives the obstacle corners, which belong to no triangle, so that the
// heightfield covers boxes rising above the ground.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<float> bounds;  // every point the heightfield must hold

  // Returns the index of the new vertex for AddTriangle; the first is 3 / 3 - 1 = 0.
  int AddVertex(float x, float y, float z) {
    verts.insert(verts.end(), {x, y, z});
    bounds.insert(bounds.end(), {x, y, z});
    return static_cast<int>(verts.size() / 3) - 1;
  }
  void AddTriangle(int a, int b, int c, unsigned char area) {
    tris.insert(tris.end(), {a, b, c});
    areas.push_back(area);
  }
};

// A solid box: its whole column is filled, so no ground inside it stays walkable.
struct Box {
  std::array<float, 3> min, max;
};

// The footprint is four corners of x, y, z. Their y stays 0 because the height range comes from
// ymin and ymax.
struct AreaVolume {
  unsigned char area;
  float verts[12];
  float ymin, ymax;
};

// Makes a Recast free function the deleter of a unique_ptr, so the early error returns of
// BuildNavMesh release what was allocated.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The fallback covers a missing key alone; a value that is not a number throws and ends in the
// "bad description" error.
float Number(const json& j, const char* key, float fallback) {
  return j.contains(key) ? j.at(key).get<float>() : fallback;
}

unsigned char AreaOf(const std::string& kind) {
  if (kind == "road") return nilo::SAMPLE_POLYAREA_ROAD;
  if (kind == "grass") return nilo::SAMPLE_POLYAREA_GRASS;
  if (kind == "water") return nilo::SAMPLE_POLYAREA_WATER;
  // Caught in BuildNavMesh, so a misspelt kind fails the build instead of becoming plain ground.
  throw std::invalid_argument("unknown area kind \"" + kind + "\"");
}

void ReadDescription(const json& d, Geometry& geo, std::vector<Box>& obstacles, std::vector<AreaVolume>& volumes) {
  for (const auto& g : d.value("ground", json::array())) {
    const auto mn = g.at("min").get<std::array<float, 2>>(), mx = g.at("max").get<std::array<float, 2>>();
    const float y = Number(g, "y", 0);
    const int a = geo.AddVertex(mn[0], y, mn[1]), b = geo.AddVertex(mn[0], y, mx[1]);
    const int c = geo.AddVertex(mx[0], y, mx[1]), e = geo.AddVertex(mx[0], y, mn[1]);
    // Two triangles sharing the diagonal from a to c cover the rectangle at the single height y.
    geo.AddTriangle(a, b, c, RC_WALKABLE_AREA);
    geo.AddTriangle(a, c, e, RC_WALKABLE_AREA);
  }
  for (const auto& o : d.value("obstacles", json::array())) {
    Box b{o.at("min").get<std::array<float, 3>>(), o.at("max").get<std::array<float, 3>>()};
    // The bits of i choose min or max per axis: i = 5 has bits 0 and 2 set and gives max x, min y,
    // max z.
    for (int i = 0; i < 8; ++i) geo.bounds.insert(geo.bounds.end(), {i & 1 ? b.max[0] : b.min[0], i & 2 ? b.max[1] : b.min[1], i & 4 ? b.max[2] : b.min[2]});
    obstacles.push_back(b);
  }
  for (const auto& a : d.value("areas", json::array())) {
    AreaVolume v{};
    v.area = AreaOf(a.at("kind").get<std::string>());
    const auto mn = a.at("min").get<std::array<float, 2>>(), mx = a.at("max").get<std::array<float, 2>>();
    // The default range suits ground near height 0. An area over ground at y 5 has to give its own
    // ymin and ymax to reach it.
    v.ymin = Number(a, "ymin", -1);
    v.ymax = Number(a, "ymax", 1);
    // The corners run around the rectangle, since the marking call expects the outline of a convex
    // polygon; a crossed order would not be one.
    const float xs[4] = {mn[0], mn[0], mx[0], mx[0]}, zs[4] = {mn[1], mx[1], mx[1], mn[1]};
    for (int i = 0; i < 4; ++i) {
      v.verts[i * 3] = xs[i];
      v.verts[i * 3 + 1] = 0;
      v.verts[i * 3 + 2] = zs[i];
    }
    volumes.push_back(v);
  }
}

}  // namespace

bool BuildNavMesh(const std::string& descriptionJson, NavMeshBuildResult& result, std::string& error) {
  // Clears what an earlier build left, which matters because trianglesPerArea is added to further
  // down.
  result = {};
  Geometry geo;
  std::vector<Box> obstacles;
  std::vector<AreaVolume> volumes;
  rcConfig cfg{};
  float agentHeight = 0, agentRadius = 0, agentClimb = 0;
  try {
    const json d = json::parse(descriptionJson);
    ReadDescription(d, geo, obstacles, volumes);
    cfg.cs = Number(d, "cellSize", 0.3f);
    cfg.ch = Number(d, "cellHeight", 0.2f);
    agentHeight = Number(d, "agentHeight", 2.0f);
    agentRadius = Number(d, "agentRadius", 0.4f);
    agentClimb = Number(d, "agentMaxClimb", 0.9f);
    cfg.walkableSlopeAngle = Number(d, "agentMaxSlope", 45.0f);
  } catch (const std::exception& e) {
    error = std::string("bad description: ") + e.what();
    return false;
  }
  // The negated comparisons reject NaN as well. A radius of 0 is allowed and means no erosion
  // margin.
  if (geo.tris.empty() || !(cfg.cs > 0) || !(cfg.ch > 0) || !(agentHeight > 0) || !(agentRadius >= 0)) {
    error = "bad description: no ground or a non-positive size";
    return false;
  }
  // Recast wants whole cells. Height and radius round up and climb rounds down, so the agent is
  // never treated as smaller or more able than described. With the defaults, height is 2.0 / 0.2 =
  // 10, climb 0.9 / 0.2 = 4.5 becomes 4, and radius 0.4 / 0.3 = 1.33 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes count cells, not metres: 64 and 400 here, so the ground they stand for shrinks
  // with the cell size.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = 1.0f * cfg.ch;
  rcCalcBounds(geo.bounds.data(), static_cast<int>(geo.bounds.size() / 3), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied as long long because two int sizes could overflow. The limit is 67108864 columns, a
  // square of 8192 cells a side, or about 2457 metres at the default cell size.
  if (static_cast<long long>(cfg.width) * cfg.height > 64LL * 1024 * 1024) {
    error = "the ground is too large for one tile at this cell size";
    return false;
  }

  rcContext ctx(false);
  HeightfieldPtr hf(rcAllocHeightfield());
  CompactPtr chf(rcAllocCompactHeightfield());
  ContourPtr cset(rcAllocContourSet());
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  const int nv = static_cast<int>(geo.verts.size() / 3), nt = static_cast<int>(geo.areas.size());
  // The chain stops at the first failure, so the null checks run before any pointer is
  // dereferenced, and every later step tests ok.
  bool ok = hf && chf && cset && pmesh && dmesh &&
            rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
            rcRasterizeTriangles(&ctx, geo.verts.data(), nv, geo.tris.data(), geo.areas.data(), nt, *hf,
                                 cfg.walkableClimb);
  for (const auto& b : obstacles) {
    const auto cell = [&](float v, int axis, int limit) {
      // Clamped because a box edge on the upper bound gives an index equal to limit, one past the
      // last cell. With a lower bound of 0 and cells of 0.3, v = 1.0 falls in cell 3.
      return std::clamp(static_cast<int>(std::floor((v - cfg.bmin[axis]) / cfg.cs)), 0, limit - 1);
    };
    const auto level = [&](float y) {
      return static_cast<unsigned short>(
          std::clamp(static_cast<int>(std::floor((y - cfg.bmin[1]) / cfg.ch)), 0, static_cast<int>(RC_SPAN_MAX_HEIGHT)));
    };
    // Both ends are inclusive, so a cell that a box merely touches is filled too. The + 1 on the
    // top keeps a box whose bottom and top fall in the same level one level thick.
    for (int z = cell(b.min[2], 2, cfg.height); ok && z <= cell(b.max[2], 2, cfg.height); ++z)
      for (int x = cell(b.min[0], 0, cfg.width); ok && x <= cell(b.max[0], 0, cfg.width); ++x)
        ok = rcAddSpan(&ctx, *hf, x, z, level(b.min[1]), static_cast<unsigned short>(level(b.max[1]) + 1), RC_NULL_AREA,
                       cfg.walkableClimb);
  }
  if (ok) {
    // This filter can make spans walkable, so it runs before the two that take walkability away;
    // in the other order it could bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
  }
  // Marking changes spans that are still walkable, so an area cannot restore ground lost to an
  // obstacle or the erosion. Where volumes overlap, the later one wins.
  for (const auto& v : volumes)
    if (ok) rcMarkConvexPolyArea(&ctx, v.verts, 4, v.ymin, v.ymax, v.area, *chf);
  ok = ok && rcBuildDistanceField(&ctx, *chf) &&
       rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
       rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
       rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
       rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  if (!ok) {
    error = "the mesh build failed";
    return false;
  }
  // The stages can succeed and still leave no polygons, for instance on a strip narrower than
  // twice the agent's radius. Testing here gives a clearer message than Detour's refusal.
  if (pmesh->npolys == 0) {
    error = "no walkable ground is left once the obstacles and the agent's radius are taken off";
    return false;
  }
  std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh->npolys));
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Ground outside every volume still carries Recast's own walkable value. It is replaced first
    // because the flag and the triangle count below use the final area.
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = nilo::SAMPLE_POLYAREA_GROUND;
    flags[i] = pmesh->areas[i] == nilo::SAMPLE_POLYAREA_WATER ? nilo::kNavPolyFlagSwim : nilo::kNavPolyFlagWalk;
    // Each polygon has four entries in the detail meshes, and the fourth is its triangle count.
    result.trianglesPerArea[pmesh->areas[i]] += static_cast<std::int32_t>(dmesh->meshes[i * 4 + 3]);
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = flags.data();
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the cell counts in cfg. The mesh vertices stay in
  // cells, which Detour scales with cs and ch.
  params.walkableHeight = agentHeight;
  params.walkableRadius = agentRadius;
  params.walkableClimb = agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour refused the polygon mesh";
    return false;
  }
  // The tile is copied into a vector first, since the buffer belongs to Detour's allocator and
  // must be released with dtFree.
  std::vector<std::vector<std::uint8_t>> tiles{{data, data + size}};
  dtFree(data);
  nilo::NavMeshFileParams fileParams;
  rcVcopy(fileParams.origin, pmesh->bmin);
  // At least one cell wide, so the tile size cannot be zero.
  fileParams.tileWidth = std::max(pmesh->bmax[0] - pmesh->bmin[0], cfg.cs);
  fileParams.tileHeight = std::max(pmesh->bmax[2] - pmesh->bmin[2], cfg.cs);
  // The whole ground is one tile, so the polygon limit is exactly the number of polygons in it.
  fileParams.maxTiles = 1;
  fileParams.maxPolys = pmesh->npolys;
  result.file = nilo::WriteNavMeshFile(fileParams, tiles);
  result.polygons = pmesh->npolys;
  return true;
}

}  // namespace navbuild
