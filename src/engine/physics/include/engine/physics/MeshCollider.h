// A collider made of triangles in the object's local space (scene meshes, static geometry). Both
// faces of a triangle are hit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Mesh; }

    // Three indices per triangle. Indices outside the vertices, and a count that is not a
    // multiple of three, are logged and leave the mesh empty (an empty mesh is hit by nothing).
    bool SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int32_t>& Indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }

protected:
    void BuildShape(ColliderShape& shape, const glm::vec3& scale) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace engine
