// The payload forms of the asset kinds (see BundleFile.h): how the builder writes them and the
// facility turns them back into assets.
#pragma once

#include <memory>
#include <string>

#include "engine/bundles/Asset.h"
#include "engine/bundles/BundleFile.h"

namespace engine {

class AssetCodec {
public:
    // The asset, or null with `error` set when the payload is malformed.
    static std::shared_ptr<Asset> Decode(const BundleEntry& entry, const std::string& payload, std::string& error);
    // The payload of a texture (for the builder and tests).
    static std::string EncodeTexture(uint32_t format, uint32_t width, uint32_t height, const std::string& pixels);
};

}  // namespace engine
