// The navigation-mesh file of a map, as the map tools write it and the client loads it.
//
// All numbers are little-endian; there is no padding between fields.
//
// | Offset | Size | Field       | Meaning                                                        |
// |--------|------|-------------|----------------------------------------------------------------|
// | 0      | 4    | magic       | "NVMF"                                                         |
// | 4      | 4    | version     | uint32, 1                                                      |
// | 8      | 12   | origin      | 3 floats: the world corner of tile (0, 0)                      |
// | 20     | 4    | tileWidth   | float, >= 0.01: the x size of one tile                         |
// | 24     | 4    | tileHeight  | float, >= 0.01: the z size of one tile                         |
// | 28     | 4    | maxTiles    | int32, 1 .. 4096: tiles the mesh can hold                      |
// | 32     | 4    | maxPolys    | int32, 1 .. 2^20: polygons one tile can hold                   |
// | 36     | 4    | tileCount   | int32, 0 .. maxTiles: tiles that follow                        |
// | 40     |      | tiles       | per tile: int32 size, then that many bytes of Detour tile data |
//
// A tile's data is Detour's own tile layout (its header with Detour's magic and version, then
// vertices, polygons, links, detail meshes, detail vertices, detail triangles, bounding-volume
// nodes and off-mesh connections, each section padded to 4 bytes). Detour trusts the counts in a
// tile header, so the loader checks every section against the tile's size and every index inside
// the tile against the counts before Detour sees the tile; every ground polygon has at least one
// detail triangle of three distinct corners, and no coordinate lies more than 10^6 from the world origin. The file must end
// with its last tile.
//
// The polygon areas are the ground kinds of `NavPolyArea`; the map tools give walkable polygons
// the flag 1 and water polygons the flag 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nilo {

inline constexpr char kNavMeshMagic[4] = {'N', 'V', 'M', 'F'};
inline constexpr std::uint32_t kNavMeshVersion = 1;
inline constexpr std::size_t kNavMeshHeaderSize = 40;
inline constexpr std::int32_t kNavMeshMaxTiles = 4096;
inline constexpr std::int32_t kNavMeshMaxPolysPerTile = 1 << 20;
inline constexpr float kNavMeshMaxCoordinate = 1e6f;
inline constexpr float kNavMeshMinTileSize = 0.01f;

// The ground kinds of mesh polygons, shared with the game's scripts and cost tables.
enum NavPolyArea : std::uint8_t {
  SAMPLE_POLYAREA_GROUND = 0,
  SAMPLE_POLYAREA_WATER = 1,
  SAMPLE_POLYAREA_ROAD = 2,
  SAMPLE_POLYAREA_DOOR = 3,
  SAMPLE_POLYAREA_GRASS = 4,
  SAMPLE_POLYAREA_JUMP = 5,
};

inline constexpr std::uint16_t kNavPolyFlagWalk = 1;
inline constexpr std::uint16_t kNavPolyFlagSwim = 2;

struct NavMeshFileParams {
  float origin[3] = {0, 0, 0};
  float tileWidth = 0;
  float tileHeight = 0;
  std::int32_t maxTiles = 1;
  std::int32_t maxPolys = 1;
};

// One tile of the file, still in Detour's layout.
struct NavMeshFileTile {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

struct NavMeshFileView {
  NavMeshFileParams params;
  std::vector<NavMeshFileTile> tiles;  // point into the bytes the view was parsed from
};

// Splits a file into its parameters and tiles, checking every size and index; false with the
// reason in `error` for a cut, forged or foreign file.
bool ParseNavMeshFile(const std::uint8_t* bytes, std::size_t size, NavMeshFileView& view, std::string& error);

// Checks one tile of Detour data against its own counts (the part of the parse that a tool can
// also use before writing a tile).
bool CheckNavMeshTile(const std::uint8_t* data, std::size_t size, std::int32_t maxPolys, std::string& error);

// The file holding the given tiles (each a Detour tile as dtCreateNavMeshData makes it).
std::vector<std::uint8_t> WriteNavMeshFile(const NavMeshFileParams& params,
                                           const std::vector<std::vector<std::uint8_t>>& tiles);

}  // namespace nilo
