#include "engine/ui/VertexHelper.h"

#include <string>

#include "engine/Log.h"

namespace engine::ui {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddVert(const glm::vec3& position, const glm::vec4& color, const glm::vec2& uv0, const glm::vec2& uv1) {
    vertices_.push_back({position, color, uv0, uv1});
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    const int count = CurrentVertCount();
    for (const int i : {a, b, c}) {
        if (i < 0 || i >= count) {
            Log::Error("VertexHelper: triangle index " + std::to_string(i) + " is outside the " + std::to_string(count) +
                       " vertices");
            return;
        }
    }
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    const int start = CurrentVertCount();
    for (const UIVertex& v : quad) vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::PopulateUIVertex(UIVertex& out, int i) const {
    if (i >= 0 && i < CurrentVertCount()) out = vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    if (i >= 0 && i < CurrentVertCount()) vertices_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (const int i : indices_) stream.push_back(vertices_[static_cast<size_t>(i)]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    Clear();
    vertices_ = stream;
    const int whole = static_cast<int>(stream.size() / 3 * 3);
    for (int i = 0; i < whole; ++i) indices_.push_back(i);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
}

}  // namespace engine::ui
