/*
 * Ties a collider component to the physics world: it joins when enabled and leaves when disabled,
 * destroyed or destructed. While it is in a world, changes only mark it dirty there, and GetBounds
 * and SyncTransform have the world bring it up to date on demand. The world pointer tells whether
 * it has joined, and each path checks it first.
 */
#include "engine/physics/Collider.h"

#include "ColliderShape.h"
#include "PhysicsWorld.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsEventForwarder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

Collider::Collider() { RegisterTypes(); }

// Covers a collider that is destructed while still in a world; for one that has left, LeaveWorld
// returns at once.
Collider::~Collider() { LeaveWorld(); }

void Collider::RegisterTypes() {
    // Registered before the first collider is attached, so the registry knows them by their names.
    static const bool registered = [] {
        ComponentTypeRegistry& registry = ComponentTypeRegistry::Instance();
        registry.Register<Collider>("Collider");
        registry.Register<BoxCollider, Collider>("BoxCollider");
        registry.Register<SphereCollider, Collider>("SphereCollider");
        registry.Register<CapsuleCollider, Collider>("CapsuleCollider");
        registry.Register<MeshCollider, Collider>("MeshCollider");
        registry.Register<TerrainCollider, Collider>("TerrainCollider");
        registry.Register<PhysicsEventForwarder>("PhysicsEventForwarder");
        registry.Register<Rigidbody>("Rigidbody");
        Camera::RegisterType();
        return true;
    }();
    (void)registered;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Unlike ShapeChanged, this leaves shapeDirty alone, since being a trigger does not alter the
    // shape.
    if (world_ != nullptr) world_->MarkDirty(*this);
}

Bounds Collider::GetBounds() {
    if (world_ == nullptr) return {};
    // Sync comes first, so that a move or shape change made since the last update shows in the
    // box.
    world_->Sync(*this);
    // A collider outside the broadphase gets the same default bounds as one outside a world, so
    // callers cannot tell the two apart.
    if (!body_->inBroadphase) return {};
    btVector3 low;
    btVector3 high;
    body_->object.getCollisionShape()->getAabb(body_->object.getWorldTransform(), low, high);
    return {ToGlm(low), ToGlm(high)};
}

void Collider::SyncTransform() {
    if (world_ != nullptr) world_->Sync(*this);
}

void Collider::OnEnable() { JoinWorld(); }

void Collider::OnDisable() { LeaveWorld(); }

void Collider::OnDestroy() { LeaveWorld(); }

glm::vec3 Collider::ScaledOffset(const glm::vec3& scale) const {
    (void)scale;
    return glm::vec3(0.0f);
}

void Collider::ShapeChanged() {
    // The two checks are separate because a body can be there without a world: the flag then stays
    // on the body, and a change made outside the world is not lost.
    if (body_) body_->shapeDirty = true;
    if (world_ != nullptr) world_->MarkDirty(*this);
}

void Collider::JoinWorld() {
    // Keeps a collider that is already in a world from being added twice.
    if (world_ != nullptr) return;
    PhysicsWorld::Of(GetEngine()).Add(*this);
}

void Collider::LeaveWorld() {
    if (world_ == nullptr) return;
    world_->Remove(*this);
}

}  // namespace engine
