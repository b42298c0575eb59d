// A triangle mesh (models, colliders of scene blocks). Effects that build ribbons at run time
// refill one of their own every frame, so the writable form keeps its lists' storage across Clear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/bundles/Asset.h"

namespace engine {

class Mesh final : public Asset {
public:
    explicit Mesh(std::string name) : Asset(std::move(name)) {}
    Mesh(std::string name, std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles)
        : Asset(std::move(name)), vertices_(std::move(vertices)), triangles_(std::move(triangles)) {}
    AssetKind Kind() const override { return AssetKind::Mesh; }

    // A mesh from its JSON form, as bundles and object templates carry it:
    //   {"vertices": [[x, y, z], ...], "triangles": [i, ...], "uv": [[u, v], ...]}
    // ("uv" optional, one per vertex). Null and `error` set when a list has the wrong shape.
    static std::shared_ptr<Mesh> FromJson(std::string name, const nlohmann::json& json, std::string& error);
    // The same form back (the name is not part of it).
    nlohmann::json ToJson() const;
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    // Three vertex indices per triangle.
    const std::vector<uint32_t>& Triangles() const { return triangles_; }
    const std::vector<glm::vec2>& UV0() const { return uv0_; }
    const std::vector<glm::vec2>& UV1() const { return uv1_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    // The number of triangle indices; a mesh known by its import statistics only (no vertices)
    // keeps the count it was given.
    size_t TriangleIndexCount() const { return triangles_.empty() ? declaredIndexCount_ : triangles_.size(); }
    void SetTriangleIndexCount(size_t count) { declaredIndexCount_ = count; }

    // Writable form. Triangles naming a vertex the mesh does not have are refused (logged) and the
    // mesh keeps its old ones; texture coordinates and colours take one entry per vertex.
    void SetVertices(const std::vector<glm::vec3>& vertices) { vertices_.assign(vertices.begin(), vertices.end()); }
    // Takes the vertices by trading storage with the caller, who gets the previous list back to
    // refill: a list rebuilt every frame goes up without a copy.
    void SwapVertices(std::vector<glm::vec3>& vertices) { vertices_.swap(vertices); }
    void SetUV(int channel, const std::vector<glm::vec2>& uvs);
    void SetColors(const std::vector<glm::vec4>& colors) { colors_.assign(colors.begin(), colors.end()); }
    bool SetTriangles(const std::vector<uint32_t>& triangles);
    bool SetTriangles(const std::vector<int>& triangles);
    // Drops every list and the bounds, keeping the storage.
    void Clear();
    // The box around the vertices (zero without any).
    void RecalculateBounds();
    const glm::vec3& BoundsCenter() const { return boundsCenter_; }
    const glm::vec3& BoundsSize() const { return boundsSize_; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> triangles_;
    std::vector<glm::vec2> uv0_;
    std::vector<glm::vec2> uv1_;
    std::vector<glm::vec4> colors_;
    glm::vec3 boundsCenter_{0.0f};
    glm::vec3 boundsSize_{0.0f};
    size_t declaredIndexCount_ = 0;
};

}  // namespace engine
