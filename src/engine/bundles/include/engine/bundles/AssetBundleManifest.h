// The dependency list of a whole build of bundles, carried as the asset "AssetBundleManifest" in the
// bundle named after the platform: for every bundle, every bundle it needs (direct and indirect).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bundles/Asset.h"

namespace engine {

class AssetBundleManifest final : public Asset {
public:
    using Entry = std::pair<std::string, std::vector<std::string>>;

    AssetBundleManifest(std::string name, std::vector<Entry> bundles)
        : Asset(std::move(name)), bundles_(std::move(bundles)) {}
    AssetKind Kind() const override { return AssetKind::Manifest; }

    // Every bundle of the build, in the build's order.
    std::vector<std::string> GetAllAssetBundles() const;
    // Every bundle `bundleName` needs; empty for one it does not know.
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;

private:
    std::vector<Entry> bundles_;
};

}  // namespace engine
