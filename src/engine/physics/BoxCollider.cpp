/*
 * Turns an authored size into a Bullet box. The setters store their value and report it through
 * ShapeChanged; BuildShape reads the stored size and applies the scale it is handed.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "ColliderShape.h"

namespace engine {
namespace {

// Bullet keeps a margin inside the box; it must not exceed the thinnest half extent.
constexpr float kBoxMargin = 0.04f;

}  // namespace

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    // The sign is dropped: (-2, 1, 1) is kept as (2, 1, 1).
    size_ = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::DeclareFields(FieldList<BoxCollider>& fields) {
    fields.Add<glm::vec3>("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Add<glm::vec3>("size", &BoxCollider::Size, &BoxCollider::SetSize)
        .Add<bool>("isTrigger", &BoxCollider::IsTrigger, &BoxCollider::SetIsTrigger);
}

void BoxCollider::BuildShape(ColliderShape& shape, const glm::vec3& scale) const {
    const glm::vec3 half = size_ * scale * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // A box 0.02 thick at scale 1 has a half extent of 0.01, so its margin is 0.01.
    box->setMargin(std::min(kBoxMargin, std::min(half.x, std::min(half.y, half.z))));
    shape.shape = std::move(box);
}

}  // namespace engine
