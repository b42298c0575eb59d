/*
 * Sets up the scene's terrains and then switches their heightmap drawing and detail by camera
 * distance. Init must run first, as it builds the list that Update walks; Clear destroys the
 * listed terrains, while another Init just forgets them.
 */
#include "world/TerrainsManager.h"

#include "core/Util.h"
#include "engine/Transform.h"

namespace client {

void TerrainsManager::Init(const std::vector<TerrainLightmapInfo>& terrainConfig, float basemapDistance) {
  _CurrentSceneTerrain.clear();
  for (const TerrainLightmapInfo& info : terrainConfig) {
    engine::Terrain* terrain = info._Terrain.Get();
    if (terrain == nullptr) continue;
    terrain->SetDetailObjectDensity(40.0f);
    if (!terrain->HasTerrainData()) continue;
    terrain->SetDrawTreesAndFoliage(false);
    terrain->SetHeightmapPixelError(HIGH_TERRAIN_DISTANCE);
    terrain->SetBasemapDistance(basemapDistance);
    terrain->SetCastShadows(false);
    const glm::vec3 size = terrain->Size();
    // Position and size are taken once, so a terrain moved later is still judged by its old place.
    // A 200 by 400 terrain gets SizeH 300.
    _CurrentSceneTerrain.push_back({terrain, terrain->GetTransform().Position(), (size.x + size.z) * 0.5f});
  }
}

void TerrainsManager::Update(const glm::vec3& camPos) {
  for (const CTerrainEntry& entry : _CurrentSceneTerrain) {
    engine::Terrain* terrain = entry.TerrainComp.Get();
    if (terrain == nullptr) continue;
    // With SizeH 300 and a distance of 350, e is 50; close to or over the terrain it is negative,
    // which selects the finest setting.
    const float e = Util::DistanceH(entry.Position, camPos) - entry.SizeH;
    if (e > HIGH_TERRAIN_DISTANCE) {
      terrain->SetDrawHeightmap(false);
      terrain->SetHeightmapPixelError(200.0f);
    } else {
      terrain->SetDrawHeightmap(true);
      terrain->SetHeightmapPixelError(e > MIDD_TERRAIN_DISTANCE ? 120.0f : 50.0f);
    }
  }
}

void TerrainsManager::Clear() {
  for (const CTerrainEntry& entry : _CurrentSceneTerrain) {
    if (engine::Terrain* terrain = entry.TerrainComp.Get()) engine::Object::Destroy(terrain);
  }
  _CurrentSceneTerrain.clear();
}

}  // namespace client
