#include "nilo/NavMesh.h"

#include "nilo/NavMeshFormat.h"
#include "nilo/Nilo.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace nilo {
namespace {

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The corridor and the per-step buffers of one query: sized once, reused by every question.
constexpr int kMaxPolys = 512;
constexpr int kMaxVisited = 16;
constexpr int kMaxSteerPoints = 3;

struct NavQuery {
  std::shared_ptr<dtNavMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  // The costs as the caller gave them; the filter holds them scaled (see ApplyAreaCosts).
  float areaCost[DT_MAX_AREAS];
  dtPolyRef corridor[kMaxPolys];
  dtPolyRef visited[kMaxVisited];
  float steerPath[kMaxSteerPoints * 3];
  unsigned char steerFlags[kMaxSteerPoints];
  dtPolyRef steerPolys[kMaxSteerPoints];
  float scratchPoints[kNavMaxSmooth * 3];
};

std::mutex gMutex;
std::uint64_t gNext = 1;
std::unordered_map<NavMeshHandle, std::shared_ptr<dtNavMesh>> gMeshes;
std::unordered_map<NavQueryHandle, std::unique_ptr<NavQuery>> gQueries;

void Log(const std::string& text) { NILO_LogString("NavMesh: " + text); }

NavQuery* FindQuery(NavQueryHandle h) {
  const auto it = gQueries.find(h);
  return it == gQueries.end() ? nullptr : it->second.get();
}

// Points and extents as far out as the mesh may reach: farther ones would overflow Detour's
// squared distances.
bool Finite3(const float v[3]) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || std::fabs(v[i]) > kNavMeshMaxCoordinate) return false;
  return true;
}

float Distance(const float a[3], const float b[3], bool onlyXZ) {
  const float dx = b[0] - a[0], dy = onlyXZ ? 0.f : b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Detour's search estimates the cost still to go as the straight distance, which holds only while
// no area costs less than 1 per metre; with cheaper areas (a road at 0.05) it stops exploring
// before it finds the cheapest route. Scaling every cost by one factor so the cheapest is 1 keeps
// the route choice the caller's costs ask for and keeps the search exact. The path lengths the
// questions answer are geometric, so the factor shows nowhere else.
void ApplyAreaCosts(NavQuery& q) {
  float cheapest = 0;
  for (int area = 0; area < DT_MAX_AREAS; ++area)
    if (q.areaCost[area] > 0 && (cheapest == 0 || q.areaCost[area] < cheapest)) cheapest = q.areaCost[area];
  const float scale = cheapest > 0 ? 1.0f / cheapest : 1.0f;
  for (int area = 0; area < DT_MAX_AREAS; ++area) q.filter.setAreaCost(area, q.areaCost[area] * scale);
}

// Detour answers the polygon nearest the point among those whose bounds touch the box, even when
// that polygon's nearest point lies outside the box; only a point within the extents counts.
bool NearestPoly(const NavQuery& q, const float pos[3], const float ext[3], dtPolyRef& ref, float pt[3]) {
  ref = 0;
  if (dtStatusFailed(q.query->findNearestPoly(pos, ext, &q.filter, &ref, pt)) || ref == 0) return false;
  constexpr float kSlack = 1e-4f;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(pt[i] - pos[i]) > ext[i] + kSlack) {
      ref = 0;
      return false;
    }
  return true;
}

// Within r horizontally and h vertically, or within r in space when heights count.
bool InRange(const float a[3], const float b[3], float r, float h, bool onlyXZ) {
  if (!onlyXZ) return Distance(a, b, false) < r;
  const float dx = b[0] - a[0], dz = b[2] - a[2];
  return dx * dx + dz * dz < r * r && std::fabs(b[1] - a[1]) < h;
}

