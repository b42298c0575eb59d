/*
 * Keeps a Bullet collision world in step with the scene's colliders, answers ray, sweep and
 * overlap queries, and tells receivers when pairs start, keep or stop touching. Colliders that
 * join or change wait in a pending list, while those on non-static objects are also compared with
 * their transforms before every query. Simulate brings the bodies up to date, collects contacts,
 * compares them with the pairs of the step before and then delivers events. Poses flow from
 * transforms to Bullet and not back. Receivers can change the world while events go out, so the
 * lists are settled before any of them is called.
 */
#include "PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SmallList.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

// Casts longer than this are cut at the world's bounds anyway; the limit only keeps an infinite
// distance finite.
constexpr float kLongestCast = 1.0e7f;
// The world's bounds are grown by this much before a cast is cut to them.
constexpr float kBoundsSlack = 1.0f;
// Stands for "in no list" in a body's movingIndex and pendingIndex; no real position can reach
// this value.
constexpr size_t kNotListed = static_cast<size_t>(-1);
// Bullet's default ray test against convex shapes is approximate by some millimetres.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

struct WorldEntry {
    // Serves only as a key to compare; it may point to an engine that is already gone.
    const Engine* engine;
    // Shared with the engine's frame-end handler: once the engine is gone, only this copy is left.
    std::shared_ptr<int> sentinel;
    // Held by pointer so that the world keeps its address when the list of entries grows or
    // shrinks.
    std::unique_ptr<PhysicsWorld> world;
};

std::vector<WorldEntry>& Worlds() {
    static std::vector<WorldEntry> worlds;
    return worlds;
}

// The user pointer is set in Add. The probe object in Overlap has none and so yields null.
Collider* ColliderOf(const btCollisionObject* object) {
    return object == nullptr ? nullptr : static_cast<Collider*>(object->getUserPointer());
}

// Runs before the exact shape test, so a collider on an unwanted layer costs no geometry work.
// Every trigger mode other than Ignore lets triggers through.
bool Accepts(const btCollisionObject* object, int layerMask, QueryTriggerInteraction triggers) {
    const Collider* collider = ColliderOf(object);
    if (collider == nullptr || !collider->IsAlive()) return false;
    if (triggers == QueryTriggerInteraction::Ignore && collider->IsTrigger()) return false;
    return LayerMask::Contains(layerMask, collider->GetSceneObject().Layer());
}

bool IsConvex(const btCollisionObject* object) {
    return object->getCollisionShape() != nullptr && object->getCollisionShape()->isConvex();
}

// A ray that starts inside a convex shape reports it at once; such a hit is not a hit.
bool StartsInside(const btCollisionObject* object, float fraction) {
    // A triangle mesh is not convex, so a ray that starts exactly on one of its triangles still
    // hits it at fraction 0.
    return fraction <= 0.0f && IsConvex(object);
}

// Leaves the choice of the nearest hit to Bullet's base class and adds only the collider filter
// and the rule about starting inside.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, int mask, QueryTriggerInteraction triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggerMode(triggers) {
        m_flags = kRayFlags;
    }
    // Replaces Bullet's own group and mask test, so the groups that SyncBody assigns to keep
    // static pairs apart do not limit queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggerMode);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Returning the unchanged fraction drops this hit without shortening the ray, so shapes
        // farther along can still be found.
        if (StartsInside(result.m_collisionObject, result.m_hitFraction)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    QueryTriggerInteraction triggerMode;
};

// The fraction runs from 0 to 1 along the clipped segment, not along the caller's maxDistance. The
// point is meaningful for sweeps only; for rays MakeHit works it out from the distance.
struct RayHitRecord {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
    btVector3 point;
};

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(int mask, QueryTriggerInteraction triggers) : layerMask(mask), triggerMode(triggers) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggerMode);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (StartsInside(result.m_collisionObject, result.m_hitFraction)) return m_closestHitFraction;
        // Bullet tells by the flag which space the normal is in. A local normal needs only the
        // object's rotation, since a direction has no position.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // One mesh can be recorded several times, once for each triangle the ray crosses;
        // NearestPerCollider thins these out later.
        hits.push_back({result.m_collisionObject, result.m_hitFraction, normal, {}});
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;  // keep looking along the whole ray
    }
    int layerMask;
    QueryTriggerInteraction triggerMode;
    std::vector<RayHitRecord> hits;
};

