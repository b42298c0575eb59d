/*
 * Computes a sprite's texture coordinates as (left, low, right, high) fractions of its texture. On
 * a 256 wide texture, a rect at x 64 of width 128 spans 0.25 to 0.75.
 */
#include "engine/bundles/Sprite.h"

namespace engine {

glm::vec4 Sprite::OuterUV() const {
    if (!texture_ || texture_->Width() <= 0 || texture_->Height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture_->Width());
    const float h = static_cast<float>(texture_->Height());
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h};
}

glm::vec4 Sprite::InnerUV() const {
    if (!texture_ || texture_->Width() <= 0 || texture_->Height() <= 0) {
        // Without a usable texture the border is measured against the rect itself, with 1
        // replacing an empty side to avoid dividing by zero.
        const float w = rect_.width > 0.0f ? rect_.width : 1.0f;
        const float h = rect_.height > 0.0f ? rect_.height : 1.0f;
        return {border_.x / w, border_.y / h, 1.0f - border_.z / w, 1.0f - border_.w / h};
    }
    const float w = static_cast<float>(texture_->Width());
    const float h = static_cast<float>(texture_->Height());
    return {(rect_.x + border_.x) / w, (rect_.y + border_.y) / h, (rect_.x + rect_.width - border_.z) / w,
            (rect_.y + rect_.height - border_.w) / h};
}

}  // namespace engine
