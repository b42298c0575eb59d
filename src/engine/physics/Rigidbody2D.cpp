/*
 * Gives a 2-D view of the 3-D transform, with position in x and y and rotation in degrees about z;
 * it stores no pose of its own here.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Transform.h"

namespace engine {

glm::vec2 Rigidbody2D::Position() const { return glm::vec2(GetTransform().Position()); }

void Rigidbody2D::SetPosition(const glm::vec2& position) {
    Transform& transform = GetTransform();
    // The depth is carried over, so moving in the plane keeps the object's z.
    transform.SetPosition({position.x, position.y, transform.Position().z});
}

float Rigidbody2D::Rotation() const {
    // The turn about z of the world rotation; a 2-D body has no other.
    const glm::quat q = GetTransform().Rotation();
    // The result lies between -180 and 180, so a rotation set to 270 reads back as about -90.
    return glm::degrees(std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
}

void Rigidbody2D::SetRotation(float degrees) {
    GetTransform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Rigidbody2D::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Rigidbody2D>("Rigidbody2D");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
