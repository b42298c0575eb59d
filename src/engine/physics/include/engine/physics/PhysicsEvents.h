// Trigger and contact events. A component that also derives from PhysicsEventReceiver hears the
// events of the colliders on its own object, once per frame at the end of the frame: enter when a
// pair starts to touch, stay each later frame while it does, exit when it stops or when the other
// collider leaves the world. Pairs with a trigger raise the trigger calls, other pairs the contact
// calls; two colliders on static objects never raise events with each other.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct Collision {
    // The other collider, and this object's collider of the pair.
    Collider* collider = nullptr;
    Collider* thisCollider = nullptr;
    // A contact point in world space and the normal there, pointing from the other collider
    // toward this one (zero on exit).
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

class PhysicsEventReceiver {
public:
    virtual ~PhysicsEventReceiver() = default;

    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

}  // namespace engine
