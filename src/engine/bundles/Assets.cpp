// The small asset types' out-of-line parts: keeping an asset, texture formats, the manifest's lists.
#include "engine/bundles/Asset.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/Texture2D.h"

namespace engine {

// Gives null for a null pointer, for an Object that is not an Asset and for a dead one; lock also
// gives null when no shared_ptr owns the asset.
std::shared_ptr<Asset> Asset::Keep(Object* object) {
    auto* asset = dynamic_cast<Asset*>(object);
    if (asset == nullptr || !asset->IsAlive()) return nullptr;
    return asset->weak_from_this().lock();
}

// Zero stands for every format not listed, so test for it before dividing by the result.
int BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return 1;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32: return 4;
        default: break;
    }
    return 0;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(bundles_.size());
    for (const auto& [name, dependencies] : bundles_) names.push_back(name);
    return names;
}

// An unknown bundle and one without dependencies both give an empty list.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
    for (const auto& [name, dependencies] : bundles_) {
        if (name == bundleName) return dependencies;
    }
    return {};
}

}  // namespace engine