// The sweep counterpart of ClosestRay. The base class keeps the nearest hit and its contact point
// in world space.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, int mask, QueryTriggerInteraction triggers)
        : ClosestConvexResultCallback(from, to), layerMask(mask), triggerMode(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggerMode);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A sphere that already overlaps a shape at the start does not hit it.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    QueryTriggerInteraction triggerMode;
};

struct AllSweeps : btCollisionWorld::ConvexResultCallback {
    AllSweeps(int mask, QueryTriggerInteraction triggers) : layerMask(mask), triggerMode(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggerMode);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Keeps the same rule as ClosestSweep, so both sphere casts agree on what a starting
        // overlap means.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits.push_back({result.m_hitCollisionObject, result.m_hitFraction, normal, result.m_hitPointLocal});
        return m_closestHitFraction;  // the fraction stays 1, so every object is reported
    }
    int layerMask;
    QueryTriggerInteraction triggerMode;
    std::vector<RayHitRecord> hits;
};

// Collects the colliders that touch a probe object. One collider may be found several times, once
// per contact point, and Overlap removes the repeats.
struct Touching : btCollisionWorld::ContactResultCallback {
    Touching(const btCollisionObject* probe, int mask, QueryTriggerInteraction triggers)
        : probeObject(probe), layerMask(mask), triggerMode(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The probe has no collider, so Accepts alone would refuse it.
        return object == probeObject || Accepts(object, layerMask, triggerMode);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points where the shapes are merely close. A positive distance is a
        // gap; 0 counts as touching, as it does in Simulate.
        if (point.getDistance() > 0.0f) return 0.0f;
        // Bullet may pass the probe as either of the two objects, so the other one has to be
        // picked by comparison.
        const btCollisionObject* other =
            a->getCollisionObject() == probeObject ? b->getCollisionObject() : a->getCollisionObject();
        if (Collider* collider = ColliderOf(other)) found.push_back(collider);
        return 0.0f;
    }
    const btCollisionObject* probeObject;
    int layerMask;
    QueryTriggerInteraction triggerMode;
    std::vector<Collider*> found;
};

// The direction must have length 1, or distance and point would disagree. From (0, 0, 0) along (1,
// 0, 0) a distance of 4 gives the point (4, 0, 0).
RaycastHit MakeHit(const glm::vec3& origin, const glm::vec3& direction, float distance, const btVector3& normal,
                   Collider* collider) {
    RaycastHit hit;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    const float length = normal.length();
    // A normal of zero length stays zero, since dividing by its length would give NaN.
    hit.normal = length > 0.0f ? ToGlm(normal) / length : glm::vec3(0.0f);
    hit.collider = collider;
    return hit;
}

// One hit per collider, its nearest, and the nearest collider first.
std::vector<RaycastHit> NearestPerCollider(std::vector<RaycastHit> hits) {
    // Equal distances are settled by instance id, so the order does not depend on how Bullet
    // walked its tree. The colliders are not null here, because Accepts refuses objects without
    // one.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    std::vector<RaycastHit> nearest;
    std::vector<const Collider*> seen;
    // The hits are sorted by now, so the first one seen for a collider is its nearest. Hits A at
    // 5, B at 2 and A at 3 become B at 2 and A at 3.
    for (const RaycastHit& hit : hits) {
        if (std::find(seen.begin(), seen.end(), hit.collider) != seen.end()) continue;
        seen.push_back(hit.collider);
        nearest.push_back(hit);
    }
    return nearest;
}

}  // namespace

