// The physics queries of the current engine: ray casts (nearest or all hits), sphere casts and
// overlap tests against a layer mask within a maximum distance. Directions need not be unit
// length; a zero direction, a negative distance or a mask without layers hits nothing. A cast that
// starts inside a collider does not hit that collider. Main thread only.
#pragma once

#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether queries see trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class Physics {
public:
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfiniteDistance, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfiniteDistance, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // One hit per collider (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfiniteDistance, int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // A sphere of `radius` swept from `origin`; the distance is how far its centre travelled.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfiniteDistance, int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = kInfiniteDistance, int layerMask = kAllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The colliders touching the sphere or the box, in the order they joined the world.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Brings every collider, static ones included, to its transform's pose.
    static void SyncTransforms();
    // Colliders in the current engine's world.
    static size_t ColliderCount();
    // Detects trigger and contact pairs and raises their events now (the engine does it at the
    // end of every frame).
    static void Simulate();
};

}  // namespace engine
