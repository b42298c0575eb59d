/*
 * Turns meshes into JSON and back and checks edits to their geometry. FromJson reads the vertices
 * first, because triangle indices and texture coordinates are both checked against the vertex
 * count, and it builds the mesh only once every list has passed. SetTriangles holds run-time edits
 * to the same index rule. In the code here, the bounds change only through RecalculateBounds and
 * Clear.
 */
#include "engine/bundles/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

// A list of points of `size` numbers each; false when any entry is not exactly that.
template <class V, int size>
bool ReadPoints(const nlohmann::json& list, std::vector<V>& out) {
    if (!list.is_array()) return false;
    out.reserve(list.size());
    for (const nlohmann::json& entry : list) {
        // On false, `out` still holds the points read before the bad entry, so a caller must drop
        // it.
        if (!entry.is_array() || entry.size() != static_cast<size_t>(size)) return false;
        V point{};
        for (int i = 0; i < size; ++i) {
            if (!entry[static_cast<size_t>(i)].is_number()) return false;
            point[i] = entry[static_cast<size_t>(i)].get<float>();
        }
        out.push_back(point);
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(std::string name, const nlohmann::json& json, std::string& error) {
    std::vector<glm::vec3> vertices;
    // A missing "vertices" reads as null, which is no array, and is refused; an empty list passes.
    if (!json.is_object() || !ReadPoints<glm::vec3, 3>(json.value("vertices", nlohmann::json()), vertices)) {
        error = "mesh " + name + " needs a list of vertices of three numbers each";
        return nullptr;
    }
    const nlohmann::json list = json.value("triangles", nlohmann::json());
    if (!list.is_array() || list.size() % 3 != 0) {
        error = "mesh " + name + " has a triangle list that is not a multiple of three";
        return nullptr;
    }
    std::vector<uint32_t> triangles;
    triangles.reserve(list.size());
    for (const nlohmann::json& index : list) {
        // Checked as the number it is: converting an out-of-range one first is undefined.
        const bool whole = index.is_number_unsigned() ||
                           (index.is_number_float() && std::floor(index.get<double>()) == index.get<double>());
        // With 4 vertices, 3 and 3.0 pass, while 4 and 2.5 are refused. A parsed -1 is a signed
        // integer, so `whole` is false and it is refused as well.
        const double value = whole ? index.get<double>() : -1.0;
        if (!whole || value < 0.0 || value >= static_cast<double>(vertices.size())) {
            error = "mesh " + name + " names a vertex it does not have";
            return nullptr;
        }
        triangles.push_back(static_cast<uint32_t>(value));
    }
    std::vector<glm::vec2> uvs;
    if (json.contains("uv") &&
        (!ReadPoints<glm::vec2, 2>(json["uv"], uvs) || uvs.size() != vertices.size())) {
        error = "mesh " + name + " needs one texture coordinate of two numbers per vertex";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(triangles));
    if (!uvs.empty()) mesh->uv0_ = std::move(uvs);
    return mesh;
}

nlohmann::json Mesh::ToJson() const {
    nlohmann::json vertices = nlohmann::json::array();
    for (const glm::vec3& v : vertices_) vertices.push_back({v.x, v.y, v.z});
    nlohmann::json out = {{"vertices", std::move(vertices)}, {"triangles", triangles_}};
    // The key is left out when there are no coordinates, since FromJson would refuse an empty "uv"
    // list on a mesh that has vertices. Only channel 0 is written.
    if (!uv0_.empty()) {
        nlohmann::json uvs = nlohmann::json::array();
        for (const glm::vec2& uv : uv0_) uvs.push_back({uv.x, uv.y});
        out["uv"] = std::move(uvs);
    }
    return out;
}

void Mesh::SetUV(int channel, const std::vector<glm::vec2>& uvs) {
    if (channel == 0) uv0_.assign(uvs.begin(), uvs.end());
    else if (channel == 1) uv1_.assign(uvs.begin(), uvs.end());
    else Log::Error("Mesh " + Name() + ": no texture coordinate channel " + std::to_string(channel));
}

bool Mesh::SetTriangles(const std::vector<uint32_t>& triangles) {
    // The whole list is checked before anything is assigned, so a refused list leaves the old
    // triangles in place. An empty list passes and removes them all.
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
        // The sign has to be caught before the cast, which would turn -1 into 4294967295.
        if (index < 0) {
            Log::Error("Mesh " + Name() + ": triangles out of the vertex range");
            return false;
        }
        indices.push_back(static_cast<uint32_t>(index));
    }
    return SetTriangles(indices);
}

// Triangles go together with the vertices, so no index is left naming a vertex that is gone.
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
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 6 give centre 4
    // and size 4, where a start at zero would give 3 and 6.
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