// After a move along the surface, the corridor starts at the polygon the move ended on.
int FixupCorridor(dtPolyRef* path, int npath, int maxPath, const dtPolyRef* visited, int nvisited) {
  int furthestPath = -1, furthestVisited = -1;
  for (int i = npath - 1; i >= 0 && furthestPath < 0; --i)
    for (int j = nvisited - 1; j >= 0; --j)
      if (path[i] == visited[j]) {
        furthestPath = i;
        furthestVisited = j;
      }
  if (furthestPath < 0) return npath;
  const int req = nvisited - furthestVisited;
  const int orig = std::min(furthestPath + 1, npath);
  int size = std::max(0, npath - orig);
  if (req + size > maxPath) size = maxPath - req;
  if (size > 0) std::memmove(path + req, path + orig, static_cast<std::size_t>(size) * sizeof(dtPolyRef));
  for (int i = 0; i < req; ++i) path[i] = visited[(nvisited - 1) - i];
  return req + size;
}

// A move can slide past a corner into a polygon a few steps ahead; cut the loop that leaves.
int FixupShortcuts(dtPolyRef* path, int npath, const dtNavMeshQuery& query) {
  if (npath < 3) return npath;
  constexpr int kMaxNeis = 16;
  dtPolyRef neis[kMaxNeis];
  int nneis = 0;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(query.getAttachedNavMesh()->getTileAndPolyByRef(path[0], &tile, &poly))) return npath;
  for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
    const dtLink& link = tile->links[k];
    if (link.ref != 0 && nneis < kMaxNeis) neis[nneis++] = link.ref;
  }
  constexpr int kMaxLookAhead = 6;
  int cut = 0;
  for (int i = std::min(kMaxLookAhead, npath) - 1; i > 1 && cut == 0; --i)
    for (int j = 0; j < nneis; ++j)
      if (path[i] == neis[j]) {
        cut = i;
        break;
      }
  if (cut > 1) {
    const int offset = cut - 1;
    npath -= offset;
    for (int i = 1; i < npath; ++i) path[i] = path[i + offset];
  }
  return npath;
}

