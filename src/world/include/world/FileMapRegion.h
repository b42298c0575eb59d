// A region grid file read into memory: the map's square grid and, per region id, the set of cells
// the level designers painted. Tells in which region a world point lies. The file, little-endian:
//
//   offset 0  magic (4 bytes, any), 4 version (int32, any), 8 world width W (float32, along x),
//   12 world length L (float32, along z), 16 cell edge g (float32), 20 region count (int32),
//   24 records: region id (int32), cell count n (int32), n cell keys (uint32).
//
// The grid is centred on the origin: row r = floor((L/2 - z) / g), column c = floor((x + W/2) / g),
// key = c | (r << 16).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

namespace client {

struct SMapRegionHeader {
  char magic[4] = {};
  int32_t version = 0;
  float fWorldWid = 0.0f;
  float fWorldLen = 0.0f;
  float fGridSize = 0.0f;
  int32_t iNumRegion = 0;
};
static_assert(sizeof(SMapRegionHeader) == 24);

struct FileRegion {
  int32_t Id = 0;
  int32_t GridNum = 0;
  std::unordered_set<uint32_t> RegionGridSet;
};

class FileMapRegion {
 public:
  static constexpr int32_t VERSION = 1;

  // Replaces the content with the file's; false (with `error`) for a cut file, a record that
  // announces more keys than remain, two records of one id, or a cell edge that is not positive.
  // Regions of id 0 are left out with `skipId0`.
  bool ReadFromMemory(std::span<const uint8_t> filebuffer, bool skipId0, std::string& error);

  // The lowest id of the regions holding the point; 0 when none or nothing is loaded.
  int32_t InWhichLightRegion(float x, float z) const;
  bool IsInAnyRegion(float x, float z, int32_t& minRegionId) const;
  // For a cell key; `minRegionId` is the largest int32 when nothing holds it.
  bool IsPosInAnyRegion(uint32_t key, int32_t& minRegionId) const;
  void GetRowColByPosition(float x, float z, int32_t& row, int32_t& col) const;
  uint32_t ConvertPosition(float x, float z, int32_t& row, int32_t& col) const;
  // The four ground corners of a cell, into positions[offset .. offset + 3].
  void GetGridPositions(int32_t row, int32_t col, std::vector<glm::vec3>& positions, size_t offset) const;
  static bool CompareFileRegion(const FileRegion& a, const FileRegion& b) { return a.Id < b.Id; }

  // The bytes of a file for a map of width W, length L and cell edge g, the regions in the order
  // given and each region's keys ascending (the map builder writes files this way).
  static std::vector<uint8_t> Encode(float worldWid, float worldLen, float gridSize, const std::vector<FileRegion>& regions);

  const SMapRegionHeader& Header() const { return header_; }
  const std::map<int32_t, const FileRegion*>& RegionMap() const { return regionMap_; }
  const std::vector<FileRegion>& Regions() const { return regionOrderList_; }

 private:
  void Clear();

  SMapRegionHeader header_;
  std::vector<FileRegion> regionOrderList_;  // by id, ascending
  std::map<int32_t, const FileRegion*> regionMap_;
  float fInvGridSize_ = 0.0f;
  float fLeft_ = 0.0f;
  float fTop_ = 0.0f;
};

}  // namespace client
