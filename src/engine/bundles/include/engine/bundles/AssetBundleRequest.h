// An asynchronous load of one asset from an open bundle, done on a later frame.
#pragma once

#include <memory>

#include "engine/AsyncOperation.h"
#include "engine/bundles/Asset.h"

namespace engine {

class AssetBundleRequest : public AsyncOperation {
public:
    // The loaded asset once done; null while loading and when the bundle does not hold it.
    const std::shared_ptr<Asset>& GetAsset() const { return asset_; }

private:
    friend class AssetBundle;
    std::shared_ptr<Asset> asset_;
};

}  // namespace engine
