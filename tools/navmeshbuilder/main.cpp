// navmeshbuilder: writes a map's navigation-mesh file from its ground description.
//   navmeshbuilder <description.json> <out.navmesh>
#include "NavMeshBuilder.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: navmeshbuilder <description.json> <out.navmesh>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "navmeshbuilder: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  navbuild::NavMeshBuildResult result;
  std::string error;
  if (!navbuild::BuildNavMesh(description, result, error)) {
    std::cerr << "navmeshbuilder: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(result.file.data()), static_cast<std::streamsize>(result.file.size()));
  if (!out) {
    std::cerr << "navmeshbuilder: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << argv[2] << ": " << result.polygons << " polygons\n";
  return 0;
}
