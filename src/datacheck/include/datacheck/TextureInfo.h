// The texture and terrain rows of the resource reports: filled by the scene, character and
// effect checks, read by the report writers.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace client {

// The engine's texture format code; ARGB32 is what a texture reports before it is read.
inline constexpr int32_t kTextureFormatARGB32 = 5;

// One texture used by one object of one object template.
struct CDetailTextureInfo {
  std::string prefabName;
  std::string goName;
  std::string textureName;
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = kTextureFormatARGB32;
};

// One distinct texture, wherever it is used.
struct CSimpleTextureInfo {
  std::string textureName;
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = kTextureFormatARGB32;
};

// One terrain of a scene; `terrainSize` holds the size along x and along z.
struct CDetailTerrainInfo {
  std::string terrainName;
  glm::vec2 terrainSize{0.0f};
  int32_t terrainBaseTexResolution = 0;
  int32_t terrainAlphaTexResolution = 0;
};

}  // namespace client
