// mapbuilder <map description .json> <output folder>
#include <iostream>

#include "MapBuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mapbuilder <map description .json> <output folder>\n";
    return 2;
  }
  std::string error;
  const auto written = mapbuilder::Build(argv[1], argv[2], error);
  if (!written) {
    std::cerr << "mapbuilder: " << error << "\n";
    return 1;
  }
  for (const auto& path : *written) std::cout << "mapbuilder: " << path.string() << "\n";
  return 0;
}
