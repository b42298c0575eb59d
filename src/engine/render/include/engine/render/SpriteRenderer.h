// A sprite drawn in the scene (not on a canvas) with a tint. The headless engine draws nothing, so
// only what the game animates is kept: the sprite and its colour.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Component {
public:
    SpriteRenderer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }

    static void DeclareFields(FieldList<SpriteRenderer>& fields);
    static void RegisterType();

private:
    std::shared_ptr<const Sprite> sprite_;
    glm::vec4 color_{1.0f};
};

}  // namespace engine