// The dispatcher reads the configuration while it is being built, so the configuration has to be
// declared first in the class. The hook is static and shared by all worlds; ObjectChanged finds
// the right world through each collider, so setting it again for another engine does no harm.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      dispatcher_(&configuration_),
      world_(&dispatcher_, &broadphase_, &configuration_) {
    // Only colliders that moved get new boxes; static scenes cost nothing per frame.
    world_.setForceUpdateAllAabbs(false);
    // The broadphase tidies the tree of resting boxes a share of its leaves each frame (by default
    // 1%) for a hundred frames after any joins it, so a large static scene made the frames after
    // a load cost in proportion to its size. One leaf a frame keeps tidying without that.
    broadphase_.m_fupdates = 0;
    // Static colliders are placed again only when the engine says their object changed.
    SceneObject::SetWatchHook(&PhysicsWorld::ObjectChanged);
}

// The colliders own their bodies and may outlive this world. Their objects are therefore taken out
// of Bullet here, and the cleared world pointer makes later change notices pass them by.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_) {
        if (collider->body_ && collider->body_->inBroadphase) world_.removeCollisionObject(&collider->body_->object);
        collider->world_ = nullptr;
        collider->GetSceneObject().SetWatched(false);
    }
}

// Returns the engine's world and creates it on first use. The reference is good for as long as
// that engine lives.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    std::vector<WorldEntry>& worlds = Worlds();
    for (auto it = worlds.begin(); it != worlds.end(); ++it) {
        if (it->engine != &engine) continue;
        // The entry holds one reference and the frame-end handler the other, so the count is 2
        // while the engine lives and 1 once its handlers are destroyed.
        if (it->sentinel.use_count() > 1) return *it->world;
        // The engine that owned this world is gone; a new one lives at the same address.
        worlds.erase(it);
        break;
    }
    WorldEntry entry{&engine, std::make_shared<int>(0), std::make_unique<PhysicsWorld>(engine)};
    PhysicsWorld* world = entry.world.get();
    // The plain world pointer stays valid in the handler, because an entry is erased only after
    // the handler's copy of the sentinel is gone.
    engine.FrameEnded().Add([world, sentinel = entry.sentinel] { world->Simulate(); });
    worlds.push_back(std::move(entry));
    return *world;
}

// Unlike Of, this creates nothing, and it treats the leftover world of an engine that is gone as
// no world at all.
PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    for (WorldEntry& entry : Worlds()) {
        if (entry.engine == &engine && entry.sentinel && entry.sentinel.use_count() > 1) return entry.world.get();
    }
    return nullptr;
}

// ---- membership ---------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    // A collider that was in a world before keeps its body and uses it again.
    if (!collider.body_) collider.body_ = std::make_unique<ColliderBody>();
    ColliderBody& body = *collider.body_;
    body.object.setUserPointer(&collider);
    // Grows with every collider that joins and does not change afterwards, unlike index. Overlap
    // sorts its results by it.
    body.order = nextOrder_++;
    body.index = colliders_.size();
    body.shapeDirty = true;
    colliders_.push_back(&collider);
    collider.world_ = this;
    SetMoving(collider, body, !collider.GetSceneObject().IsStatic());
    // Nothing is built or placed yet; the next query or step does that through the pending list.
    MarkDirty(collider);
    collider.GetSceneObject().SetWatched(true);
}

