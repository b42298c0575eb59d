// A body that moves by itself: while it is not kinematic, gravity and the forces given to it
// change its velocity every frame and it moves its object, stopping against solid colliders (it
// slides along them). Kinematic bodies (the default for entity models) go where their transform is
// put. The thrown-away model of a dying entity switches its body from kinematic to falling.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    Rigidbody();

    float Mass() const { return mass_; }
    // Masses of zero or below are ignored.
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool IsKinematic() const { return isKinematic_; }
    // A body that becomes kinematic stops and forgets its pending forces.
    void SetIsKinematic(bool kinematic);
    const glm::vec3& Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }

    // Force and Acceleration act over the next frame; Impulse and VelocityChange at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `position` (moved down by `upwardsModifier` first, which lifts the push),
    // fading to nothing at `radius` (a radius of 0 does not fade); nothing beyond the radius.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    static const glm::vec3 Gravity;
    static void DeclareFields(FieldList<Rigidbody>& fields);

protected:
    void Update() override;

private:
    void Move(const glm::vec3& displacement);

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    glm::vec3 velocity_{0.0f};
    glm::vec3 force_{0.0f};
    glm::vec3 acceleration_{0.0f};
};

}  // namespace engine
