// The kinds of asset a bundle carries, by their number in the bundle file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class AssetKind : uint8_t {
    Text = 1,
    Template = 2,
    Texture = 3,
    Material = 4,
    AnimationClip = 5,
    AudioClip = 6,
    Mesh = 7,
    Manifest = 8,
    Sprite = 9,
    Font = 10,
    LightMap = 12,
    Shader = 13,
    ShaderVariantCollection = 14,
    Data = 16,
    Cubemap = 17,
};

// "text", "template", "texture", "material", "animation", "audio", "mesh", "manifest", "sprite", "font",
// "lightmap", "shader", "shadervariants", "data", "cubemap".
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);

}  // namespace engine