// The collider must be in this world. It leaves every list before any receiver is called, so
// receivers find the world consistent.
void PhysicsWorld::Remove(Collider& collider) {
    ColliderBody& body = *collider.body_;
    if (body.inBroadphase) {
        world_.removeCollisionObject(&body.object);
        body.inBroadphase = false;
    }
    SetMoving(collider, body, false);
    // The last collider fills the gap, so removal needs no shifting: taking B out of [A, B, C, D]
    // leaves [A, D, C], and D's index becomes 1. A collider that is itself last is written over
    // itself and popped.
    Collider* last = colliders_.back();
    colliders_[body.index] = last;
    last->body_->index = body.index;
    colliders_.pop_back();
    // A collider left in the pending list would be reached by the next SyncForQuery after it may
    // have been freed.
    if (body.pendingIndex != kNotListed) {
        Collider* lastPending = pending_.back();
        pending_[body.pendingIndex] = lastPending;
        lastPending->body_->pendingIndex = body.pendingIndex;
        pending_.pop_back();
        body.pendingIndex = kNotListed;
    }
    // Must be cleared before UpdateWatch, which counts the colliders of the object that still have
    // a world.
    collider.world_ = nullptr;
    UpdateWatch(collider.GetSceneObject());

    // The partners of a collider that leaves hear it go, while it is still whole.
    std::vector<Event> exits;
    const int id = collider.InstanceId();
    // The id may be in either half of the key, so the whole list is searched. Erasing in place
    // keeps it sorted, which Touches relies on.
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->first.first != id && it->first.second != id) {
            ++it;
            continue;
        }
        Collider* partner = it->second.a.Get() == &collider ? it->second.b.Get() : it->second.a.Get();
        if (partner != nullptr) {
            exits.push_back({Phase::Exit, it->second.trigger, partner, &collider, glm::vec3(0.0f), glm::vec3(0.0f)});
        }
        it = touching_.erase(it);
    }
    // Sent only after the walk over touching_ is done, since a receiver may remove colliders and
    // change that list.
    for (const Event& event : exits) {
        Collider* self = event.self.Get();
        if (self == nullptr) continue;
        // The leaving collider may already read as destroyed; it is still in memory here.
        const Collision collision{&collider, self, event.point, event.normal};
        for (PhysicsEventReceiver* receiver : self->GetSceneObject().GetComponents<PhysicsEventReceiver>()) {
            const auto* component = dynamic_cast<const Component*>(receiver);
            if (component == nullptr || !component->IsActiveAndEnabled()) continue;
            if (event.trigger) {
                receiver->OnTriggerExit(collider);
            } else {
                receiver->OnCollisionExit(collision);
            }
        }
    }
}

// Keeps the list of colliders whose transforms are compared before each query. A body's
// movingIndex is its position there, and removal fills the gap with the last entry as Remove does.
void PhysicsWorld::SetMoving(Collider& collider, ColliderBody& body, bool moving) {
    const bool isMoving = body.movingIndex != kNotListed;
    // Asking for the present state does nothing. This guards against a double entry and against
    // using kNotListed as a position.
    if (moving == isMoving) return;
    if (moving) {
        body.movingIndex = moving_.size();
        moving_.push_back(&collider);
        return;
    }
    Collider* last = moving_.back();
    moving_[body.movingIndex] = last;
    last->body_->movingIndex = body.movingIndex;
    moving_.pop_back();
    body.movingIndex = kNotListed;
}

// A collider is listed at most once, so three changes between two queries cost one placing.
void PhysicsWorld::MarkDirty(Collider& collider) {
    ColliderBody& body = *collider.body_;
    if (body.pendingIndex != kNotListed) return;
    body.pendingIndex = pending_.size();
    pending_.push_back(&collider);
}

// One object may carry several colliders, and each is handed to the world it belongs to. Those
// without a world are skipped.
void PhysicsWorld::ObjectChanged(SceneObject& object) {
    object.ForEachComponent([](Component* component) {
        Collider* collider = ComponentCast<Collider>(component);
        if (collider != nullptr && collider->world_ != nullptr) collider->world_->Restage(*collider);
    });
}

// The change may have been to the static flag, so the moving list is corrected before the collider
// is queued.
void PhysicsWorld::Restage(Collider& collider) {
    SetMoving(collider, *collider.body_, !collider.GetSceneObject().IsStatic());
    MarkDirty(collider);
}

// Other colliders on the same object may still be in a world. Turning the watch off with the first
// one to leave would lose the changes the others need.
void PhysicsWorld::UpdateWatch(SceneObject& object) {
    bool inWorld = false;
    object.ForEachComponent([&inWorld](Component* component) {
        const Collider* collider = ComponentCast<Collider>(component);
        inWorld = inWorld || (collider != nullptr && collider->world_ != nullptr);
    });
    object.SetWatched(inWorld);
}

// Places one collider at once. A collider that belongs to no world or to another one is ignored,
// and an entry in the pending list stays there.
void PhysicsWorld::Sync(Collider& collider) {
    if (collider.world_ == this) SyncBody(collider, *collider.body_, true);
}

// ---- placing ------------------------------------------------------------------------------------

