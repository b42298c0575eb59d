// The collision world of one engine: Bullet's broadphase and narrowphase over the colliders in
// play, the queries, and the pairs that raise trigger and contact events.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "ColliderShape.h"
#include "engine/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsEvents.h"

namespace engine {

class Engine;
class SceneObject;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of an engine, made on first use.
    static PhysicsWorld& Of(Engine& engine);
    // The world of an engine when it has one.
    static PhysicsWorld* Find(const Engine& engine);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkDirty(Collider& collider);
    void Sync(Collider& collider);
    size_t Count() const { return colliders_.size(); }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                   QueryTriggerInteraction triggers);

    // Brings every collider to its pose (static ones included).
    void SyncAll();
    // Finds the touching pairs and raises enter, stay and exit.
    void Simulate();

private:
    struct Segment {
        btVector3 from;
        btVector3 to;
        float offset;  // distance from the cast's origin to `from`
        float length;  // of the clipped part
        glm::vec3 direction;
    };
    // The part of a cast inside the world's bounds grown by `radius`; false when it misses them.
    bool Clip(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float radius,
              Segment& segment) const;
    // Before a query and each frame: pending colliders and every collider of a moving object.
    // Static colliders that did not change cost nothing here.
    void SyncForQuery();
    // The engine's word that a watched object may have moved or changed its static flag.
    static void ObjectChanged(SceneObject& object);
    void Restage(Collider& collider);
    // The object is watched while any of its colliders is in a world.
    static void UpdateWatch(SceneObject& object);
    void SyncBody(Collider& collider, ColliderBody& body, bool force);
    void RebuildShape(Collider& collider, ColliderBody& body);
    void SetMoving(Collider& collider, ColliderBody& body, bool moving);
    void Place(Collider& collider, ColliderBody& body);
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Handle<Collider> self;
        Handle<Collider> other;
        glm::vec3 point;
        glm::vec3 normal;
    };
    static void Deliver(const Event& event);

    using PairKey = std::pair<int, int>;
    struct PairState {
        Handle<Collider> a;
        Handle<Collider> b;
        bool trigger;
    };
    // The pairs touching after a frame, sorted by key.
    using TouchingList = std::vector<std::pair<PairKey, PairState>>;
    static bool Touches(const TouchingList& list, const PairKey& key);
    // A pair found touching this frame: the deepest point of its first manifold.
    struct Contact {
        PairKey key;
        Handle<Collider> a;
        Handle<Collider> b;
        bool trigger;
        bool stays;
        glm::vec3 point;
        glm::vec3 towardA;
        size_t order;  // of its manifold, which orders the events
    };

    Engine& engine_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<Collider*> colliders_;  // swap-removed; each body knows its place
    std::vector<Collider*> moving_;     // the colliders of objects that are not static
    std::vector<Collider*> pending_;    // to be placed before the next query; swap-removed
    size_t nextOrder_ = 0;
    TouchingList touching_;
    // Every frame's working lists, kept with their room so that a steady frame of contacts makes
    // nothing on the heap.
    TouchingList nextTouching_;
    std::vector<Contact> contacts_;
    std::vector<Event> events_;
};

}  // namespace engine
