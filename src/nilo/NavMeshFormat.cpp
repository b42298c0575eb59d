/*
 * Reads and writes the navigation mesh file, and checks it before its tiles go to Detour.
 * ParseNavMeshFile takes the file header, then a size and a block of bytes per tile, and hands
 * each block to CheckNavMeshTile, which holds the tile's sections against its header and one
 * another. The first failure stops the work and leaves a message in error. Tiles are not copied:
 * the view points into the caller's bytes, which must outlive it.
 */
#include "nilo/NavMeshFormat.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace nilo {
namespace {

template <typename T>
T ReadAt(const std::uint8_t* p) {
  // Copied rather than cast, because a value in the file may lie at an address not aligned for its
  // type. The caller must have checked that the bytes are there.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Append(std::vector<std::uint8_t>& out, const T& v) {
  // Writes the value's bytes as they lie in memory, the counterpart of ReadAt, so both sides use
  // the machine's byte order.
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Detour squares coordinate differences and keeps the smallest below FLT_MAX; coordinates past a
// million metres would overflow that and leave it without a nearest edge.
bool Finite(float v) { return std::isfinite(v) && std::fabs(v) <= kNavMeshMaxCoordinate; }

// Where each section of a tile starts, from the tile header's counts (Detour's own layout).
struct TileLayout {
  // Byte offsets from the start of the tile; end is where the last section stops, and so the size
  // the tile must have.
  std::size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvNodes, offMeshCons, end;
};

// Adds up the section sizes in order: 4 vertices take 48 bytes, so the polygons start 48 after the
// vertices. The counts must have passed CountOk, as a negative one would turn into a huge size.
TileLayout LayoutOf(const dtMeshHeader& h) {
  TileLayout l{};
  std::size_t at = Align4(sizeof(dtMeshHeader));
  l.verts = at;
  at += Align4(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount));
  l.polys = at;
  at += Align4(sizeof(dtPoly) * static_cast<std::size_t>(h.polyCount));
  l.links = at;
  at += Align4(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount));
  l.detailMeshes = at;
  at += Align4(sizeof(dtPolyDetail) * static_cast<std::size_t>(h.detailMeshCount));
  l.detailVerts = at;
  at += Align4(sizeof(float) * 3 * static_cast<std::size_t>(h.detailVertCount));
  l.detailTris = at;
  at += Align4(4 * static_cast<std::size_t>(h.detailTriCount));
  l.bvNodes = at;
  at += Align4(sizeof(dtBVNode) * static_cast<std::size_t>(h.bvNodeCount));
  l.offMeshCons = at;
  at += Align4(sizeof(dtOffMeshConnection) * static_cast<std::size_t>(h.offMeshConCount));
  l.end = at;
  return l;
}

// Every count is capped well below what could overflow the layout sums.
constexpr std::int32_t kMaxTileCount = 1 << 24;

// The cap also keeps the loops over coordinates within 32 bits: 3 * 16777216 is 50331648.
bool CountOk(std::int32_t n) { return n >= 0 && n <= kMaxTileCount; }

}  // namespace

