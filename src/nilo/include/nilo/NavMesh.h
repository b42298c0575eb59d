// The navigation entries of the nilo library: a map's mesh loaded from its file, path query
// objects on it, and the questions the movement code and the scripts ask of them.
//
// Handles are never reused; an unknown handle answers false, 0 or nothing. A query keeps its mesh
// alive, so clearing a mesh before its query never leaves the query on freed memory.
//
// The follow path: the polygons nearest the start and the end within the pick half-extents, a
// corridor search between them, then steps of at most `stepSize` along the straight path over the
// mesh surface (each point at the mesh height), ending once within `slop` of the end. When the end
// cannot be reached the path ends at the reachable point nearest it, never at the requested end.
// With `onlyXZ` the slop test and the path lengths use horizontal distances. A path that would need
// more points than the caller's capacity is a failure; nothing is written past the capacity.
//
// A query owns its scratch buffers, so no question allocates.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nilo {

using NavMeshHandle = std::uint64_t;
using NavQueryHandle = std::uint64_t;

// Points the follow path may hold at most, also the capacity the distance question uses.
inline constexpr std::int32_t kNavMaxSmooth = 4096;

NavMeshHandle NM_LoadNavMeshFromMemory(const void* bytes, std::int32_t numBytes);
// nMaxNodes: the search node limit, 1 .. 65535.
NavQueryHandle NM_CreateNavQuery(NavMeshHandle navMesh, std::int32_t nMaxNodes);
void NM_ClearNavQuery(NavQueryHandle navQuery);
void NM_ClearNavMesh(NavMeshHandle navMesh);

// Later path searches of the query weigh polygons of that ground kind by the cost. A new query
// starts with ground 1, water 10, road 1, door 1, grass 2 and jump 1.5. Costs below 1 are fine:
// only their ratios choose the route.
void NM_SetAreaCost(NavQueryHandle navQuery, std::int32_t areaId, float fCost);

bool NM_GetNearestValidPosition(NavQueryHandle navQuery, const float pos[3], const float ext[3], float nearest[3]);
bool NM_GetPosHeight(NavQueryHandle navQuery, const float pos[3], float fExtRadius, float fExtHeight, float& fHeight);

// vertNum: in, the capacity of pathPoints in points; out, the points written.
bool NM_GetPathFindFollowPoints(NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                                const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                                float* pathPoints, std::int32_t& vertNum);
bool NM_GetPathFindFollowDistance(NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                                  const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                                  float& fDistance);
// As the points question, with pathDistance[i] the path length from the first point to point i.
bool NM_RecalcPathFindFollow(NavQueryHandle navQuery, const float startpos[3], const float endpos[3],
                             const float polypickExt[3], float StepSize, float slop, bool bOnlyXZ,
                             float* pathPoints, float* pathDistance, std::int32_t& vertNum);

// The detail triangles of the polygons of one ground kind, for debug drawing: each polygon brings
// its own vertices, and the indices count from the first vertex of the whole answer.
bool NM_NavMeshGetVertexIndexCount(NavMeshHandle navMesh, std::int32_t& vcount, std::int32_t& icount,
                                   std::int32_t areaId);
// False, writing nothing, when vcount or icount is smaller than the geometry.
bool NM_NavMeshFillVertexIndexBuffer(NavMeshHandle navMesh, float* vertices, std::int32_t vcount,
                                     std::int32_t* indices, std::int32_t icount, std::int32_t areaId);

// How many meshes and queries exist (the diagnostics compare loads and clears).
std::size_t NM_LiveNavMeshCount();
std::size_t NM_LiveNavQueryCount();

}  // namespace nilo
