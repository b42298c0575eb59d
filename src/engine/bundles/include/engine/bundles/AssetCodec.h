// The payload forms of the asset kinds (see BundleFile.h): how the builder writes them and the
// facility turns them back into assets.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bundles/Asset.h"
#include "engine/bundles/BundleFile.h"

namespace engine {

class AssetCodec {
public:
    // The asset, or null with `error` set when the payload is malformed.
    static std::shared_ptr<Asset> Decode(const BundleEntry& entry, const std::string& payload, std::string& error);
    // The payload of a texture (for the builder and tests).
    static std::string EncodeTexture(uint32_t format, uint32_t width, uint32_t height, const std::string& pixels);
    // The payload of a texture written as JSON {"format": "RGBA32" | "RGB24" | "Alpha8", "width",
    // "height", "pixels": "<hex bytes>"}; nothing with `error` set when it is malformed.
    static std::optional<std::string> TexturePayloadFromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace engine
