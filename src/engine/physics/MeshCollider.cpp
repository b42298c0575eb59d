/*
 * Checks and stores a triangle mesh, then turns it into a Bullet shape when the physics world asks
 * for one.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "ColliderShape.h"
#include "engine/Log.h"

namespace engine {

bool MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> indices) {
    // An empty list passes, since 0 % 3 is 0; BuildShape then leaves the shape null.
    bool valid = indices.size() % 3 == 0;
    for (const int32_t index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) valid = false;
    }
    if (!valid) {
        Log::Error("MeshCollider " + GetSceneObject().Name() + ": bad triangle list (" +
                   std::to_string(indices.size()) + " indices over " + std::to_string(vertices.size()) +
                   " vertices)");
        vertices_.clear();
        indices_.clear();
        ShapeChanged();
        return false;
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
    return true;
}

void MeshCollider::BuildShape(ColliderShape& shape, const glm::vec3& scale) const {
    if (indices_.empty()) return;
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    mesh->preallocateVertices(static_cast<int>(vertices_.size()));
    mesh->preallocateIndices(static_cast<int>(indices_.size()));
    // Merging equal vertices would shift later positions and break the stored indices, so each
    // vertex is appended. The scale is baked in here, so a rescale needs a new shape.
    for (const glm::vec3& vertex : vertices_) mesh->findOrAddVertex(ToBullet(vertex * scale), false);
    for (size_t i = 0; i < indices_.size(); i += 3) mesh->addTriangleIndices(indices_[i], indices_[i + 1], indices_[i + 2]);
    shape.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The Bullet shape keeps a plain pointer to the mesh, so both must live together.
    shape.mesh = std::move(mesh);
}

}  // namespace engine
