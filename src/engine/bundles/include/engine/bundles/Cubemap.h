// A cube map as the headless engine keeps it: six square faces of one format and size, in the
// engine's face order (+X, -X, +Y, -Y, +Z, -Z). The sky and the reflections sample it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/bundles/Texture2D.h"

namespace engine {

class Cubemap final : public Asset {
public:
    static constexpr int kFaceCount = 6;
    using Faces = std::array<std::vector<uint8_t>, kFaceCount>;

    Cubemap(std::string name, TextureFormat format, int size, Faces faces)
        : Asset(std::move(name)), format_(format), size_(size), width_(size), height_(size), faces_(std::move(faces)) {}
    // A cube map known by its imported size only (its pixels stay with the source art): it may be
    // of any width and height, as the import checks have to see what an artist handed in.
    Cubemap(std::string name, TextureFormat format, int width, int height)
        : Asset(std::move(name)), format_(format), size_(width), width_(width), height_(height) {}
    AssetKind Kind() const override { return AssetKind::Cubemap; }
    TextureFormat Format() const { return format_; }
    int Size() const { return size_; }  // the width and height of every face
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasPixels() const { return !faces_[0].empty(); }
    const std::vector<uint8_t>& Face(int index) const { return faces_.at(static_cast<size_t>(index)); }

private:
    TextureFormat format_;
    int size_;
    int width_;
    int height_;
    Faces faces_;
};

}  // namespace engine
