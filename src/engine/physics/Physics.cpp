/*
 * Gives game code static entry points to the physics world of the engine that is currently
 * running. Each call looks that world up again and passes its arguments on, so no state is held
 * here. Without a running engine an error is logged and the call returns an empty result or does
 * nothing.
 */
#include "engine/physics/Physics.h"

#include "PhysicsWorld.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Asks for the world through PhysicsWorld::Of, which creates one on first use, so a null result
// means only that no engine is current.
PhysicsWorld* CurrentWorld() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("Physics: no engine is running");
        return nullptr;
    }
    return &PhysicsWorld::Of(*engine);
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a caller that reuses its hit does not see old data
    // when no engine runs.
    hit = RaycastHit{};
    PhysicsWorld* world = CurrentWorld();
    return world != nullptr && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is filled and dropped; only the yes or no reaches the caller.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    if (world == nullptr) return {};
    return world->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    PhysicsWorld* world = CurrentWorld();
    return world != nullptr && world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    if (world == nullptr) return {};
    return world->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    // Written as a negated comparison so that a NaN radius is refused along with negative ones. A
    // radius of 0 is let through.
    if (world == nullptr || !(radius >= 0.0f)) return {};
    btSphereShape sphere(radius);
    return world->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    if (world == nullptr) return {};
    // A negative half extent counts by its size: (-1, 2, 3) gives the same box as (1, 2, 3).
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    // Bullet gives shapes a collision margin by default; the query box goes without one.
    box.setMargin(0.0f);
    return world->Overlap(box, btTransform(ToBullet(orientation), ToBullet(center)), layerMask, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = CurrentWorld()) world->SyncAll();
}

size_t Physics::ColliderCount() {
    PhysicsWorld* world = CurrentWorld();
    return world == nullptr ? 0 : world->Count();
}

void Physics::Simulate() {
    // Runs the same step that the world runs at the end of each frame, so receivers may be called
    // before this returns.
    if (PhysicsWorld* world = CurrentWorld()) world->Simulate();
}

}  // namespace engine
