/*
 * Keeps a capsule's radius, full height and axis, and builds the Bullet capsule from them. The
 * setters report changes through ShapeChanged; BuildShape then combines the stored values with the
 * scale it is given.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "ColliderShape.h"
#include "engine/Log.h"

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // BuildShape uses the direction as an index into the scale, so it must stay within 0 to 2 (x,
    // y, z). A refused value changes nothing.
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider direction must be 0, 1 or 2, not " + std::to_string(direction));
        return;
    }
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::DeclareFields(FieldList<CapsuleCollider>& fields) {
    fields.Add<glm::vec3>("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Add<float>("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Add<float>("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Add<int>("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)
        .Add<bool>("isTrigger", &CapsuleCollider::IsTrigger, &CapsuleCollider::SetIsTrigger);
}

void CapsuleCollider::BuildShape(ColliderShape& shape, const glm::vec3& scale) const {
    const int a = (direction_ + 1) % 3;
    const int b = (direction_ + 2) % 3;
    // A capsule stays round, so the larger of the two cross-axis scales sets the radius.
    const float radius = radius_ * std::max(scale[a], scale[b]);
    const float height = height_ * scale[direction_];
    // Bullet measures the straight part between the two cap centres.
    const float straight = std::max(0.0f, height - 2.0f * radius);
    switch (direction_) {
        case 0: shape.shape = std::make_unique<btCapsuleShapeX>(radius, straight); break;
        case 2: shape.shape = std::make_unique<btCapsuleShapeZ>(radius, straight); break;
        default: shape.shape = std::make_unique<btCapsuleShape>(radius, straight); break;
    }
}

}  // namespace engine
