// Builds a map's navigation-mesh file from a small description of its ground: flat walkable
// rectangles, solid boxes that block walking, and area volumes that give the ground under them a
// kind (road, grass, water). The tools make the sample's and the tests' meshes with it.
//
// The description is JSON:
//   { "cellSize": 0.3, "cellHeight": 0.2,                       (optional, these defaults)
//     "agentHeight": 2.0, "agentRadius": 0.4, "agentMaxClimb": 0.9, "agentMaxSlope": 45,
//     "ground":    [ { "min": [x, z], "max": [x, z], "y": 0 } ],
//     "obstacles": [ { "min": [x, y, z], "max": [x, y, z] } ],
//     "areas":     [ { "kind": "road" | "grass" | "water", "min": [x, z], "max": [x, z],
//                      "ymin": -1, "ymax": 1 } ] }
// A later area volume wins where two overlap.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace navbuild {

struct NavMeshBuildResult {
  std::vector<std::uint8_t> file;              // the mesh file, as the client loads it
  std::array<std::int32_t, 6> trianglesPerArea{};  // detail triangles of each ground kind
  std::int32_t polygons = 0;
};

// False with the reason in `error` for a description that cannot be read or yields no mesh.
bool BuildNavMesh(const std::string& descriptionJson, NavMeshBuildResult& result, std::string& error);

}  // namespace navbuild