// Later checks lean on earlier ones: counts are bounded before the layout is computed, and the
// size is matched before any section is read. A new check that reads a section belongs after the
// size match.
bool CheckNavMeshTile(const std::uint8_t* data, std::size_t size, std::int32_t maxPolys, std::string& error) {
  if (size < sizeof(dtMeshHeader)) {
    error = "tile shorter than its header";
    return false;
  }
  const auto h = ReadAt<dtMeshHeader>(data);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    error = "tile is not Detour data of version " + std::to_string(DT_NAVMESH_VERSION);
    return false;
  }
  if (!CountOk(h.polyCount) || !CountOk(h.vertCount) || !CountOk(h.maxLinkCount) || !CountOk(h.detailMeshCount) ||
      !CountOk(h.detailVertCount) || !CountOk(h.detailTriCount) || !CountOk(h.bvNodeCount) ||
      !CountOk(h.offMeshConCount)) {
    error = "tile counts out of range";
    return false;
  }
  // Detour packs the polygon's index into a reference with bits sized from maxPolys; a larger
  // index would spill into the other fields.
  if (h.polyCount > maxPolys) {
    error = "tile has " + std::to_string(h.polyCount) + " polygons, the mesh allows " + std::to_string(maxPolys);
    return false;
  }
  // The base is checked against the polygon count before it is added to: a forged base near the
  // int limit would otherwise overflow the sum.
  if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.offMeshBase + h.offMeshConCount != h.polyCount ||
      h.detailMeshCount != h.offMeshBase || (h.bvNodeCount != 0 && h.bvNodeCount > 2 * h.polyCount)) {
    // Ground polygons come first, off-mesh ones last, and only ground ones have a detail mesh.
    // With 10 polygons and a base of 8 there must be 2 connections, 8 detail meshes and at most 20
    // tree nodes.
    error = "tile sections disagree";
    return false;
  }
  const TileLayout l = LayoutOf(h);
  // The match is exact, so from here on an index below a section's count lies inside the data.
  if (l.end != size) {
    error = "tile size " + std::to_string(size) + " does not match its counts (" + std::to_string(l.end) + ")";
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    // Equal bounds pass, so a flat tile is accepted.
    if (!Finite(h.bmin[i]) || !Finite(h.bmax[i]) || h.bmin[i] > h.bmax[i]) {
      error = "tile bounds invalid";
      return false;
    }
  }
  for (std::int32_t i = 0; i < h.vertCount * 3; ++i)
    if (!Finite(ReadAt<float>(data + l.verts + sizeof(float) * static_cast<std::size_t>(i)))) {
      error = "tile vertex not finite or too far out";
      return false;
    }
  for (std::int32_t i = 0; i < h.detailVertCount * 3; ++i)
    if (!Finite(ReadAt<float>(data + l.detailVerts + sizeof(float) * static_cast<std::size_t>(i)))) {
      error = "tile detail vertex not finite or too far out";
      return false;
    }
  for (std::int32_t ip = 0; ip < h.polyCount; ++ip) {
    const auto poly = ReadAt<dtPoly>(data + l.polys + sizeof(dtPoly) * static_cast<std::size_t>(ip));
    const bool offMesh = ip >= h.offMeshBase;
    if (offMesh != (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)) {
      error = "polygon " + std::to_string(ip) + " has the wrong type";
      return false;
    }
    // An off-mesh connection has exactly its 2 end points, a ground polygon 3 up to Detour's
    // limit. This also keeps the loop below inside the polygon's fixed arrays.
    const int minVerts = offMesh ? 2 : 3;
    if (poly.vertCount < minVerts || poly.vertCount > (offMesh ? 2 : DT_VERTS_PER_POLYGON)) {
      error = "polygon " + std::to_string(ip) + " has " + std::to_string(poly.vertCount) + " vertices";
      return false;
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) {
        error = "polygon " + std::to_string(ip) + " names a missing vertex";
        return false;
      }
      // Neighbours are numbered from 1, with 0 for none, so a value equal to the polygon count
      // names the last polygon. A value with DT_EXT_LINK set marks a tile border and holds no
      // polygon number.
      const unsigned nei = poly.neis[j];
      if (nei != 0 && (nei & DT_EXT_LINK) == 0 && nei > static_cast<unsigned>(h.polyCount)) {
        error = "polygon " + std::to_string(ip) + " names a missing neighbour";
        return false;
      }
    }
    // Off-mesh polygons have no detail mesh, so reading one at this index would run past that
    // section.
    if (offMesh) continue;
    const auto dm = ReadAt<dtPolyDetail>(data + l.detailMeshes + sizeof(dtPolyDetail) * static_cast<std::size_t>(ip));
    // Detour's nearest-point search needs at least one detail triangle under every polygon.
    if (dm.triCount == 0) {
      error = "polygon " + std::to_string(ip) + " has no detail triangle";
      return false;
    }
    // Summed in 64 bits: a base of 4294967295 plus 1 would wrap to 0 in 32 bits and pass.
    if (static_cast<std::uint64_t>(dm.vertBase) + dm.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
        static_cast<std::uint64_t>(dm.triBase) + dm.triCount > static_cast<std::uint64_t>(h.detailTriCount)) {
      error = "detail mesh of polygon " + std::to_string(ip) + " runs past the detail data";
      return false;
    }
    // Triangle corners number the polygon's own vertices first, then its detail vertices. With 4
    // and 3 of them, 0 to 3 are the polygon's, 4 to 6 the detail mesh's, and 7 is refused.
    const unsigned limit = static_cast<unsigned>(poly.vertCount) + dm.vertCount;
    // Detour's closest point off a polygon walks only the detail edges flagged as the polygon's
    // boundary and reads through the nearest one it found; with none flagged it reads a null edge.
    constexpr unsigned kAnyBoundaryEdge =
        DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    bool boundary = false;
    for (unsigned t = 0; t < dm.triCount; ++t) {
      const std::uint8_t* tri = data + l.detailTris + 4 * (static_cast<std::size_t>(dm.triBase) + t);
      if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit) {
        error = "detail triangle of polygon " + std::to_string(ip) + " names a missing vertex";
        return false;
      }
      // A triangle of three distinct corners always offers Detour's edge search an edge.
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) {
        error = "detail triangle of polygon " + std::to_string(ip) + " repeats a corner";
        return false;
      }
      // The fourth byte holds two flag bits per edge, and the mask picks the boundary bit of all
      // three. One such edge in any of the polygon's triangles is enough.
      boundary = boundary || (tri[3] & kAnyBoundaryEdge) != 0;
    }
    if (!boundary) {
      error = "detail mesh of polygon " + std::to_string(ip) + " has no boundary edge";
      return false;
    }
  }
  for (std::int32_t n = 0; n < h.bvNodeCount; ++n) {
    const auto node = ReadAt<dtBVNode>(data + l.bvNodes + sizeof(dtBVNode) * static_cast<std::size_t>(n));
    // A node with i at or above 0 is a leaf naming a polygon; a negative i tells how many nodes to
    // skip ahead. In a tree of 8 nodes, node 3 may hold -5, which lands on the end at 8, but not
    // -6. The difference is taken in 64 bits so that an extreme value cannot overflow it.
    const bool bad = node.i >= 0 ? node.i >= h.polyCount
                                 : node.i < -h.bvNodeCount || static_cast<std::int64_t>(n) - node.i > h.bvNodeCount;
    if (bad) {
      error = "bounding-volume node " + std::to_string(n) + " points outside the tile";
      return false;
    }
  }
  for (std::int32_t c = 0; c < h.offMeshConCount; ++c) {
    const auto con =
        ReadAt<dtOffMeshConnection>(data + l.offMeshCons + sizeof(dtOffMeshConnection) * static_cast<std::size_t>(c));
    // Connections and off-mesh polygons run in the same order: with a base of 8, connection 1 must
    // name polygon 9.
    if (con.poly != h.offMeshBase + c) {
      error = "off-mesh connection " + std::to_string(c) + " names the wrong polygon";
      return false;
    }
  }
  return true;
}

