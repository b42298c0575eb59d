// Textures and meshes as authored fields of component types (terrain layers, mesh filters). A
// scene template carries what the import settings say of them, not their pixels or vertices:
//   texture: {"name": n, "width": w, "height": h, "mipLevels": [readable, ...]} or null
//   mesh:    {"name": n, "indexCount": k} or null
// Effects that build geometry from a mesh at run time (the particle package's mesh layers and mesh
// emitters) need its vertices, so a mesh may instead carry its geometry in the bundle form of
// engine/bundles/Mesh.h: {"name": n, "vertices": [...], "triangles": [...], "uv": [...]}.
#pragma once

#include <memory>

#include "engine/FieldList.h"
#include "engine/Log.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/Texture2D.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::shared_ptr<Texture2D>& v, FieldWriter&) {
        if (!v) return nullptr;
        nlohmann::json levels = nlohmann::json::array();
        for (int i = 0; i < v->MipmapCount(); ++i) levels.push_back(v->HasLevelFlags() ? v->IsLevelReadable(i) : true);
        return {{"name", v->Name()}, {"width", v->Width()}, {"height", v->Height()}, {"mipLevels", levels}};
    }
    static bool Read(const nlohmann::json& j, FieldReader&, std::shared_ptr<Texture2D>& out) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        const bool sized = j.is_object() && j.value("name", nlohmann::json()).is_string() &&
                           j.value("width", nlohmann::json()).is_number_unsigned() &&
                           j.value("height", nlohmann::json()).is_number_unsigned();
        const nlohmann::json levels = sized ? j.value("mipLevels", nlohmann::json::array({true})) : nlohmann::json();
        bool levelsRead = levels.is_array() && !levels.empty();
        std::vector<bool> readable;
        for (const nlohmann::json& level : levels) {
            levelsRead = levelsRead && level.is_boolean();
            readable.push_back(level.is_boolean() && level.get<bool>());
        }
        if (!sized || !levelsRead) {
            Log::Error("a texture field needs a name, a width, a height and a list of mip levels that are true or false");
            return false;
        }
        out = std::make_shared<Texture2D>(j["name"].get<std::string>(), TextureFormat::RGBA32, j["width"].get<int>(),
                                          j["height"].get<int>(), std::vector<uint8_t>());
        out->SetLevelReadable(std::move(readable));
        return true;
    }
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::shared_ptr<Mesh>& v, FieldWriter&) {
        if (!v) return nullptr;
        if (v->Vertices().empty()) return {{"name", v->Name()}, {"indexCount", v->TriangleIndexCount()}};
        nlohmann::json out = v->ToJson();
        out["name"] = v->Name();
        return out;
    }
    static bool Read(const nlohmann::json& j, FieldReader&, std::shared_ptr<Mesh>& out) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (j.is_object() && j.contains("vertices")) {
            if (!j.value("name", nlohmann::json()).is_string()) {
                Log::Error("a mesh field needs a name");
                return false;
            }
            std::string error;
            std::shared_ptr<Mesh> mesh = Mesh::FromJson(j["name"].get<std::string>(), j, error);
            if (!mesh) {
                Log::Error(error);
                return false;
            }
            out = std::move(mesh);
            return true;
        }
        if (!j.is_object() || !j.value("name", nlohmann::json()).is_string() ||
            !j.value("indexCount", nlohmann::json()).is_number_unsigned()) {
            Log::Error("a mesh field needs a name and a whole index count, or a name and its vertices");
            return false;
        }
        out = std::make_shared<Mesh>(j["name"].get<std::string>());
        out->SetTriangleIndexCount(j["indexCount"].get<uint32_t>());
        return true;
    }
};

namespace detail {
template <>
struct ListKind<std::shared_ptr<Texture2D>> {
    static constexpr FieldKind kKind = FieldKind::RecordList;
};
}  // namespace detail

}  // namespace engine
