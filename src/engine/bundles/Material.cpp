#include "engine/bundles/Material.h"

#include <exception>

namespace engine {

std::shared_ptr<Material> Material::CopyOf(const Material& source) {
    auto copy = std::make_shared<Material>(source.Name(), source.shader_);
    copy->properties_ = source.properties_;
    copy->keywords_ = source.keywords_;
    copy->renderQueue_ = source.renderQueue_;
    return copy;
}

std::shared_ptr<Material> Material::MakeEmpty() {
    return std::make_shared<Material>("EmptyMat", "Hidden/Empty");
}

std::shared_ptr<Material> Material::FromJson(std::string name, const nlohmann::json& json, std::string& error) {
    try {
        auto material = std::make_shared<Material>(std::move(name), json.at("shader").get<std::string>());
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

void Material::CopyPropertiesFromMaterial(const Material& source) {
    properties_ = source.properties_;
    keywords_ = source.keywords_;
}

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
    if (it != keywords_.end()) keywords_.erase(it);
}

}  // namespace engine
