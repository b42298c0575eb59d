// Builds a map's region grid files from a readable description:
//
//   { "name": "SampleField", "width": 600, "length": 600, "cellSize": 10,
//     "lightregion": [ { "id": 1, "rects": [[-300, -300, 0, 300]] }, { "id": 2, "cells": [[0, 31]] } ],
//     "blockregion": [ ... ] }
//
// A rectangle [xMin, zMin, xMax, zMax] (world metres) takes every cell whose centre lies inside it;
// "cells" lists [row, column] pairs. Each present list becomes "<name>.lightregion" or
// "<name>.blockregion" in the output folder, in the format FileMapRegion reads. A "navmesh" object
// (the ground description of NavMeshBuilder.h) becomes "<name>.navmesh", and a "footstep" object
//   { "min": [x, z], "step": 2, "countX": 100, "countZ": 100, "default": 0,
//     "areas": [ { "id": 3, "rect": [xMin, zMin, xMax, zMax] } ] }
// becomes "<name>.footstepregion", each cell taking the id of the last rectangle holding it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mapbuilder {

// The files written; nothing written and `error` set when the description is malformed (a cell
// outside the grid, an id twice, a size that is not positive).
std::optional<std::vector<std::filesystem::path>> Build(const std::filesystem::path& description,
                                                         const std::filesystem::path& output, std::string& error);

}  // namespace mapbuilder
