// The record of one bundle that the asset bundle manager has registered: its name and the open
// bundle (none when its file failed to open). Records come from an object pool.
#pragma once

#include <memory>
#include <string>

#include "core/PooledObject.h"
#include "engine/bundles/AssetBundle.h"

namespace client {

class LoadedAssetBundle : public PooledObject {
 public:
  void Set(std::shared_ptr<engine::AssetBundle> bundle, std::string name) {
    Bundle = std::move(bundle);
    BundleName = std::move(name);
  }
  void OnResetState() override {
    Bundle.reset();
    BundleName.clear();
  }

  std::string BundleName;
  std::shared_ptr<engine::AssetBundle> Bundle;
};

}  // namespace client
