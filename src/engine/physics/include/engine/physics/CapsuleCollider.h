// A capsule collider: a cylinder with half-sphere caps around `center`, its axis along local x
// (direction 0), y (1, the default) or z (2). `height` is the whole length, caps included; a
// height below twice the radius gives a sphere. The radius grows with the larger of the two other
// axes of the object's scale, the height with the axis itself.
#pragma once

#include "engine/FieldList.h"
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Capsule; }

    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    // 0, 1 or 2; another value is logged and ignored.
    void SetDirection(int direction);

    static void DeclareFields(FieldList<CapsuleCollider>& fields);

protected:
    void BuildShape(ColliderShape& shape, const glm::vec3& scale) const override;
    glm::vec3 ScaledOffset(const glm::vec3& scale) const override { return center_ * scale; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
