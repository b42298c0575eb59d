// The Bullet side of a collider: its shape (with whatever the shape keeps alive) and its
// collision object in the world.
#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct ColliderShape {
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> inner;  // a shape that `shape` wraps
    std::unique_ptr<btCollisionShape> shape;  // null: the collider has nothing to hit
};

struct ColliderBody {
    ColliderShape shape;
    btCollisionObject object;
    bool inBroadphase = false;
    bool shapeDirty = true;
    bool isStatic = false;
    // The transform pose that the object was last placed at.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    size_t order = 0;  // when it joined the world; overlaps answer in this order
    size_t index = 0;  // place in the world's list
    size_t movingIndex = static_cast<size_t>(-1);  // place in the list of moving colliders
    size_t pendingIndex = static_cast<size_t>(-1);  // place in the list of colliders to place
};

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace engine
