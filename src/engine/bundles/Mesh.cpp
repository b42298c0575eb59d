#include "engine/bundles/Mesh.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/Log.h"

namespace engine {

void Mesh::SetUV(int channel, const std::vector<glm::vec2>& uvs) {
    if (channel == 0) uv0_.assign(uvs.begin(), uvs.end());
    else if (channel == 1) uv1_.assign(uvs.begin(), uvs.end());
    else Log::Error("Mesh " + Name() + ": no texture coordinate channel " + std::to_string(channel));
}

bool Mesh::SetTriangles(const std::vector<uint32_t>& triangles) {
    const bool inRange = std::all_of(triangles.begin(), triangles.end(),
                                     [this](uint32_t index) { return index < vertices_.size(); });
    if (triangles.size() % 3 != 0 || !inRange) {
        Log::Error("Mesh " + Name() + ": triangles out of the vertex range");
        return false;
    }
    triangles_.assign(triangles.begin(), triangles.end());
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& triangles) {
    std::vector<uint32_t> indices;
    indices.reserve(triangles.size());
    for (int index : triangles) {
        if (index < 0) {
            Log::Error("Mesh " + Name() + ": triangles out of the vertex range");
            return false;
        }
        indices.push_back(static_cast<uint32_t>(index));
    }
    return SetTriangles(indices);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv0_.clear();
    uv1_.clear();
    colors_.clear();
    boundsCenter_ = glm::vec3(0.0f);
    boundsSize_ = glm::vec3(0.0f);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        boundsCenter_ = boundsSize_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 low = vertices_.front();
    glm::vec3 high = low;
    for (const glm::vec3& v : vertices_) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    boundsCenter_ = (low + high) * 0.5f;
    boundsSize_ = high - low;
}

}  // namespace engine
