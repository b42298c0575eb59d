/*
 * Describes a sphere by centre and radius, and signals a shape change whenever either is set so
 * that the collision shape follows.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "ColliderShape.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void SphereCollider::DeclareFields(FieldList<SphereCollider>& fields) {
    fields.Add<glm::vec3>("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Add<float>("radius", &SphereCollider::Radius, &SphereCollider::SetRadius)
        .Add<bool>("isTrigger", &SphereCollider::IsTrigger, &SphereCollider::SetIsTrigger);
}

void SphereCollider::BuildShape(ColliderShape& shape, const glm::vec3& scale) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    const float largest = std::max(scale.x, std::max(scale.y, scale.z));
    shape.shape = std::make_unique<btSphereShape>(radius_ * largest);
}

}  // namespace engine
