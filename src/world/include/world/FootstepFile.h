// The footstep grid of a map: a ground type for every cell of a regular grid over the map's ground
// plane, so a creature's footfall can sound like the ground under it. The path-finding service
// loads the current map's grid and answers the footstep handlers' questions from it.
//
// The file, little-endian: min x, min z, max x, max z (float32; the max values are kept but not
// used), count x, count z (int32, at least 1), step (float32, > 0: the cell edge), then count z
// rows of count x bytes, one row per z index from 0, one byte per x index from 0. A byte is a
// ground type id; 255 means none. Bytes after the last row are ignored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

class FootstepFile {
 public:
  static constexpr std::size_t kHeaderSize = 28;
  static constexpr std::uint8_t kNoGround = 255;

  // The 1024 x 1024 cell array is made once and reused by every map that fits it.
  FootstepFile();

  // No grid; every cell of the current capacity 255.
  void Clear();
  // The file of that name under <ResPath>/Maps/. An empty name leaves no grid and answers true; a
  // missing file, a name reaching outside the maps folder or a bad file leave no grid and answer
  // false, logged.
  bool Load(const std::string& strFileRegionPath);
  bool LoadFromMemory(std::span<const std::uint8_t> filebuffer);

  // The ground type at a world point; points outside the grid take the nearest edge cell. False
  // without a grid.
  bool FootstepID(float x, float z, std::uint8_t& footstep_id) const;
  bool FootstepID(const glm::vec3& pos, std::uint8_t& footstep_id) const { return FootstepID(pos.x, pos.z, footstep_id); }
  bool FootstepID(const glm::vec2& pos, std::uint8_t& footstep_id) const { return FootstepID(pos.x, pos.y, footstep_id); }

  bool IsInited() const { return _IsInited; }
  std::int32_t MaxSizeX() const { return MaxSizeX_; }
  std::int32_t MaxSizeZ() const { return MaxSizeZ_; }

  // A grid's file bytes (the map tools write grids this way).
  static std::vector<std::uint8_t> Encode(float minX, float minZ, float maxX, float maxZ, std::int32_t countX,
                                          std::int32_t countZ, float step, std::span<const std::uint8_t> cells);

 private:
  std::uint8_t& Cell(std::int32_t x, std::int32_t z) {
    return _footstepData[static_cast<std::size_t>(x) * static_cast<std::size_t>(MaxSizeZ_) + static_cast<std::size_t>(z)];
  }

  bool _IsInited = false;
  float _min_x = 0, _min_z = 0, _max_x = 0, _max_z = 0;
  std::int32_t _count_x = 0, _count_z = 0;
  float _step_trace = 0;
  std::int32_t MaxSizeX_ = 1024, MaxSizeZ_ = 1024;
  std::vector<std::uint8_t> _footstepData;  // [x, z], x major
};

}  // namespace client