bool ParseNavMeshFile(const std::uint8_t* bytes, std::size_t size, NavMeshFileView& view, std::string& error) {
  // Cleared first, then filled as parsing goes on, so after a failure the view may hold some of
  // the tiles. Use it only when the answer is true.
  view = {};
  if (bytes == nullptr || size < kNavMeshHeaderSize) {
    error = "file shorter than its header (" + std::to_string(size) + " bytes)";
    return false;
  }
  if (std::memcmp(bytes, kNavMeshMagic, 4) != 0) {
    error = "not a navigation mesh";
    return false;
  }
  const auto version = ReadAt<std::uint32_t>(bytes + 4);
  if (version != kNavMeshVersion) {
    error = "unknown version " + std::to_string(version);
    return false;
  }
  NavMeshFileParams& p = view.params;
  // These offsets follow the order in which WriteNavMeshFile appends the fields: the origin at 8,
  // 12 and 16, the tile count at 36, ending at byte 40.
  for (int i = 0; i < 3; ++i) p.origin[i] = ReadAt<float>(bytes + 8 + 4 * i);
  p.tileWidth = ReadAt<float>(bytes + 20);
  p.tileHeight = ReadAt<float>(bytes + 24);
  p.maxTiles = ReadAt<std::int32_t>(bytes + 28);
  p.maxPolys = ReadAt<std::int32_t>(bytes + 32);
  const auto tileCount = ReadAt<std::int32_t>(bytes + 36);
  // Finiteness is tested as well as the minimum, because a NaN size compares false with the
  // minimum and would get through.
  if (!Finite(p.origin[0]) || !Finite(p.origin[1]) || !Finite(p.origin[2]) || !Finite(p.tileWidth) ||
      !Finite(p.tileHeight) || p.tileWidth < kNavMeshMinTileSize || p.tileHeight < kNavMeshMinTileSize) {
    error = "mesh origin or tile size invalid";
    return false;
  }
  // A tile count of 0 is valid; the file must then end right after its header.
  if (p.maxTiles < 1 || p.maxTiles > kNavMeshMaxTiles || p.maxPolys < 1 || p.maxPolys > kNavMeshMaxPolysPerTile ||
      tileCount < 0 || tileCount > p.maxTiles) {
    error = "mesh limits invalid";
    return false;
  }
  std::size_t at = kNavMeshHeaderSize;
  for (std::int32_t t = 0; t < tileCount; ++t) {
    // The subtraction cannot wrap: at starts no larger than size and grows only by lengths already
    // checked against the rest.
    if (size - at < 4) {
      error = "file cut before tile " + std::to_string(t);
      return false;
    }
    const auto tileSize = ReadAt<std::int32_t>(bytes + at);
    at += 4;
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (tileSize <= 0 || static_cast<std::size_t>(tileSize) > size - at) {
      error = "tile " + std::to_string(t) + " runs past the end of the file";
      return false;
    }
    std::string why;
    if (!CheckNavMeshTile(bytes + at, static_cast<std::size_t>(tileSize), p.maxPolys, why)) {
      error = "tile " + std::to_string(t) + ": " + why;
      return false;
    }
    view.tiles.push_back({bytes + at, static_cast<std::size_t>(tileSize)});
    at += static_cast<std::size_t>(tileSize);
  }
  // Leftover bytes are refused, so the tile count and the sizes must account for the whole file.
  if (at != size) {
    error = std::to_string(size - at) + " bytes after the last tile";
    return false;
  }
  return true;
}

// Does not check its input; tiles that CheckNavMeshTile would refuse are written all the same and
// fail on reading. Append uses the size of each value's type, so changing a field's type in
// NavMeshFileParams moves the later offsets that ParseNavMeshFile expects.
std::vector<std::uint8_t> WriteNavMeshFile(const NavMeshFileParams& params,
                                           const std::vector<std::vector<std::uint8_t>>& tiles) {
  std::vector<std::uint8_t> out(kNavMeshMagic, kNavMeshMagic + 4);
  Append(out, kNavMeshVersion);
  for (float v : params.origin) Append(out, v);
  Append(out, params.tileWidth);
  Append(out, params.tileHeight);
  Append(out, params.maxTiles);
  Append(out, params.maxPolys);
  Append(out, static_cast<std::int32_t>(tiles.size()));
  for (const auto& tile : tiles) {
    // The size goes in front of the tile without padding, so a tile may start at any address the
    // sizes before it lead to.
    Append(out, static_cast<std::int32_t>(tile.size()));
    out.insert(out.end(), tile.begin(), tile.end());
  }
  return out;
}

}  // namespace nilo
