// A triangle mesh (models, colliders of scene blocks).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/bundles/Asset.h"

namespace engine {

class Mesh final : public Asset {
public:
    Mesh(std::string name, std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles)
        : Asset(std::move(name)), vertices_(std::move(vertices)), triangles_(std::move(triangles)) {}
    AssetKind Kind() const override { return AssetKind::Mesh; }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    // Three vertex indices per triangle.
    const std::vector<uint32_t>& Triangles() const { return triangles_; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> triangles_;
};

}  // namespace engine
