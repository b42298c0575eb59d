// A sphere collider around `center` (local space); the radius grows with the largest axis of the
// object's scale.
#pragma once

#include "engine/FieldList.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Sphere; }

    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    static void DeclareFields(FieldList<SphereCollider>& fields);

protected:
    void BuildShape(ColliderShape& shape, const glm::vec3& scale) const override;
    glm::vec3 ScaledOffset(const glm::vec3& scale) const override { return center_ * scale; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
