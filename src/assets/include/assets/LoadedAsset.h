// An entry of the asset bundle manager's cache of synchronous loads: the asset and the game time
// of its last use.
#pragma once

#include <memory>

#include "engine/bundles/Asset.h"

namespace client {

struct LoadedAsset {
  LoadedAsset(std::shared_ptr<engine::Asset> asset, float bornTime) : BornTime(bornTime), Asset(std::move(asset)) {}

  float BornTime;
  std::shared_ptr<engine::Asset> Asset;
};

}  // namespace client
