#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine::ui {

namespace {

// A graphic's mesh list past this many entries gives back room it no longer needs: about a
// thousand letters of plain text, so the labels of a frame keep theirs for good.
constexpr size_t kKeptRoom = 4096;

// Room for `size` entries in the kept `list` (cleared first, so nothing is moved). A copy
// assignment would give a list that outgrows its room exactly the new size, so a text typed out a
// letter a frame would move its mesh every frame; the room grows at least twofold instead. The
// first room is the exact need (most graphics never change size); a list that outgrows it is
// likely a text being typed, and skips the smallest steps.
constexpr size_t kRegrownRoom = 64;
template <typename T>
void GrowRoom(std::vector<T>& list, size_t size) {
    const size_t room = list.capacity();
    if (size <= room) return;
    list.clear();
    list.reserve(room == 0 ? size : std::max({size, room * 2, kRegrownRoom}));
}

// Room for `size` entries in `list`, its content kept. Grown at least twofold: a label typed out a
// letter a frame asks for a little more every time.
template <typename T>
void MoreRoom(std::vector<T>& list, size_t size) {
    const size_t room = list.capacity();
    if (size <= room) return;
    list.reserve(std::max(size, room * 2));
}

// As GrowRoom, and a graphic's mesh that needs far less than it holds gives the room back once it
// is large (down to twice the need, so a text that grows back a little does not move again at once).
template <typename T>
void FitKeptRoom(std::vector<T>& list, size_t size) {
    const size_t room = list.capacity();
    if (room > kKeptRoom && size < room / 4) {
        std::vector<T>().swap(list);
        list.reserve(size * 2);
        return;
    }
    GrowRoom(list, size);
}

}  // namespace

void UIMesh::Reserve(size_t vertexCount, size_t indexCount) {
    MoreRoom(vertices, vertexCount);
    MoreRoom(indices, indexCount);
}

void VertexHelper::Reserve(size_t vertexCount, size_t indexCount) {
    MoreRoom(vertices_, vertices_.size() + vertexCount);
    MoreRoom(indices_, indices_.size() + indexCount);
}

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
    // The builder is shared scratch: it keeps the room of the largest mesh made in it.
    GrowRoom(vertices_, stream.size());
    vertices_.assign(stream.begin(), stream.end());
    const int whole = static_cast<int>(stream.size() / 3 * 3);
    for (int i = 0; i < whole; ++i) indices_.push_back(i);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    FitKeptRoom(mesh.vertices, vertices_.size());
    mesh.vertices.assign(vertices_.begin(), vertices_.end());
    FitKeptRoom(mesh.indices, indices_.size());
    mesh.indices.assign(indices_.begin(), indices_.end());
}

}  // namespace engine::ui
