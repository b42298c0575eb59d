/*
 * Turns the payload of a bundle entry into an asset object. Decode chooses the path by the entry's
 * kind: text, templates and textures are read directly, and the rest is parsed as JSON and handed
 * to DecodeJsonKind. A decoder refuses a value by returning null with a message in `error`, while
 * a missing or mistyped JSON key throws, which Decode catches around its JSON path. EncodeTexture
 * and TexturePayloadFromJson build the binary texture layout that DecodeTexture reads, so both
 * sides have to change together.
 */
#include "engine/bundles/AssetCodec.h"

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/bundles/AnimationClip.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/AudioClip.h"
#include "engine/bundles/DataAsset.h"
#include "engine/bundles/LightMapAsset.h"
#include "engine/bundles/Font.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Shader.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/Sprite.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/TextAsset.h"
#include "engine/bundles/Texture2D.h"
#include "engine/bundles/Cubemap.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Reads a little-endian value by starting at the highest byte and shifting it up: the bytes 00 01
// 00 00 give 256. The caller must make sure that four bytes exist from `at` on.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be negative as a char and
    // would set the upper bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::shared_ptr<Asset> DecodeTexture(const BundleEntry& entry, const std::string& payload, std::string& error) {
    // The header is 12 bytes, three 32-bit values holding format, width and height, with the
    // pixels right behind it.
    if (payload.size() < 12) {
        error = "texture " + entry.name + " has no header";
        return nullptr;
    }
    const auto format = static_cast<TextureFormat>(U32At(payload, 0));
    const uint32_t width = U32At(payload, 4);
    const uint32_t height = U32At(payload, 8);
    const int bpp = BytesPerPixel(format);
    // The cast above accepts any number, so a pixel size of 0 is what marks a format as unknown.
    if (bpp == 0) {
        error = "texture " + entry.name + " has an unknown format";
        return nullptr;
    }
    // The sides are limited first and the product is taken in 64 bits, so it cannot wrap. A 4 by 2
    // texture at 4 bytes per pixel needs 32 bytes of pixels, a payload of 44. A side of 0 passes
    // when no pixels follow.
    if (width > 16384 || height > 16384 ||
        payload.size() - 12 != static_cast<uint64_t>(width) * height * static_cast<uint64_t>(bpp)) {
        error = "texture " + entry.name + " has a size that does not match its pixels";
        return nullptr;
    }
    std::vector<uint8_t> pixels(payload.begin() + 12, payload.end());
    return std::make_shared<Texture2D>(entry.name, format, static_cast<int>(width), static_cast<int>(height),
                                       std::move(pixels));
}

// A texture written inline as JSON, as the lightmap asset carries its slots.
std::shared_ptr<Texture2D> TextureFromJson(const std::string& name, const nlohmann::json& json, std::string& error) {
    const std::optional<std::string> payload = AssetCodec::TexturePayloadFromJson(json, error);
    if (!payload) {
        error = "texture " + name + ": " + error;
        return nullptr;
    }
    // DecodeTexture uses just the name of the entry; the other values fill the struct. Going
    // through it gives inline textures the same size check as packed ones.
    const BundleEntry entry{name, AssetKind::Texture, 0, payload->size(), 0};
    // DecodeTexture creates nothing but a Texture2D, so the static cast holds, and a null result
    // stays null.
    return std::static_pointer_cast<Texture2D>(DecodeTexture(entry, *payload, error));
}

std::shared_ptr<Asset> DecodeLightMap(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    // Index 0 is far and 1 is near, here, in `keys` and in the constructor call at the end; the
    // three orders must agree.
    std::vector<std::shared_ptr<Texture2D>> lists[2];
    const char* keys[2] = {"far", "near"};
    for (int k = 0; k < 2; ++k) {
        const nlohmann::json& list = json.at(keys[k]);
        if (!list.is_array()) {
            error = "lightmap " + entry.name + ": \"" + keys[k] + "\" is not a list";
            return nullptr;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].is_null()) {
                // An empty slot is kept as null so that later textures keep their index. In [null,
                // t] the texture stays at 1 and its name ends in "far1" or "near1".
                lists[k].push_back(nullptr);
                continue;
            }
            auto texture = TextureFromJson(entry.name + "/" + keys[k] + std::to_string(i), list[i], error);
            if (!texture) return nullptr;
            lists[k].push_back(std::move(texture));
        }
    }
    return std::make_shared<LightMapAsset>(entry.name, std::move(lists[0]), std::move(lists[1]));
}

