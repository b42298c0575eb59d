// The walking costs of one navigation area (ground, grass, road) and the shortest distance at which
// they apply, as the game tuning file gives them per area name.
#pragma once

namespace client {

struct CAreaCost {
  float NavMeshGroundCost = 1.5f;
  float NavMeshGrassCost = 0.8f;
  float NavMeshRoadCost = 0.05f;
  float MinDistance = 5.0f;

  bool operator==(const CAreaCost&) const = default;
};

}  // namespace client
