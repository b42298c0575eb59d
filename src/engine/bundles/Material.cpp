/*
 * Holds a material's shader, keywords and property values, and builds materials from JSON, from a
 * shader or from another material. Floats, vectors and texture names share one map keyed by
 * property name; the integer-id methods turn the id into a name through Shader::PropertyName, so
 * both routes reach the same entry. Matrices are kept apart, keyed by the id itself.
 */
#include "engine/bundles/Material.h"

#include <exception>

#include "engine/bundles/Shader.h"

namespace engine {

// The constructor takes only the two names, so the other fields are copied one by one; a field
// added to Material needs a line here too. The copy shares the Shader object but has its own
// property values.
std::shared_ptr<Material> Material::CopyOf(const Material& source) {
    auto copy = std::make_shared<Material>(source.Name(), source.shader_);
    copy->properties_ = source.properties_;
    copy->keywords_ = source.keywords_;
    copy->matrices_ = source.matrices_;
    copy->shaderRef_ = source.shaderRef_;
    copy->renderQueue_ = source.renderQueue_;
    return copy;
}

// The shader must not be null, as it is dereferenced at once. Its name serves as both material
// name and shader name.
std::shared_ptr<Material> Material::FromShader(const std::shared_ptr<engine::Shader>& shader) {
    auto material = std::make_shared<Material>(shader->Name(), shader->Name());
    material->shaderRef_ = shader;
    material->renderQueue_ = shader->RenderQueue();
    return material;
}

// Without a Shader object, as after MakeEmpty, the material counts as having one pass.
int Material::PassCount() const { return shaderRef_ ? shaderRef_->PassCount() : 1; }

template <class V>
void Material::Store(int id, V&& value) {
    // An id that maps to an empty name is dropped without a report. Otherwise the new value
    // replaces the old one whatever its type, so storing a vector over a float makes GetFloat
    // return nothing.
    const std::string& name = Shader::PropertyName(id);
    if (name.empty()) return;
    const auto it = properties_.find(name);
    if (it != properties_.end()) {
        it->second = std::forward<V>(value);
    } else {
        properties_.emplace(name, std::forward<V>(value));
    }
}

bool Material::HasProperty(int id) const { return HasProperty(std::string_view(Shader::PropertyName(id))); }
void Material::SetFloat(int id, float value) { Store(id, value); }
void Material::SetVector(int id, const glm::vec4& value) { Store(id, value); }
void Material::SetTexture(int id, std::string_view texture) {
    const std::string& name = Shader::PropertyName(id);
    const auto it = properties_.find(name);
    // When the property already holds a texture name, its string is reused instead of building a
    // new one. A missing property, or one holding a float or vector, goes through Store.
    if (auto* held = it != properties_.end() ? std::get_if<std::string>(&it->second) : nullptr) {
        held->assign(texture);
        return;
    }
    Store(id, std::string(texture));
}
std::optional<float> Material::GetFloat(int id) const { return GetFloat(std::string_view(Shader::PropertyName(id))); }
std::optional<glm::vec4> Material::GetVector(int id) const {
    return GetVector(std::string_view(Shader::PropertyName(id)));
}
std::optional<std::string> Material::GetTexture(int id) const {
    return GetTexture(std::string_view(Shader::PropertyName(id)));
}

void Material::SetMatrix(int id, const glm::mat4& value) { matrices_[id] = value; }
std::optional<glm::mat4> Material::GetMatrix(int id) const {
    const auto it = matrices_.find(id);
    return it == matrices_.end() ? std::nullopt : std::optional<glm::mat4>(it->second);
}

std::shared_ptr<Material> Material::MakeEmpty() {
    return std::make_shared<Material>("EmptyMat", "Hidden/Empty");
}

// Anything that throws, such as a missing "shader" key or a keyword that is not a string, ends in
// the catch below. The half-filled material is then dropped and null returned, so callers never
// see a partial one.
std::shared_ptr<Material> Material::FromJson(std::string name, const nlohmann::json& json, std::string& error) {
    try {
        // A null shader is what a material keeps when its shader was deleted from the project.
        const nlohmann::json& shader = json.at("shader");
        auto material = std::make_shared<Material>(std::move(name), shader.is_null() ? std::string() : shader.get<std::string>());
        if (const auto it = json.find("properties"); it != json.end()) {
            for (const auto& [key, value] : it->items()) {
                if (value.is_number()) {
                    material->SetFloat(key, value.get<float>());
                } else if (value.is_string()) {
                    material->SetTexture(key, value.get<std::string>());
                } else if (value.is_array() && value.size() == 4) {
                    material->SetVector(key, glm::vec4(value[0].get<float>(), value[1].get<float>(),
                                                       value[2].get<float>(), value[3].get<float>()));
                } else {
                    error = "material property " + key + " is neither a number, a vector of four nor a texture";
                    return nullptr;
                }
            }
        }
        if (const auto it = json.find("keywords"); it != json.end()) {
            for (const auto& keyword : *it) material->EnableKeyword(keyword.get<std::string>());
        }
        return material;
    } catch (const std::exception& e) {
        error = std::string("malformed material: ") + e.what();
        return nullptr;
    }
}

// Replaces both sets rather than merging, so a property the source lacks disappears here. Name,
// shader, matrices and render queue stay as they were.
void Material::CopyPropertiesFromMaterial(const Material& source) {
    properties_ = source.properties_;
    keywords_ = source.keywords_;
}

// A missing property and one of another type both give nullopt; nothing is converted. The vector
// and texture getters follow the same rule.
std::optional<float> Material::GetFloat(std::string_view name) const {
    const auto it = properties_.find(name);
    if (it == properties_.end() || !std::holds_alternative<float>(it->second)) return std::nullopt;
    return std::get<float>(it->second);
}

std::optional<glm::vec4> Material::GetVector(std::string_view name) const {
    const auto it = properties_.find(name);
    if (it == properties_.end() || !std::holds_alternative<glm::vec4>(it->second)) return std::nullopt;
    return std::get<glm::vec4>(it->second);
}

std::optional<std::string> Material::GetTexture(std::string_view name) const {
    const auto it = properties_.find(name);
    if (it == properties_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}

void Material::DisableKeyword(std::string_view keyword) {
    const auto it = keywords_.find(keyword);
    // Disabling a keyword that is not enabled changes nothing.
    if (it != keywords_.end()) keywords_.erase(it);
}

}  // namespace engine
