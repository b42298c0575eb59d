/*
 * Translates between AssetKind values and their text names through one table, searched front to
 * back in both directions. A kind missing from the table reads as "unknown", while a name missing
 * from it, "unknown" included, gives no kind. BundleFile::Open relies on the first of these to
 * refuse a bundle holding an unlisted kind.
 */
#include "engine/bundles/AssetKind.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<AssetKind, std::string_view>, 15> kKindNames{{
    {AssetKind::Text, "text"},
    {AssetKind::Template, "template"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Material, "material"},
    {AssetKind::AnimationClip, "animation"},
    {AssetKind::AudioClip, "audio"},
    {AssetKind::Mesh, "mesh"},
    {AssetKind::Manifest, "manifest"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::Font, "font"},
    {AssetKind::LightMap, "lightmap"},
    {AssetKind::Shader, "shader"},
    {AssetKind::ShaderVariantCollection, "shadervariants"},
    {AssetKind::Data, "data"},
    {AssetKind::Cubemap, "cubemap"},
}};

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) return name;
    }
    return "unknown";
}

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
    for (const auto& [k, n] : kKindNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace engine