void PhysicsWorld::RebuildShape(Collider& collider, ColliderBody& body) {
    // Bullet's box and cached pairs belong to the old shape, so the object leaves the world first.
    // SyncBody adds it again if the new shape exists.
    if (body.inBroadphase) {
        world_.removeCollisionObject(&body.object);
        body.inBroadphase = false;
    }
    ColliderShape fresh;
    collider.BuildShape(fresh, body.scale);
    // The object must point to the new shape before the next line frees the old one.
    body.object.setCollisionShape(fresh.shape.get());
    body.shape = std::move(fresh);
    body.shapeDirty = false;
}

void PhysicsWorld::Place(Collider& collider, ColliderBody& body) {
    // Takes the scale with its sign, while the shape is built from absolute values.
    const glm::vec3 offset = collider.ScaledOffset(collider.GetTransform().LossyScale());
    btTransform pose;
    pose.setRotation(ToBullet(body.rotation));
    // The offset turns with the object. At position (10, 0, 0), turned 90 degrees about y, an
    // offset of (1, 0, 0) puts the body at (10, 0, -1).
    pose.setOrigin(ToBullet(body.position + body.rotation * offset));
    body.object.setWorldTransform(pose);
}

// Brings one body in line with its transform, flags and shape. With force it skips the early
// return, which matters for changes the comparison does not cover, such as the trigger flag or the
// offset.
void PhysicsWorld::SyncBody(Collider& collider, ColliderBody& body, bool force) {
    // Reading the world rotation is also what lets the transform tell of its next move.
    const Transform& transform = collider.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    // Shapes are built from positive sizes, so mirroring an object does not count as a rescale.
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    const bool rescaled = scale != body.scale;
    const bool moved = position != body.position || rotation != body.rotation;
    // The last test asks that a body be in the broadphase exactly when it has a shape; a mismatch
    // means there is still work to do.
    if (!force && !rescaled && !moved && !body.shapeDirty && body.inBroadphase == (body.shape.shape != nullptr)) {
        return;
    }
    // Stored before the calls below, because RebuildShape reads body.scale and Place reads the
    // position and rotation.
    body.position = position;
    body.rotation = rotation;
    body.scale = scale;
    if (rescaled || body.shapeDirty) RebuildShape(collider, body);
    Place(collider, body);

    const bool isStatic = collider.GetSceneObject().IsStatic();
    // Clears the three flags managed here and keeps the others, so an object that stops being
    // static or a trigger loses its old mark.
    int flags = body.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Bullet takes the filter group when an object is added. A body that switches between static
    // and moving therefore has to leave and join again.
    const bool regroup = body.inBroadphase && body.isStatic != isStatic;
    body.object.setCollisionFlags(flags);
    if (regroup) {
        world_.removeCollisionObject(&body.object);
        body.inBroadphase = false;
    }
    body.isStatic = isStatic;

    // A collider without a shape, such as a mesh collider with no triangles, stays out of the
    // broadphase and cannot be hit.
    if (body.shape.shape == nullptr) return;
    if (!body.inBroadphase) {
        // Two static colliders are never paired; every other pair is.
        const int group = isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
        // Bullet pairs two objects only if each one's group is in the other's mask. Two static
        // bodies fail this, while a static and a moving one pass from both sides.
        const int mask = isStatic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::AllFilter;
        world_.addCollisionObject(&body.object, group, mask);
        body.inBroadphase = true;
    } else {
        // Only this body's box is refreshed, because the world was told not to update all boxes by
        // itself.
        world_.updateSingleAabb(&body.object);
    }
}

void PhysicsWorld::SyncForQuery() {
    // Placing runs no game code, so the list stays as it is while it is walked.
    for (Collider* collider : pending_) {
        collider->body_->pendingIndex = kNotListed;
        // Forced, since a notice says that something changed but not what.
        SyncBody(*collider, *collider->body_, true);
    }
    pending_.clear();
    // A collider that was also pending is looked at twice, but the second time the comparison
    // finds nothing to do and returns early.
    for (Collider* collider : moving_) SyncBody(*collider, *collider->body_, false);
}