// The next corner of the straight path farther than `minDist` from `start`.
bool SteerTarget(NavQuery& q, const float start[3], const float end[3], float minDist, int npolys, float steerPos[3],
                 unsigned char& steerFlag, bool onlyXZ) {
  int nsteer = 0;
  q.query->findStraightPath(start, end, q.corridor, npolys, q.steerPath, q.steerFlags, q.steerPolys, &nsteer,
                            kMaxSteerPoints);
  int ns = 0;
  while (ns < nsteer) {
    if ((q.steerFlags[ns] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
        !InRange(&q.steerPath[ns * 3], start, minDist, 1000.f, onlyXZ))
      break;
    ++ns;
  }
  if (ns >= nsteer) return false;
  dtVcopy(steerPos, &q.steerPath[ns * 3]);
  steerPos[1] = start[1];
  steerFlag = q.steerFlags[ns];
  return true;
}

// The follow path into points (and distances when asked); false on any failure, including a path
// longer than `capacity` points.
bool FollowPath(NavQuery& q, const float start[3], const float end[3], const float ext[3], float stepSize, float slop,
                bool onlyXZ, float* points, float* distances, int capacity, int& count, float& total) {
  count = 0;
  total = 0;
  if (!Finite3(start) || !Finite3(end) || !Finite3(ext) || !(stepSize > 0) || !std::isfinite(stepSize) ||
      !(slop >= 0) || !std::isfinite(slop) || capacity < 1 || points == nullptr)
    return false;
  dtPolyRef startRef = 0, endRef = 0;
  float startNearest[3], endNearest[3];
  if (!NearestPoly(q, start, ext, startRef, startNearest) || !NearestPoly(q, end, ext, endRef, endNearest))
    return false;
  int npolys = 0;
  const dtStatus found = q.query->findPath(startRef, endRef, start, end, &q.filter, q.corridor, &npolys, kMaxPolys);
  if (dtStatusFailed(found) || npolys == 0) return false;

  float iterPos[3], targetPos[3];
  q.query->closestPointOnPoly(startRef, start, iterPos, nullptr);
  // A partial corridor ends on the reachable polygon nearest the end; aim at its nearest point.
  q.query->closestPointOnPoly(q.corridor[npolys - 1], end, targetPos, nullptr);

  auto append = [&](const float p[3]) {
    if (count >= capacity) return false;
    if (count > 0) total += Distance(&points[(count - 1) * 3], p, onlyXZ);
    dtVcopy(&points[count * 3], p);
    if (distances != nullptr) distances[count] = total;
    ++count;
    return true;
  };
  if (!append(iterPos)) return false;

  while (npolys > 0) {
    float steerPos[3];
    unsigned char steerFlag = 0;
    if (!SteerTarget(q, iterPos, targetPos, slop, npolys, steerPos, steerFlag, onlyXZ)) break;
    const bool endOfPath = (steerFlag & DT_STRAIGHTPATH_END) != 0;

    float delta[3];
    dtVsub(delta, steerPos, iterPos);
    const float len = std::sqrt(dtVdot(delta, delta));
    const float scale = endOfPath && len < stepSize ? 1.f : stepSize / len;
    float moveTarget[3];
    dtVmad(moveTarget, iterPos, delta, scale);

    float result[3];
    int nvisited = 0;
    q.query->moveAlongSurface(q.corridor[0], iterPos, moveTarget, &q.filter, result, q.visited, &nvisited,
                              kMaxVisited);
    npolys = FixupCorridor(q.corridor, npolys, kMaxPolys, q.visited, nvisited);
    npolys = FixupShortcuts(q.corridor, npolys, *q.query);
    float h = 0;
    if (dtStatusSucceed(q.query->getPolyHeight(q.corridor[0], result, &h))) result[1] = h;
    dtVcopy(iterPos, result);

    if (!append(iterPos)) return false;
    if (endOfPath && InRange(iterPos, steerPos, slop, 1.f, onlyXZ)) {
      // The path ends exactly on the target; the last step is the short remainder.
      return dtVdistSqr(iterPos, targetPos) < 1e-12f || append(targetPos);
    }
  }
  // The steer target can vanish only once the walk stands on the end.
  return true;
}

}  // namespace

NavMeshHandle NM_LoadNavMeshFromMemory(const void* bytes, std::int32_t numBytes) {
  if (bytes == nullptr || numBytes <= 0) {
    Log("no mesh bytes to load");
    return 0;
  }
  NavMeshFileView view;
  std::string error;
  if (!ParseNavMeshFile(static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(numBytes), view, error)) {
    Log("mesh refused: " + error);
    return 0;
  }
  std::shared_ptr<dtNavMesh> mesh(dtAllocNavMesh(), MeshDeleter{});
  if (!mesh) return 0;
  dtNavMeshParams params{};
  dtVcopy(params.orig, view.params.origin);
  params.tileWidth = view.params.tileWidth;
  params.tileHeight = view.params.tileHeight;
  params.maxTiles = view.params.maxTiles;
  params.maxPolys = view.params.maxPolys;
  if (dtStatusFailed(mesh->init(&params))) {
    Log("mesh refused: its limits do not fit a polygon reference");
    return 0;
  }
  for (std::size_t t = 0; t < view.tiles.size(); ++t) {
    const auto& tile = view.tiles[t];
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size), DT_ALLOC_PERM));
    if (copy == nullptr) return 0;
    std::memcpy(copy, tile.data, tile.size);
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(tile.size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      Log("mesh refused: tile " + std::to_string(t) + " overlaps another or does not fit");
      return 0;
    }
  }
  std::lock_guard lock(gMutex);
  const NavMeshHandle h = gNext++;
  gMeshes.emplace(h, std::move(mesh));
  return h;
}

