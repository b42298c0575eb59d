// The base of the colliders: the shapes that casts and overlaps hit, and that raise trigger and
// contact events. A collider takes part while it is enabled on an object that is active in the
// hierarchy; it sits where its transform is (the layer is its object's layer). Colliders of moving
// (not static) objects are brought to their transform's pose before every query and every frame.
// Colliders of static objects cost nothing per frame: they are placed when they join, when their
// shape changes, and when the engine says their object may have moved (its transform or one above
// it set, a new parent) or its static flag flipped, in each case before the next query.
#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

class PhysicsWorld;
struct ColliderBody;
struct ColliderShape;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Terrain };

// The world-space box around a collider.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    virtual ColliderKind Kind() const = 0;
    bool TicksEachFrame() const override { return false; }

    // A trigger is passed through: it reports enter, stay and exit instead of contacts.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Whether the collider is in its engine's physics world now.
    bool IsInWorld() const { return world_ != nullptr; }
    // The world-space box around the shape (zero while it is not in the world).
    Bounds GetBounds();
    // Brings the collider to its transform's pose now.
    void SyncTransform();

    // Registers every component type of the physics layer (colliders, Rigidbody, Camera,
    // PhysicsEventForwarder) by name, for templates that name them before any was made.
    static void RegisterTypes();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape for the transform's world scale (absolute values), in the collider's own frame,
    // and the offset of that frame from the transform (already scaled).
    virtual void BuildShape(ColliderShape& shape, const glm::vec3& scale) const = 0;
    virtual glm::vec3 ScaledOffset(const glm::vec3& scale) const;
    // A changed size, radius or mesh: the shape is rebuilt before the next query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    void JoinWorld();
    void LeaveWorld();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderBody> body_;
    bool isTrigger_ = false;
};

}  // namespace engine