void PhysicsWorld::SyncAll() {
    for (Collider* collider : pending_) collider->body_->pendingIndex = kNotListed;
    pending_.clear();
    // Goes through every collider and compares it with its transform, without relying on change
    // notices. The cost grows with the number of colliders, unlike SyncForQuery.
    for (Collider* collider : colliders_) {
        ColliderBody& body = *collider->body_;
        SetMoving(*collider, body, !collider->GetSceneObject().IsStatic());
        SyncBody(*collider, body, false);
    }
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Clip(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float radius,
                        Segment& segment) const {
    // Cuts the cast to the part inside the world's bounds and returns false if nothing is left.
    // The negated comparisons here and below also refuse NaN.
    if (colliders_.empty() || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    const glm::vec3 unit = direction / length;

    btVector3 low;
    btVector3 high;
    broadphase_.getBroadphaseAabb(low, high);
    // The centre of a swept sphere can pass outside the bounds and still touch something inside,
    // so the box grows by the radius too.
    const glm::vec3 grow(radius + kBoundsSlack);
    const glm::vec3 boxMin = ToGlm(low) - grow;
    const glm::vec3 boxMax = ToGlm(high) + grow;

    // Starts at 0, so the segment cannot begin behind the origin.
    float enter = 0.0f;
    float leave = std::min(maxDistance, kLongestCast);
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces cannot be divided by its step. It misses if it runs
        // outside them; otherwise this axis sets no limit.
        if (std::abs(unit[axis]) < 1.0e-12f) {
            if (origin[axis] < boxMin[axis] || origin[axis] > boxMax[axis]) return false;
            continue;
        }
        // Distances at which the ray crosses the two faces of this axis. With faces at x = -1 and
        // 11, an origin at x = -5 and direction +x, they are 4 and 16, so the segment has offset 4
        // and length 12.
        float t0 = (boxMin[axis] - origin[axis]) / unit[axis];
        float t1 = (boxMax[axis] - origin[axis]) / unit[axis];
        // A ray going in the negative direction meets the far face first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    segment.direction = unit;
    // Callers add this back, so reported distances count from the caller's origin and not from the
    // clipped start.
    segment.offset = enter;
    segment.length = leave - enter;
    segment.from = ToBullet(origin + unit * enter);
    segment.to = ToBullet(origin + unit * leave);
    return segment.length > 0.0f;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    // Must come before Clip, which reads the broadphase bounds that syncing updates.
    SyncForQuery();
    Segment segment;
    if (layerMask == 0 || !Clip(origin, direction, maxDistance, 0.0f, segment)) return false;
    ClosestRay callback(segment.from, segment.to, layerMask, triggers);
    world_.rayTest(segment.from, segment.to, callback);
    if (!callback.hasHit()) return false;
    // Turns the fraction on the segment into a distance from the origin: offset 4, length 12 and
    // fraction 0.25 give 4 + 0.25 * 12 = 7.
    hit = MakeHit(origin, segment.direction, segment.offset + callback.m_closestHitFraction * segment.length,
                  callback.m_hitNormalWorld, ColliderOf(callback.m_collisionObject));
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    SyncForQuery();
    Segment segment;
    if (layerMask == 0 || !Clip(origin, direction, maxDistance, 0.0f, segment)) return {};
    AllRays callback(layerMask, triggers);
    world_.rayTest(segment.from, segment.to, callback);
    std::vector<RaycastHit> hits;
    for (const RayHitRecord& record : callback.hits) {
        hits.push_back(MakeHit(origin, segment.direction, segment.offset + record.fraction * segment.length,
                               record.normal, ColliderOf(record.object)));
    }
    // The records come in Bullet's order and may repeat a collider, so they are sorted and thinned
    // before they leave.
    return NearestPerCollider(std::move(hits));
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    SyncForQuery();
    Segment segment;
    // A radius of zero, below zero or NaN finds nothing.
    if (layerMask == 0 || !(radius > 0.0f) || !Clip(origin, direction, maxDistance, radius, segment)) return false;
    btSphereShape sphere(radius);
    ClosestSweep callback(segment.from, segment.to, layerMask, triggers);
    world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), segment.from),
                           btTransform(btQuaternion::getIdentity(), segment.to), callback, 0.0f);
    if (!callback.hasHit()) return false;
    // The distance is how far the centre travels. A sphere of radius 1 moving from x = 0 to a wall
    // at x = 10 stops at distance 9.
    hit = MakeHit(origin, segment.direction, segment.offset + callback.m_closestHitFraction * segment.length,
                  callback.m_hitNormalWorld, ColliderOf(callback.m_hitCollisionObject));
    // MakeHit gives the centre of the sphere at that moment; the contact point on the surface
    // replaces it, x = 10 in the example above.
    hit.point = ToGlm(callback.m_hitPointWorld);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                    float maxDistance, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    SyncForQuery();
    Segment segment;
    if (layerMask == 0 || !(radius > 0.0f) || !Clip(origin, direction, maxDistance, radius, segment)) return {};
    btSphereShape sphere(radius);
    AllSweeps callback(layerMask, triggers);
    world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), segment.from),
                           btTransform(btQuaternion::getIdentity(), segment.to), callback, 0.0f);
    std::vector<RaycastHit> hits;
    for (const RayHitRecord& record : callback.hits) {
        RaycastHit hit = MakeHit(origin, segment.direction, segment.offset + record.fraction * segment.length,
                                 record.normal, ColliderOf(record.object));
        // As in SphereCast, the contact point replaces the centre.
        hit.point = ToGlm(record.point);
        hits.push_back(hit);
    }
    return NearestPerCollider(std::move(hits));
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                             QueryTriggerInteraction triggers) {
    SyncForQuery();
    if (layerMask == 0 || colliders_.empty()) return {};
    // The probe is not added to the world, so it leaves nothing behind and later queries cannot
    // find it.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Touching callback(&probe, layerMask, triggers);
    world_.contactTest(&probe, callback);
    std::vector<Collider*> found = std::move(callback.found);
    // Sorting by joining order gives a repeatable result and puts repeats of one collider side by
    // side, which std::unique needs.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->body_->order < b->body_->order; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// ---- events -------------------------------------------------------------------------------------

void PhysicsWorld::Simulate() {
    // Transforms may have changed since the last query, and pairs built from old boxes would give
    // wrong events.
    SyncForQuery();
    world_.computeOverlappingPairs();
    dispatcher_.dispatchAllCollisionPairs(broadphase_.getOverlappingPairCache(), world_.getDispatchInfo(),
                                          &dispatcher_);

    contacts_.clear();
    // A manifold may exist for a pair that is only near, so it takes a point with a distance of 0
    // or less to count as a touch.
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        const btManifoldPoint* deepest = nullptr;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // More negative means deeper: of 0.01, -0.02 and -0.05 the last one is chosen.
            if (point.getDistance() <= 0.0f && (deepest == nullptr || point.getDistance() < deepest->getDistance())) {
                deepest = &point;
            }
        }
        if (deepest == nullptr) continue;
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        if (a == nullptr || b == nullptr || !a->IsAlive() || !b->IsAlive()) continue;
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        // Bullet may hand over a pair in either order. Putting the smaller id first gives the pair
        // the same key in every step, so it can be recognised again.
        if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
        const PairKey key{a->InstanceId(), b->InstanceId()};
        // True when the exchange above made the second body a; the normal then has to be flipped
        // to point toward a.
        const bool swapped = ColliderOf(manifold->getBody0()) != a;
        // The manifold's normal points from its second body toward its first.
        const glm::vec3 towardA = ToGlm(deepest->m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
        const glm::vec3 point = ToGlm(deepest->getPositionWorldOnB());
        // The last field is the contact's position before sorting. It decides which manifold
        // speaks for a pair and later restores the order.
        contacts_.push_back({key, a, b, trigger, false, point, towardA, contacts_.size()});
    }
    // A pair speaks once a frame, through its first manifold. Sorted by manifold within a key
    // (a stable sort would borrow a buffer from the heap every frame).
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& l, const Contact& r) {
        return l.key != r.key ? l.key < r.key : l.order < r.order;
    });
    contacts_.erase(std::unique(contacts_.begin(), contacts_.end(),
                                [](const Contact& l, const Contact& r) { return l.key == r.key; }),
                    contacts_.end());
    nextTouching_.clear();
    // The contacts are still sorted by key here, so nextTouching_ comes out sorted as Touches
    // requires. This loop has to run before the next sort.
    for (Contact& contact : contacts_) {
        contact.stays = Touches(touching_, contact.key);
        nextTouching_.push_back({contact.key, PairState{contact.a, contact.b, contact.trigger}});
    }
    // Back to manifold order, so events do not go out in the order of instance ids.
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& l, const Contact& r) { return l.order < r.order; });
    events_.clear();
    for (const Contact& contact : contacts_) {
        const Phase phase = contact.stays ? Phase::Stay : Phase::Enter;
        // Each side gets its own event with itself as self, and the normal points toward that
        // side.
        events_.push_back({phase, contact.trigger, contact.a, contact.b, contact.point, contact.towardA});
        events_.push_back({phase, contact.trigger, contact.b, contact.a, contact.point, -contact.towardA});
    }
    // Pairs that touched in the last step but not in this one. There is no contact any more, so
    // point and normal are zero, and the trigger flag is the one from the last touch.
    for (const auto& [key, state] : touching_) {
        if (Touches(nextTouching_, key)) continue;
        events_.push_back({Phase::Exit, state.trigger, state.a, state.b, glm::vec3(0.0f), glm::vec3(0.0f)});
        events_.push_back({Phase::Exit, state.trigger, state.b, state.a, glm::vec3(0.0f), glm::vec3(0.0f)});
    }
    // Done before delivery, so a receiver that removes a collider or steps again works on the new
    // state. The swap also keeps the room of both lists for reuse.
    touching_.swap(nextTouching_);
    // The receivers may step the physics again from inside: these events go out from a list of
    // their own, whose room comes back for the next frame.
    std::vector<Event> events = std::move(events_);
    for (const Event& event : events) Deliver(event);
    events.clear();
    events_ = std::move(events);
}

