// Mesh files of arbitrary bytes: the loader either refuses them or gives a mesh whose every
// question stays inside the mesh's memory (the sanitizers watch).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "nilo/NavMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Keeps inputs to 1 MiB, which also makes the cast to int32_t exact.
  if (size > (1u << 20)) return 0;
  const nilo::NavMeshHandle mesh = nilo::NM_LoadNavMeshFromMemory(data, static_cast<std::int32_t>(size));
  if (mesh == 0) return 0;
  for (std::int32_t area = 0; area < 6; ++area) {
    std::int32_t vcount = 0, icount = 0;
    // Once a mesh has loaded, counting and filling must succeed for these area numbers; a refusal
    // is treated as a bug and traps.
    if (!nilo::NM_NavMeshGetVertexIndexCount(mesh, vcount, icount, area)) __builtin_trap();
    std::vector<float> verts(static_cast<std::size_t>(vcount) * 3);
    std::vector<std::int32_t> indices(static_cast<std::size_t>(icount));
    if (!nilo::NM_NavMeshFillVertexIndexBuffer(mesh, verts.data(), vcount, indices.data(), icount, area))
      __builtin_trap();
    // An index outside the vertex list would send a caller past its own buffer.
    for (const std::int32_t i : indices)
      if (i < 0 || i >= vcount) __builtin_trap();
  }
  const nilo::NavQueryHandle query = nilo::NM_CreateNavQuery(mesh, 8192);
  const float ext[3] = {50, 512, 50};
  float nearest[3], height = 0, length = 0;
  // Results are ignored, as only memory errors matter here. With at = 20 the path runs from (20,
  // 0, 20) to (-20, 0, 10).
  for (const float at : {-20.f, 0.f, 5.f, 20.f, 100.f}) {
    const float pos[3] = {at, 0, at}, end[3] = {-at, 0, at * 0.5f};
    nilo::NM_GetNearestValidPosition(query, pos, ext, nearest);
    nilo::NM_GetPosHeight(query, pos, 0.01f, 1024, height);
    nilo::NM_GetPathFindFollowDistance(query, pos, end, ext, 0.5f, 0.1f, true, length);
  }
  // The query was created from the mesh, so it is cleared first.
  nilo::NM_ClearNavQuery(query);
  nilo::NM_ClearNavMesh(mesh);
  return 0;
}
