// A texture as the headless engine keeps it: a pixel buffer with its format and size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bundles/Asset.h"

namespace engine {

// By the engine's numbers. Bundles carry the three 8-bit formats only; the others name what a
// platform's own textures may be in.
enum class TextureFormat : uint32_t {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    ETC_RGB4 = 34,
    ETC2_RGBA8 = 47,
};

// Bytes per pixel of a format; 0 for a number that is no format.
int BytesPerPixel(TextureFormat format);

class Texture2D final : public Asset {
public:
    Texture2D(std::string name, TextureFormat format, int width, int height, std::vector<uint8_t> pixels)
        : Asset(std::move(name)), format_(format), width_(width), height_(height), pixels_(std::move(pixels)) {}
    AssetKind Kind() const override { return AssetKind::Texture; }
    TextureFormat Format() const { return format_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // Textures authored by their import settings only carry a readable flag per mipmap level;
    // without such flags a texture has one level, readable when its pixels are kept.
    int MipmapCount() const { return levelReadable_.empty() ? 1 : static_cast<int>(levelReadable_.size()); }
    bool HasLevelFlags() const { return !levelReadable_.empty(); }
    bool IsLevelReadable(int level) const {
        return level >= 0 && level < static_cast<int>(levelReadable_.size()) && levelReadable_[static_cast<size_t>(level)];
    }
    void SetLevelReadable(std::vector<bool> readable) { levelReadable_ = std::move(readable); }

private:
    TextureFormat format_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    std::vector<bool> levelReadable_;
};

}  // namespace engine
