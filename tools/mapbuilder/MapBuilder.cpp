/*
 * Turns one JSON map description into binary region, navmesh and footstep files. Build parses the
 * description, passes each section that is present to its reader or to BuildNavMesh, and collects
 * the encoded bytes in memory. The output folder is touched after every section has succeeded.
 * Readers report rule violations through error and a false result, while missing keys and wrong
 * types arrive as exceptions that Build turns into error as well.
 */
#include "MapBuilder.h"

#include "NavMeshBuilder.h"

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "world/FileMapRegion.h"
#include "world/FootstepFile.h"

namespace mapbuilder {
namespace {

// Sizes are in world metres, with the map centred on the origin. Counts round up, so a length of
// 605 with cells of 10 gives 61 rows, the last reaching past the map's edge. Build checks that the
// sizes are positive before these are used.
struct Grid {
  float width, length, cell;
  int32_t rows() const { return static_cast<int32_t>(std::ceil(length / cell)); }
  int32_t columns() const { return static_cast<int32_t>(std::ceil(width / cell)); }
};

// Regions are appended to out in the order of the list. One with neither rects nor cells is kept
// with a GridNum of 0.
bool ReadRegions(const nlohmann::json& list, const Grid& grid, std::vector<client::FileRegion>& out, std::string& error) {
  std::set<int32_t> ids;
  for (const auto& entry : list) {
    client::FileRegion region;
    region.Id = entry.at("id").get<int32_t>();
    if (!ids.insert(region.Id).second) {
      error = "region " + std::to_string(region.Id) + " appears twice";
      return false;
    }
    for (const auto& rect : entry.value("rects", nlohmann::json::array())) {
      const float x0 = rect.at(0).get<float>(), z0 = rect.at(1).get<float>();
      const float x1 = rect.at(2).get<float>(), z1 = rect.at(3).get<float>();
      for (int32_t r = 0; r < grid.rows(); ++r) {
        for (int32_t c = 0; c < grid.columns(); ++c) {
          // Column 0 lies at the lowest x and row 0 at the highest z. With a 600 by 600 map and
          // cells of 10, the centre of row 0, column 0 is x -295, z 295.
          const float x = (static_cast<float>(c) + 0.5f) * grid.cell - grid.width * 0.5f;
          const float z = grid.length * 0.5f - (static_cast<float>(r) + 0.5f) * grid.cell;
          // The upper bounds are exclusive, so a centre on the edge shared by two rectangles
          // belongs to one of them. On that map [-300, -300, 0, 300] takes columns 0 to 29 of all
          // 60 rows, 1800 cells.
          if (x >= x0 && x < x1 && z >= z0 && z < z1) {
            // A cell's key has the column in the low 16 bits and the row in the high 16: row 2,
            // column 3 is 0x20003. Build limits both counts to 0xFFFF so that neither half
            // overflows.
            region.RegionGridSet.insert(static_cast<uint32_t>(c) | (static_cast<uint32_t>(r) << 16));
          }
        }
      }
    }
    for (const auto& cell : entry.value("cells", nlohmann::json::array())) {
      const int32_t r = cell.at(0).get<int32_t>(), c = cell.at(1).get<int32_t>();
      // Must come before the packing below, where a negative or too large index would become the
      // key of a different cell.
      if (r < 0 || c < 0 || r >= grid.rows() || c >= grid.columns()) {
        error = "region " + std::to_string(region.Id) + ": cell [" + std::to_string(r) + ", " + std::to_string(c) +
                "] is outside the grid";
        return false;
      }
      region.RegionGridSet.insert(static_cast<uint32_t>(c) | (static_cast<uint32_t>(r) << 16));
    }
    // Taken from the filled set, after both rects and cells have gone in.
    region.GridNum = static_cast<int32_t>(region.RegionGridSet.size());
    out.push_back(std::move(region));
  }
  return true;
}

// The footstep grid: every cell takes the ground id of the last rectangle holding its centre.
bool ReadFootsteps(const nlohmann::json& j, std::vector<uint8_t>& file, std::string& error) {
  const auto origin = j.at("min").get<std::array<float, 2>>();
  const float step = j.at("step").get<float>();
  const int32_t countX = j.at("countX").get<int32_t>(), countZ = j.at("countZ").get<int32_t>();
  // Written as !(step > 0) so that NaN fails too. The product is taken in 64 bits because two
  // valid 32-bit counts can overflow, and the limit is 2^28 cells, one byte each.
  if (!(step > 0) || countX < 1 || countZ < 1 || static_cast<int64_t>(countX) * countZ > (int64_t{1} << 28)) {
    error = "the step or the cell counts are not usable";
    return false;
  }
  std::vector<uint8_t> cells(static_cast<size_t>(countX) * static_cast<size_t>(countZ),
                             j.value("default", uint8_t{client::FootstepFile::kNoGround}));
  // Areas are applied in list order, so a later one overwrites an earlier one where they overlap.
  // Cells outside every area keep the default.
  for (const auto& area : j.value("areas", nlohmann::json::array())) {
    const auto id = area.at("id").get<uint8_t>();
    const auto r = area.at("rect").get<std::array<float, 4>>();
    for (int32_t z = 0; z < countZ; ++z) {
      for (int32_t x = 0; x < countX; ++x) {
        // A point belongs to the cell its offset rounds up to, so cell i spans ((i - 1) step, i step].
        const float cx = origin[0] + (static_cast<float>(x) - 0.5f) * step;
        // With min 0 and step 2, cell 1 spans (0, 2] and is tested at 1, while cell 0 is tested at
        // -1.
        const float cz = origin[1] + (static_cast<float>(z) - 0.5f) * step;
        if (cx >= r[0] && cx < r[2] && cz >= r[1] && cz < r[3]) cells[static_cast<size_t>(z) * countX + x] = id;
      }
    }
  }
  // The far corner follows from the counts: min 0, step 2 and 100 cells put it at 200.
  file = client::FootstepFile::Encode(origin[0], origin[1], origin[0] + static_cast<float>(countX) * step,
                                      origin[1] + static_cast<float>(countZ) * step, countX, countZ, step, cells);
  return true;
}

}  // namespace

std::optional<std::vector<std::filesystem::path>> Build(const std::filesystem::path& description,
                                                         const std::filesystem::path& output, std::string& error) {
  std::ifstream in(description);
  if (!in) {
    error = description.string() + " cannot be read";
    return std::nullopt;
  }
  // Paths and contents are held back until the whole description has been accepted, so a mistake
  // in the last section leaves no earlier file behind.
  std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> files;
  try {
    const nlohmann::json json = nlohmann::json::parse(in);
    const std::string name = json.at("name").get<std::string>();
    const Grid grid{json.at("width").get<float>(), json.at("length").get<float>(), json.at("cellSize").get<float>()};
    // The negated test also rejects NaN sizes. The name becomes part of the output path, so a
    // separator in it could place files in another folder.
    if (!(grid.width > 0 && grid.length > 0 && grid.cell > 0) || grid.rows() > 0xFFFF || grid.columns() > 0xFFFF ||
        name.empty() || name.find_first_of("/\\") != std::string::npos) {
      error = description.string() + ": the name, the sizes or the cell count is not usable";
      return std::nullopt;
    }
    // The kind serves as both the JSON key and the file extension. A key that is absent produces
    // no file, but an empty list still does.
    for (const char* kind : {"lightregion", "blockregion"}) {
      if (!json.contains(kind)) continue;
      std::vector<client::FileRegion> regions;
      if (!ReadRegions(json.at(kind), grid, regions, error)) {
        error = description.string() + ": " + kind + ": " + error;
        return std::nullopt;
      }
      files.emplace_back(output / (name + "." + kind), client::FileMapRegion::Encode(grid.width, grid.length, grid.cell, regions));
    }
    if (json.contains("navmesh")) {
      navbuild::NavMeshBuildResult mesh;
      // BuildNavMesh takes text, so the section is serialised again and parsed there.
      if (!navbuild::BuildNavMesh(json.at("navmesh").dump(), mesh, error)) {
        error = description.string() + ": navmesh: " + error;
        return std::nullopt;
      }
      files.emplace_back(output / (name + ".navmesh"), std::move(mesh.file));
    }
    if (json.contains("footstep")) {
      // Holds the encoded file and hides the region Grid of the same name inside this block.
      std::vector<uint8_t> grid;
      if (!ReadFootsteps(json.at("footstep"), grid, error)) {
        error = description.string() + ": footstep: " + error;
        return std::nullopt;
      }
      files.emplace_back(output / (name + ".footstepregion"), std::move(grid));
    }
  } catch (const std::exception& e) {
    error = description.string() + ": " + e.what();
    return std::nullopt;
  }
  std::filesystem::create_directories(output);
  std::vector<std::filesystem::path> written;
  for (const auto& [path, bytes] : files) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since writing to a failed stream leaves it
    // failed. Files written earlier in the loop stay on disk.
    if (!out) {
      error = path.string() + " cannot be written";
      return std::nullopt;
    }
    written.push_back(path);
  }
  return written;
}

}  // namespace mapbuilder
