// Materials as authored fields of component types: a template gives the material itself, in the
// bundle's material form plus its name ({"name": n, "shader": s, "properties": {...}}), or null
// for none. Effects that own their material (the particle package's layers) declare one with
// `fields.Add("Material", &Layer::Material)`.
#pragma once

#include <memory>

#include "engine/FieldList.h"
#include "engine/Log.h"
#include "engine/bundles/Material.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static ComponentTypeId ReferencedType() { return kNoComponentType; }
    static nlohmann::json Write(const std::shared_ptr<Material>& v, FieldWriter&) {
        if (!v) return nullptr;
        nlohmann::json out = {{"name", v->Name()}, {"shader", v->HasShader() ? nlohmann::json(v->Shader()) : nlohmann::json()}};
        nlohmann::json properties = nlohmann::json::object();
        for (const auto& [key, value] : v->Properties()) {
            if (const float* f = std::get_if<float>(&value)) properties[key] = *f;
            else if (const glm::vec4* c = std::get_if<glm::vec4>(&value)) properties[key] = {c->x, c->y, c->z, c->w};
            else properties[key] = std::get<std::string>(value);
        }
        out["properties"] = std::move(properties);
        if (!v->Keywords().empty()) out["keywords"] = v->Keywords();
        return out;
    }
    static bool Read(const nlohmann::json& j, FieldReader&, std::shared_ptr<Material>& out) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            Log::Error("a material field needs an object with a name and a shader");
            return false;
        }
        std::string error;
        out = Material::FromJson(j["name"].get<std::string>(), j, error);
        if (!out) Log::Error(error);
        return out != nullptr;
    }
};

namespace detail {
// Material lists (a renderer's slots) may hold empty slots, authored as null.
template <>
struct ListKind<std::shared_ptr<Material>> {
    static constexpr FieldKind kKind = FieldKind::RecordList;
};
}  // namespace detail

}  // namespace engine
