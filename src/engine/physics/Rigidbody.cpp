/*
 * Moves a body by its own velocity, without a solver: forces gather between frames, Update turns
 * them into velocity, and Move sweeps the body along the resulting displacement. A blocked sweep
 * shortens the step and takes the blocked part out of the velocity. Kinematic bodies skip all of
 * this and hold no velocity or pending force.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// A moving body stops this short of what it runs into, so the next sweep starts clear of it.
constexpr float kSkin = 0.01f;

}  // namespace

const glm::vec3 Rigidbody::Gravity{0.0f, -9.81f, 0.0f};

Rigidbody::Rigidbody() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Rigidbody>("Rigidbody");
        return true;
    }();
    (void)registered;
}

void Rigidbody::SetMass(float mass) {
    // Zero, negative and NaN masses leave the old value, because forces and impulses are divided
    // by the mass.
    if (mass > 0.0f) mass_ = mass;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    // Clearing here means that nothing stored earlier takes effect when the body stops being
    // kinematic.
    if (kinematic) {
        velocity_ = glm::vec3(0.0f);
        force_ = glm::vec3(0.0f);
        acceleration_ = glm::vec3(0.0f);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    // Force and Acceleration wait for the next Update and are scaled by its time step; Impulse and
    // VelocityChange alter the velocity at once, whatever the frame length.
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const glm::vec3 centre = GetTransform().Position();
    // Lowering the source tilts the push upwards, while range and fade still use the real
    // position. With force 100, radius 10 and distance 4, the fade is 0.6 and the push 60. A
    // radius of zero or less means no limit and no fade.
    const glm::vec3 source = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const float distance = glm::length(centre - position);
    if (radius > 0.0f && distance > radius) return;
    const glm::vec3 away = centre - source;
    const float length = glm::length(away);
    const glm::vec3 direction = length > 0.0f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const float fade = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    AddForce(direction * (force * fade), mode);
}

void Rigidbody::DeclareFields(FieldList<Rigidbody>& fields) {
    fields.Add<float>("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Add<bool>("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Add<bool>("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic);
}

void Rigidbody::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (isKinematic_ || !(dt > 0.0f)) return;
    // Velocity changes before the move, so the step already uses the new value: from rest with dt
    // 0.1, gravity gives -0.981 and a drop of 0.0981. The sums are then cleared, so a lasting
    // force must be added again each frame.
    velocity_ += ((useGravity_ ? Gravity : glm::vec3(0.0f)) + force_ / mass_ + acceleration_) * dt;
    force_ = glm::vec3(0.0f);
    acceleration_ = glm::vec3(0.0f);
    Move(velocity_ * dt);
}

void Rigidbody::Move(const glm::vec3& displacement) {
    const float length = glm::length(displacement);
    if (!(length > 0.0f)) return;
    Transform& transform = GetTransform();
    const Collider* own = nullptr;
    for (const Collider* collider : GetSceneObject().GetComponents<Collider>()) {
        if (collider->IsActiveAndEnabled() && !collider->IsTrigger()) {
            own = collider;
            break;
        }
    }
    if (own == nullptr) {
        transform.SetPosition(transform.Position() + displacement);
        return;
    }
    // The body sweeps as the largest sphere inside its collider's box.
    const Bounds bounds = const_cast<Collider*>(own)->GetBounds();
    const glm::vec3 size = bounds.Size();
    // A box of 1 x 2 x 0.5 sweeps with radius 0.25; the lower limit keeps a flat collider from
    // sweeping with radius zero.
    const float radius = std::max(0.5f * std::min(size.x, std::min(size.y, size.z)), kSkin);
    const glm::vec3 direction = displacement / length;
    for (const RaycastHit& hit : Physics::SphereCastAll(bounds.Center(), radius, direction, length + kSkin,
                                                        kAllLayers, QueryTriggerInteraction::Ignore)) {
        // The sweep starts inside the body's own collider, so hits on any collider of the same
        // object are passed over.
        if (&hit.collider->GetSceneObject() == &GetSceneObject()) continue;
        transform.SetPosition(transform.Position() + direction * std::max(0.0f, hit.distance - kSkin));
        // What is left of the velocity runs along the surface.
        const float into = glm::dot(velocity_, hit.normal);
        // Only motion into the surface is removed: velocity (3, -4, 0) against normal (0, 1, 0)
        // becomes (3, 0, 0). A body already moving away keeps its velocity.
        if (into < 0.0f) velocity_ -= into * hit.normal;
        return;
    }
    transform.SetPosition(transform.Position() + displacement);
}

}  // namespace engine
