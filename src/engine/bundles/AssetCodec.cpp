#include "engine/bundles/AssetCodec.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/bundles/AnimationClip.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/AudioClip.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/TextAsset.h"
#include "engine/bundles/Texture2D.h"

namespace engine {
namespace {

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::shared_ptr<Asset> DecodeTexture(const BundleEntry& entry, const std::string& payload, std::string& error) {
    if (payload.size() < 12) {
        error = "texture " + entry.name + " has no header";
        return nullptr;
    }
    const auto format = static_cast<TextureFormat>(U32At(payload, 0));
    const uint32_t width = U32At(payload, 4);
    const uint32_t height = U32At(payload, 8);
    const int bpp = BytesPerPixel(format);
    if (bpp == 0) {
        error = "texture " + entry.name + " has an unknown format";
        return nullptr;
    }
    if (width > 16384 || height > 16384 ||
        payload.size() - 12 != static_cast<uint64_t>(width) * height * static_cast<uint64_t>(bpp)) {
        error = "texture " + entry.name + " has a size that does not match its pixels";
        return nullptr;
    }
    std::vector<uint8_t> pixels(payload.begin() + 12, payload.end());
    return std::make_shared<Texture2D>(entry.name, format, static_cast<int>(width), static_cast<int>(height),
                                       std::move(pixels));
}

std::shared_ptr<Asset> DecodeJsonKind(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    switch (entry.kind) {
        case AssetKind::Material:
            return Material::FromJson(entry.name, json, error);
        case AssetKind::AnimationClip:
            return std::make_shared<AnimationClip>(entry.name, json.at("length").get<float>(),
                                                   json.value("loop", false));
        case AssetKind::AudioClip:
            return std::make_shared<AudioClip>(entry.name, json.at("length").get<float>());
        case AssetKind::Mesh: {
            std::vector<glm::vec3> vertices;
            for (const auto& v : json.at("vertices")) {
                vertices.emplace_back(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>());
            }
            const nlohmann::json& list = json.at("triangles");
            if (!list.is_array() || list.size() % 3 != 0) {
                error = "mesh " + entry.name + " has a triangle list that is not a multiple of three";
                return nullptr;
            }
            std::vector<uint32_t> triangles;
            triangles.reserve(list.size());
            for (const nlohmann::json& index : list) {
                // Checked as the number it is: converting an out-of-range one first is undefined.
                const bool whole = index.is_number_unsigned() ||
                                   (index.is_number_float() && std::floor(index.get<double>()) == index.get<double>());
                const double value = whole ? index.get<double>() : -1.0;
                if (!whole || value < 0.0 || value >= static_cast<double>(vertices.size())) {
                    error = "mesh " + entry.name + " names a vertex it does not have";
                    return nullptr;
                }
                triangles.push_back(static_cast<uint32_t>(value));
            }
            return std::make_shared<Mesh>(entry.name, std::move(vertices), std::move(triangles));
        }
        case AssetKind::Manifest: {
            std::vector<AssetBundleManifest::Entry> bundles;
            for (const auto& b : json.at("bundles")) {
                bundles.emplace_back(b.at("name").get<std::string>(),
                                     b.value("dependencies", std::vector<std::string>{}));
            }
            return std::make_shared<AssetBundleManifest>(entry.name, std::move(bundles));
        }
        default:
            error = "asset " + entry.name + " is not a JSON kind";
            return nullptr;
    }
}

}  // namespace

std::shared_ptr<Asset> AssetCodec::Decode(const BundleEntry& entry, const std::string& payload, std::string& error) {
    switch (entry.kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(entry.name, payload);
        case AssetKind::Template: {
            std::optional<ObjectTemplate> parsed = ObjectTemplate::Parse(payload, error);
            if (!parsed) return nullptr;
            return std::make_shared<TemplateAsset>(entry.name, std::move(*parsed));
        }
        case AssetKind::Texture:
            return DecodeTexture(entry, payload, error);
        default:
            break;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(payload);
        return DecodeJsonKind(entry, json, error);
    } catch (const std::exception& e) {
        error = "asset " + entry.name + " is malformed: " + e.what();
        return nullptr;
    }
}

std::string AssetCodec::EncodeTexture(uint32_t format, uint32_t width, uint32_t height, const std::string& pixels) {
    std::string out;
    for (const uint32_t v : {format, width, height}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out + pixels;
}

}  // namespace engine
