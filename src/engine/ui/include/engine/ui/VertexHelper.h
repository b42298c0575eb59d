// The vertex builder graphics fill their mesh with: vertices (position, colour, two texture
// coordinate sets) and triangles by vertex index. Mesh modifiers read it back as a triangle-list
// stream (three vertices per triangle), change that, and write it back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

struct UIVertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
    bool operator==(const UIVertex&) const = default;
};

// What a graphic last handed to the renderer.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    // Room for a mesh of this size, made before it is filled; the content stays.
    void Reserve(size_t vertexCount, size_t indexCount);
};

class VertexHelper {
public:
    void Clear();
    // Room for this many more vertices and indices, made at once.
    void Reserve(size_t vertexCount, size_t indexCount);
    int CurrentVertCount() const { return static_cast<int>(vertices_.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const glm::vec3& position, const glm::vec4& color, const glm::vec2& uv0, const glm::vec2& uv1 = {});
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    // Indices outside the vertices are refused (logged): a bad triangle would read past the mesh.
    void AddTriangle(int a, int b, int c);
    // Four vertices and the two triangles (0, 1, 2) and (2, 3, 0) of them.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // Reads or overwrites vertex i; out of range does nothing (and the read leaves `out` alone).
    void PopulateUIVertex(UIVertex& out, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);
    // The triangles as a list of three vertices each.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Replaces the content with a triangle-list stream.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    void FillMesh(UIMesh& mesh) const;

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::ui