// Reads an optional array of exactly `count` numbers. A missing key is a success that leaves the
// defaults in `out`. On false, `out` may be partly overwritten, as [1, "a"] stores the 1 before it
// fails, so the caller must discard it.
bool Floats(const nlohmann::json& json, const char* key, float* out, size_t count) {
    if (!json.contains(key)) return true;
    const auto& v = json.at(key);
    if (!v.is_array() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// {"texture": {"name", "format", "width", "height", "pixels" (hex, optional)}, "rect": [x, y, w, h],
//  "pivot": [x, y], "border": [l, b, r, t], "padding": [l, b, r, t], "pixelsPerUnit": n}
std::shared_ptr<Asset> DecodeSprite(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    const auto& t = json.at("texture");
    const int width = t.at("width").get<int>();
    const int height = t.at("height").get<int>();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "sprite " + entry.name + " has a texture size outside 1..16384";
        return nullptr;
    }
    const std::string formatName = t.value("format", std::string("RGBA32"));
    // A name other than the first two is read as RGBA32, which is also the default when "format"
    // is left out.
    const TextureFormat format = formatName == "Alpha8" ? TextureFormat::Alpha8
                                 : formatName == "RGB24" ? TextureFormat::RGB24
                                                         : TextureFormat::RGBA32;
    std::vector<uint8_t> pixels;
    const std::string hex = t.value("pixels", std::string());
    // Without pixels the texture still gets its format and size, but its pixel list stays empty.
    if (!hex.empty()) {
        const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel(format));
        // Two digits make one byte, so a 2 by 1 image at 1 byte per pixel needs 4 digits. The
        // digits are checked up front because stoul would also take a sign or leading blanks, and
        // throws when it finds no number.
        if (hex.size() != expected * 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            error = "sprite " + entry.name + " has texture pixels that do not match its size";
            return nullptr;
        }
        for (size_t i = 0; i < expected; ++i) pixels.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i * 2, 2), nullptr, 16)));
    }
    auto texture = std::make_shared<Texture2D>(t.value("name", entry.name), format, width, height, std::move(pixels));
    // The defaults are the whole texture, a centred pivot, and no border or padding; Floats
    // replaces those that the JSON gives.
    float rect[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    float pivot[2] = {0.5f, 0.5f};
    float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float padding[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!Floats(json, "rect", rect, 4) || !Floats(json, "pivot", pivot, 2) || !Floats(json, "border", border, 4) ||
        !Floats(json, "padding", padding, 4)) {
        error = "sprite " + entry.name + " has a rect, pivot, border or padding of the wrong shape";
        return nullptr;
    }
    // The rect may touch the texture's edges but not cross them: in a texture 64 wide, x 32 with
    // width 32 passes and width 33 is refused.
    if (rect[0] < 0.0f || rect[1] < 0.0f || rect[2] <= 0.0f || rect[3] <= 0.0f || rect[0] + rect[2] > static_cast<float>(width) ||
        rect[1] + rect[3] > static_cast<float>(height)) {
        error = "sprite " + entry.name + " has a rect outside its texture";
        return nullptr;
    }
    // The order is left, bottom, right, top, so 0 and 2 share the width and 1 and 3 the height. A
    // rect 10 wide takes a left of 4 with a right of 6, but not of 7.
    if (border[0] < 0.0f || border[1] < 0.0f || border[2] < 0.0f || border[3] < 0.0f || border[0] + border[2] > rect[2] ||
        border[1] + border[3] > rect[3]) {
        error = "sprite " + entry.name + " has a border wider than its rect";
        return nullptr;
    }
    const float ppu = json.value("pixelsPerUnit", 100.0f);
    if (!(ppu > 0.0f)) {
        error = "sprite " + entry.name + " has pixels per unit of 0 or less";
        return nullptr;
    }
    return std::make_shared<Sprite>(entry.name, std::move(texture), SpriteRect{rect[0], rect[1], rect[2], rect[3]},
                                    glm::vec2(pivot[0], pivot[1]), glm::vec4(border[0], border[1], border[2], border[3]),
                                    glm::vec4(padding[0], padding[1], padding[2], padding[3]), ppu);
}