// Binary search, so the list must be sorted by key.
bool PhysicsWorld::Touches(const TouchingList& list, const PairKey& key) {
    const auto it = std::lower_bound(list.begin(), list.end(), key,
                                     [](const auto& entry, const PairKey& k) { return entry.first < k; });
    return it != list.end() && it->first == key;
}

// Calls the receivers on one side of a pair. Either collider may have been destroyed since the
// event was recorded, and then nothing is sent.
void PhysicsWorld::Deliver(const Event& event) {
    Collider* self = event.self.Get();
    Collider* other = event.other.Get();
    if (self == nullptr || other == nullptr) return;
    // Taken before any is called, since a receiver may add or remove components; held inside
    // this frame of the call for the few an object has.
    SmallList<Handle<Component>, 8> receivers;
    self->GetSceneObject().ForEachComponent([&receivers](Component* component) {
        if (dynamic_cast<PhysicsEventReceiver*>(component) != nullptr) receivers.push_back(Handle<Component>(component));
    });
    for (const Handle<Component>& handle : receivers) {
        Component* component = handle.Get();
        // Read again before each call, because the receiver called just before may have destroyed
        // either collider.
        self = event.self.Get();
        other = event.other.Get();
        if (component == nullptr || self == nullptr || other == nullptr) return;
        // A receiver that is disabled, perhaps by one called earlier in this loop, is passed over
        // while the others still hear the event.
        if (!component->IsActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<PhysicsEventReceiver*>(component);
        const Collision collision{other, self, event.point, event.normal};
        // The trigger flag recorded with the contact picks the kind of call, so a change to the
        // collider during delivery does not mix the two.
        switch (event.phase) {
            case Phase::Enter:
                if (event.trigger) receiver->OnTriggerEnter(*other); else receiver->OnCollisionEnter(collision);
                break;
            case Phase::Stay:
                if (event.trigger) receiver->OnTriggerStay(*other); else receiver->OnCollisionStay(collision);
                break;
            case Phase::Exit:
                if (event.trigger) receiver->OnTriggerExit(*other); else receiver->OnCollisionExit(collision);
                break;
        }
    }
}

}  // namespace engine
