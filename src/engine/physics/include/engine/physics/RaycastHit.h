// What a cast hit: the point on the surface, the surface normal there (unit length, facing the
// cast), how far along the cast it lies, and the collider with its object.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class SceneObject;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    // The collider's object and transform, or null when nothing was hit.
    SceneObject* Object() const;
    Transform* GetTransform() const;
};

}  // namespace engine