// {"lineHeight": ems, "fontSize": px, "ranges": [{"first": cp, "last": cp, "advance": ems}, ...]}
std::shared_ptr<Asset> DecodeFont(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    std::vector<FontRange> ranges;
    // A missing "ranges" gives a font without ranges, not an error.
    for (const auto& r : json.value("ranges", nlohmann::json::array())) {
        // Read wider than char32_t so that a negative or too large code point reaches the test
        // below instead of wrapping in the conversion.
        const long long first = r.at("first").get<long long>();
        const long long last = r.at("last").get<long long>();
        const float advance = r.at("advance").get<float>();
        // Both ends are inclusive, so first == last is a range of one character. 0x10FFFF is the
        // last Unicode code point.
        if (first < 0 || last < first || last > 0x10FFFF || !(advance >= 0.0f) || advance > 16.0f) {
            error = "font " + entry.name + " has a range outside 0..10FFFF, reversed, or with an advance outside 0..16 em";
            return nullptr;
        }
        ranges.push_back({static_cast<char32_t>(first), static_cast<char32_t>(last), advance});
    }
    const float lineHeight = json.value("lineHeight", 1.2f);
    if (!(lineHeight > 0.0f)) {
        error = "font " + entry.name + " has a line height of 0 or less";
        return nullptr;
    }
    return std::make_shared<Font>(entry.name, std::move(ranges), lineHeight, json.value("fontSize", 14));
}

// {"length": s, "loop": bool, "events": [{"time": s, "functionName": "ftMale", "stringParameter": "Hit"}, ...]};
// "stringParameter" may be left out.
std::shared_ptr<Asset> DecodeAnimationClip(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    return AnimationClip::FromJson(entry.name, json, error);
}

// {"format": "RGBA32" | "RGB24" | "Alpha8", "size": n, "faces": ["<hex bytes>" x 6]}, faces in the
// order +X, -X, +Y, -Y, +Z, -Z, each n by n; or {"format": f, "width": w, "height": h} for one
// whose pixels the bundle does not carry.
std::shared_ptr<Asset> DecodeCubemap(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    const std::string formatName = json.at("format").get<std::string>();
    // Unlike in DecodeSprite, an unmatched name does not become RGBA32; it falls to
    // TextureFormat{}, left for the pixel size test below to refuse.
    const TextureFormat format = formatName == "Alpha8"   ? TextureFormat::Alpha8
                                 : formatName == "RGB24"  ? TextureFormat::RGB24
                                 : formatName == "RGBA32" ? TextureFormat::RGBA32
                                                          : TextureFormat{};
    if (BytesPerPixel(format) == 0) {
        error = "cube map " + entry.name + " has the unknown format " + formatName;
        return nullptr;
    }
    // This is the form without pixels. If "faces" is present it wins, and "width" and "height" are
    // ignored.
    if (!json.contains("faces") && json.contains("width")) {
        const uint32_t width = json.at("width").get<uint32_t>();
        const uint32_t height = json.at("height").get<uint32_t>();
        // The unsigned read turns -1 into 4294967295, which the upper limit refuses.
        if (width == 0 || height == 0 || width > 16384 || height > 16384) {
            error = "cube map " + entry.name + " needs a width and a height of 1 to 16384 pixels";
            return nullptr;
        }
        return std::make_shared<Cubemap>(entry.name, format, static_cast<int>(width), static_cast<int>(height));
    }
    const uint32_t size = json.at("size").get<uint32_t>();
    const nlohmann::json& list = json.at("faces");
    // The face count must be settled before the loop, which indexes the list without a bounds
    // check.
    if (size == 0 || size > 4096 || !list.is_array() || list.size() != Cubemap::kFaceCount) {
        error = "cube map " + entry.name + " needs six faces of 1 to 4096 pixels a side";
        return nullptr;
    }
    // Bytes per face: a side of 2 at 4 bytes per pixel gives 2 * 2 * 4 = 16, so 32 digits are
    // expected.
    const size_t expected = static_cast<size_t>(size) * size * static_cast<size_t>(BytesPerPixel(format));
    Cubemap::Faces faces;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::string hex = list[f].get<std::string>();
        if (hex.size() != 2 * expected || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            error = "cube map " + entry.name + " face " + std::to_string(f) + " is not " + std::to_string(expected) +
                    " hexadecimal bytes";
            return nullptr;
        }
        faces[f].reserve(expected);
        for (size_t i = 0; i < hex.size(); i += 2) {
            faces[f].push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
    }
    return std::make_shared<Cubemap>(entry.name, format, static_cast<int>(size), std::move(faces));
}