NavQueryHandle NM_CreateNavQuery(NavMeshHandle navMesh, std::int32_t nMaxNodes) {
  if (nMaxNodes < 1 || nMaxNodes > 65535) return 0;
  std::lock_guard lock(gMutex);
  const auto it = gMeshes.find(navMesh);
  if (it == gMeshes.end()) return 0;
  auto q = std::make_unique<NavQuery>();
  q->mesh = it->second;
  q->query.reset(dtAllocNavMeshQuery());
  if (!q->query || dtStatusFailed(q->query->init(q->mesh.get(), nMaxNodes))) return 0;
  q->filter.setIncludeFlags(kNavPolyFlagWalk | kNavPolyFlagSwim);
  q->filter.setExcludeFlags(0);
  std::fill(std::begin(q->areaCost), std::end(q->areaCost), 1.0f);
  q->areaCost[SAMPLE_POLYAREA_WATER] = 10.0f;
  q->areaCost[SAMPLE_POLYAREA_GRASS] = 2.0f;
  q->areaCost[SAMPLE_POLYAREA_JUMP] = 1.5f;
  ApplyAreaCosts(*q);
  const NavQueryHandle h = gNext++;
  gQueries.emplace(h, std::move(q));
  return h;
}

void NM_ClearNavQuery(NavQueryHandle navQuery) {
  std::lock_guard lock(gMutex);
  gQueries.erase(navQuery);
}

void NM_ClearNavMesh(NavMeshHandle navMesh) {
  std::lock_guard lock(gMutex);
  gMeshes.erase(navMesh);
}

void NM_SetAreaCost(NavQueryHandle navQuery, std::int32_t areaId, float fCost) {
  std::lock_guard lock(gMutex);
  NavQuery* q = FindQuery(navQuery);
  // Detour's search needs costs of at least 0 to stay a shortest-path search.
  if (q == nullptr || areaId < 0 || areaId >= DT_MAX_AREAS || !std::isfinite(fCost) || fCost < 0) return;
  q->areaCost[areaId] = fCost;
  ApplyAreaCosts(*q);
}

bool NM_GetNearestValidPosition(NavQueryHandle navQuery, const float pos[3], const float ext[3], float nearest[3]) {
  std::lock_guard lock(gMutex);
  NavQuery* q = FindQuery(navQuery);
  if (q == nullptr || !Finite3(pos) || !Finite3(ext)) return false;
  dtPolyRef ref = 0;
  float pt[3];
  if (!NearestPoly(*q, pos, ext, ref, pt)) return false;
  dtVcopy(nearest, pt);
  return true;
}

bool NM_GetPosHeight(NavQueryHandle navQuery, const float pos[3], float fExtRadius, float fExtHeight, float& fHeight) {
  std::lock_guard lock(gMutex);
  NavQuery* q = FindQuery(navQuery);
  const float ext[3] = {fExtRadius, fExtHeight, fExtRadius};
  if (q == nullptr || !Finite3(pos) || !Finite3(ext)) return false;
  dtPolyRef ref = 0;
  float pt[3];
  if (!NearestPoly(*q, pos, ext, ref, pt)) return false;
  float h = pt[1];
  // Right at a polygon's edge the point may fall just outside it: its nearest point's height holds.
  if (dtStatusFailed(q->query->getPolyHeight(ref, pos, &h))) h = pt[1];
  fHeight = h;
  return true;
}

bool NM_GetPathFindFollowPoints(NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                                const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                                float* pathPoints, std::int32_t& vertNum) {
  std::lock_guard lock(gMutex);
  NavQuery* q = FindQuery(navQuery);
  int count = 0;
  float total = 0;
  const bool ok = q != nullptr && FollowPath(*q, startpos, endpos, polypickExt, StepSize, slop, bOnlyXZ, pathPoints,
                                             nullptr, vertNum, count, total);
  vertNum = ok ? count : 0;
  return ok;
}

