// A box collider: a box of `size` around `center`, both in the object's local space.
#pragma once

#include "engine/FieldList.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Box; }

    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return size_; }
    // Negative extents count as their absolute values.
    void SetSize(const glm::vec3& size);

    static void DeclareFields(FieldList<BoxCollider>& fields);

protected:
    void BuildShape(ColliderShape& shape, const glm::vec3& scale) const override;
    glm::vec3 ScaledOffset(const glm::vec3& scale) const override { return center_ * scale; }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
