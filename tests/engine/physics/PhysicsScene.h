// Small builders of collider scenes for the physics tests.
#pragma once

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/FrameHarness.h"

namespace physicstest {

inline engine::SceneObject& Place(support::FrameHarness& h, const std::string& name, glm::vec3 position,
                                  std::string_view layer = "Default") {
    engine::SceneObject& object = h.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.SetLayer(engine::LayerMask::NameToLayer(layer));
    return object;
}

// A thin horizontal slab whose top face is at `top`.
inline engine::BoxCollider& Slab(support::FrameHarness& h, const std::string& name, float top,
                                 std::string_view layer = "Default", float half = 5.0f) {
    auto& box = Place(h, name, {0.0f, top - 0.05f, 0.0f}, layer).AddComponent<engine::BoxCollider>();
    box.SetSize({2.0f * half, 0.1f, 2.0f * half});
    return box;
}

// A square of two triangles at height `y`, from (-half, -half) to (half, half) in x and z.
inline void FlatQuad(engine::MeshCollider& mesh, float y, float half) {
    mesh.SetMesh({{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}}, {0, 1, 2, 0, 2, 3});
}

// A terrain of `samples` x `samples` samples one unit apart, every height `height`, from (x0, 0, z0).
inline engine::TerrainCollider& FlatTerrain(support::FrameHarness& h, const std::string& name, glm::vec3 origin,
                                            int samples, float height, std::string_view layer = "Terrain") {
    auto& terrain = Place(h, name, origin, layer).AddComponent<engine::TerrainCollider>();
    terrain.SetHeights(samples, samples, std::vector<float>(static_cast<size_t>(samples * samples), height), {1.0f, 1.0f});
    return terrain;
}

}  // namespace physicstest