bool NM_GetPathFindFollowDistance(NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                                  const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                                  float& fDistance) {
  std::lock_guard lock(gMutex);
  NavQuery* q = FindQuery(navQuery);
  int count = 0;
  float total = 0;
  const bool ok = q != nullptr && FollowPath(*q, startpos, endpos, polypickExt, StepSize, slop, bOnlyXZ,
                                             q->scratchPoints, nullptr, kNavMaxSmooth, count, total);
  fDistance = ok ? total : 0;
  return ok;
}

bool NM_RecalcPathFindFollow(NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                             const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                             float* pathPoints, float* pathDistance, std::int32_t& vertNum) {
  std::lock_guard lock(gMutex);
  NavQuery* q = FindQuery(navQuery);
  int count = 0;
  float total = 0;
  const bool ok = q != nullptr && pathDistance != nullptr &&
                  FollowPath(*q, startpos, endpos, polypickExt, StepSize, slop, bOnlyXZ, pathPoints, pathDistance,
                             vertNum, count, total);
  vertNum = ok ? count : 0;
  return ok;
}

namespace {

// Calls visit(tile, poly, detail) for every ground polygon of the kind.
template <typename Visit>
bool ForEachAreaPoly(NavMeshHandle navMesh, std::int32_t areaId, Visit visit) {
  const auto it = gMeshes.find(navMesh);
  if (it == gMeshes.end()) return false;
  const dtNavMesh& mesh = *it->second;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (tile == nullptr || tile->header == nullptr) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND || poly.getArea() != areaId) continue;
      visit(*tile, poly, tile->detailMeshes[p]);
    }
  }
  return true;
}

}  // namespace

bool NM_NavMeshGetVertexIndexCount(NavMeshHandle navMesh, std::int32_t& vcount, std::int32_t& icount,
                                   std::int32_t areaId) {
  std::lock_guard lock(gMutex);
  std::int64_t v = 0, i = 0;
  const bool ok = ForEachAreaPoly(navMesh, areaId, [&](const dtMeshTile&, const dtPoly& poly, const dtPolyDetail& dm) {
    v += poly.vertCount + dm.vertCount;
    i += 3 * dm.triCount;
  });
  vcount = ok ? static_cast<std::int32_t>(v) : 0;
  icount = ok ? static_cast<std::int32_t>(i) : 0;
  return ok;
}

bool NM_NavMeshFillVertexIndexBuffer(NavMeshHandle navMesh, float* vertices, std::int32_t vcount,
                                     std::int32_t* indices, std::int32_t icount, std::int32_t areaId) {
  std::lock_guard lock(gMutex);
  std::int64_t needV = 0, needI = 0;
  if (!ForEachAreaPoly(navMesh, areaId, [&](const dtMeshTile&, const dtPoly& poly, const dtPolyDetail& dm) {
        needV += poly.vertCount + dm.vertCount;
        needI += 3 * dm.triCount;
      }))
    return false;
  if (needV > vcount || needI > icount || (needV > 0 && vertices == nullptr) || (needI > 0 && indices == nullptr))
    return false;
  std::int32_t v = 0, i = 0;
  ForEachAreaPoly(navMesh, areaId, [&](const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& dm) {
    const std::int32_t base = v;
    for (int k = 0; k < poly.vertCount; ++k) dtVcopy(&vertices[3 * v++], &tile.verts[poly.verts[k] * 3]);
    for (int k = 0; k < dm.vertCount; ++k) dtVcopy(&vertices[3 * v++], &tile.detailVerts[(dm.vertBase + k) * 3]);
    for (int t = 0; t < dm.triCount; ++t) {
      const unsigned char* tri = &tile.detailTris[(dm.triBase + t) * 4];
      for (int c = 0; c < 3; ++c) indices[i++] = base + tri[c];
    }
  });
  return true;
}

std::size_t NM_LiveNavMeshCount() {
  std::lock_guard lock(gMutex);
  return gMeshes.size();
}

std::size_t NM_LiveNavQueryCount() {
  std::lock_guard lock(gMutex);
  return gQueries.size();
}

}  // namespace nilo
