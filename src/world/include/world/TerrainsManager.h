// Prepares the scene's terrains when the scene is entered and then lowers their geometric detail,
// or hides their height field, with the camera's distance: three fixed levels instead of
// per-frame tuning.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/render/Terrain.h"
#include "world/SceneConfig.h"

namespace client {

struct CTerrainEntry {
  engine::Handle<engine::Terrain> TerrainComp;
  glm::vec3 Position{0.0f};
  float SizeH = 0.0f;
};

class TerrainsManager {
 public:
  static constexpr float HIGH_TERRAIN_DISTANCE = 200.0f;
  static constexpr float MIDD_TERRAIN_DISTANCE = 100.0f;

  void Init(const std::vector<TerrainLightmapInfo>& terrainConfig, float basemapDistance);
  void Update(const glm::vec3& camPos);
  void Clear();

  const std::vector<CTerrainEntry>& Entries() const { return _CurrentSceneTerrain; }

 private:
  std::vector<CTerrainEntry> _CurrentSceneTerrain;
};

}  // namespace client