// Calls such as at() and get() throw on bad input here and in the helpers, so this has to run
// inside Decode's try block.
std::shared_ptr<Asset> DecodeJsonKind(const BundleEntry& entry, const nlohmann::json& json, std::string& error) {
    switch (entry.kind) {
        case AssetKind::Material:
            return Material::FromJson(entry.name, json, error);
        case AssetKind::AnimationClip:
            return DecodeAnimationClip(entry, json, error);
        case AssetKind::AudioClip:
            return std::make_shared<AudioClip>(entry.name, json.at("length").get<float>());
        case AssetKind::Mesh:
            return Mesh::FromJson(entry.name, json, error);
        case AssetKind::LightMap:
            return DecodeLightMap(entry, json, error);
        case AssetKind::Cubemap:
            return DecodeCubemap(entry, json, error);
        case AssetKind::Shader:
            return Shader::FromJson(entry.name, json, error);
        case AssetKind::ShaderVariantCollection: {
            // A missing count is taken as 0, which is accepted.
            const int variants = json.value("variants", 0);
            if (variants < 0) {
                error = "shader variant collection " + entry.name + " has a negative variant count";
                return nullptr;
            }
            return std::make_shared<ShaderVariantCollection>(entry.name, variants);
        }
        case AssetKind::Sprite:
            return DecodeSprite(entry, json, error);
        case AssetKind::Font:
            return DecodeFont(entry, json, error);
        case AssetKind::Data:
            return DataAssetTypes::Decode(entry.name, json, error);
        case AssetKind::Manifest: {
            std::vector<AssetBundleManifest::Entry> bundles;
            // A bundle entry needs a name, but may leave out its dependencies, which then are an
            // empty list.
            for (const auto& b : json.at("bundles")) {
                bundles.emplace_back(b.at("name").get<std::string>(),
                                     b.value("dependencies", std::vector<std::string>{}));
            }
            return std::make_shared<AssetBundleManifest>(entry.name, std::move(bundles));
        }
        // Texts, templates and textures do not come here, as Decode handles them before parsing
        // JSON.
        default:
            error = "asset " + entry.name + " is not a JSON kind";
            return nullptr;
    }
}

// A component whose type this build does not know keeps its slot in the template (it may be
// a script of a newer build); the engine says so once per slot as the template loads.
void WarnMissingScripts(const TemplateNode& node, const std::string& path) {
    const ComponentTypeRegistry& registry = ComponentTypeRegistry::Instance();
    for (const TemplateComponent& component : node.components) {
        if (registry.Find(component.type) == kNoComponentType) {
            Log::Warning("The referenced script on " + path + " (" + component.type + ") is missing!");
        }
    }
    for (const TemplateNode& child : node.children) WarnMissingScripts(child, path + "/" + child.name);
}

}  // namespace

std::shared_ptr<Asset> AssetCodec::Decode(const BundleEntry& entry, const std::string& payload, std::string& error) {
    switch (entry.kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(entry.name, payload);
        case AssetKind::Template: {
            std::optional<ObjectTemplate> parsed = ObjectTemplate::Parse(payload, error);
            if (!parsed) return nullptr;
            // Has to run before the move below, which takes the tree out of `parsed`.
            WarnMissingScripts(parsed->Root(), parsed->Root().name);
            return std::make_shared<TemplateAsset>(entry.name, std::move(*parsed));
        }
        case AssetKind::Texture:
            return DecodeTexture(entry, payload, error);
        default:
            // The kinds not listed above carry JSON and go on to the try block.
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

// Writes the header that U32At reads back, low byte first: 300 is 0x12C and becomes 2C 01 00 00.
// The pixel count is not compared with the size here; DecodeTexture does that.
std::string AssetCodec::EncodeTexture(uint32_t format, uint32_t width, uint32_t height, const std::string& pixels) {
    std::string out;
    for (const uint32_t v : {format, width, height}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out + pixels;
}

// Refuses an unknown format or bad digits through `error`, but throws on a missing or mistyped
// key, so the caller needs a handler for JSON exceptions.
std::optional<std::string> AssetCodec::TexturePayloadFromJson(const nlohmann::json& json, std::string& error) {
    static const std::pair<const char*, TextureFormat> kFormats[] = {
        {"Alpha8", TextureFormat::Alpha8}, {"RGB24", TextureFormat::RGB24}, {"RGBA32", TextureFormat::RGBA32}};
    const std::string formatName = json.at("format").get<std::string>();
    std::optional<TextureFormat> format;
    for (const auto& [n, f] : kFormats) {
        if (formatName == n) format = f;
    }
    // Still empty when no table entry matched, so an unknown name is told apart without reserving
    // a format value for it.
    if (!format) {
        error = "unknown texture format " + formatName;
        return std::nullopt;
    }
    const std::string hex = json.at("pixels").get<std::string>();
    // An odd digit count is refused because the loop takes pairs, and a lone last digit would be
    // read as a whole byte.
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        error = "texture pixels are not hexadecimal bytes";
        return std::nullopt;
    }
    std::string pixels;
    // "ff00" becomes the two bytes 255 and 0; the cast to char keeps the bit pattern.
    for (size_t i = 0; i < hex.size(); i += 2) pixels.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return EncodeTexture(static_cast<uint32_t>(*format), json.at("width").get<uint32_t>(), json.at("height").get<uint32_t>(),
                         pixels);
}

}  // namespace engine
