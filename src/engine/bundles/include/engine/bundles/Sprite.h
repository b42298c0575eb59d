// A picture cut from a texture: the rectangle it occupies (texture pixels, bottom-left origin),
// its pivot, the nine-slice border (left, bottom, right, top), the transparent padding trimmed
// from its edges, and how many of its pixels make one world unit.
#pragma once
#include <memory>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include "engine/bundles/Asset.h"
#include "engine/bundles/Texture2D.h"

namespace engine {

struct SpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Sprite final : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<const Texture2D> texture, SpriteRect rect, glm::vec2 pivot = {0.5f, 0.5f},
           glm::vec4 border = {}, glm::vec4 padding = {}, float pixelsPerUnit = 100.0f)
        : Asset(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border),
          padding_(padding), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {}
    AssetKind Kind() const override { return AssetKind::Sprite; }

    const std::shared_ptr<const Texture2D>& Texture() const { return texture_; }
    const SpriteRect& Rect() const { return rect_; }
    const glm::vec2& Pivot() const { return pivot_; }
    const glm::vec4& Border() const { return border_; }
    const glm::vec4& Padding() const { return padding_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle's texture coordinates (left, bottom, right, top); the whole 0..1 square for
    // a sprite without a texture.
    glm::vec4 OuterUV() const;
    // The same inside the border.
    glm::vec4 InnerUV() const;

private:
    std::shared_ptr<const Texture2D> texture_;
    SpriteRect rect_;
    glm::vec2 pivot_;
    glm::vec4 border_;
    glm::vec4 padding_;
    float pixelsPerUnit_;
};

}  // namespace engine
